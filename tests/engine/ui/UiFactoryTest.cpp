// The factories build working controls: a caption never swallows its button's
// press, a slider follows a drag, a toggle flips its checkmark, and everything
// built inside a scene builder is awake once the builder returns.
#include <vector>

#include "UiTestSupport.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiFactory.h"

using namespace engine;

namespace {

class UiFactoryTest : public uitest::UiTest {};

TEST_F(UiFactoryTest, ControlsBuiltInASceneBuilderWork) {
  Button* button = nullptr;
  Slider* slider = nullptr;
  Toggle* toggle = nullptr;
  SceneManager::RegisterScene("UiFactoryScene", [&](Scene&) {
    Canvas* canvas = ui::CreateCanvas("Canvas");
    ui::CreateEventSystem();
    ui::CreateEventSystem();  // a second call reuses the first
    GameObject* root = canvas->gameObject();
    button = ui::CreateButton("Start", root, "Start");
    button->GetComponent<RectTransform>()->anchoredPosition = Vec2(0, 300);  // centred at (960, 840)
    slider = ui::CreateSlider("Speed", root, 1.0f, 10.0f);                   // 400 wide, centred at (960, 540)
    toggle = ui::CreateToggle("Gyro", root, "Gyroscope");
    toggle->GetComponent<RectTransform>()->anchoredPosition = Vec2(0, -300);  // box at x 760..804, y 218..262
  });
  engine.LoadSceneNow("UiFactoryScene");
  EXPECT_EQ(FindObjectsOfType<EventSystem>().size(), 1u);
  int clicks = 0;
  button->onClick.Add([&] { ++clicks; });
  std::vector<float> speeds;
  slider->onValueChanged.Add([&](float v) { speeds.push_back(v); });
  InputSystem& in = InputSystem::Get();
  auto mouse = [&](Vec2 p, bool down) {
    in.SetPointer(p, down);
    host.Step();
  };

  mouse({960, 840}, true);  // on the caption
  mouse({960, 840}, false);
  EXPECT_EQ(clicks, 1);

  mouse({760, 540}, true);  // left end of the slider
  mouse({1160, 540}, true);
  mouse({1160, 540}, false);
  EXPECT_EQ(speeds, (std::vector<float>{10.0f}));  // it starts at the minimum

  mouse({780, 240}, true);
  mouse({780, 240}, false);
  EXPECT_TRUE(toggle->isOn());
  EXPECT_TRUE(toggle->graphic->enabled());
  EXPECT_EQ(button->GetComponentInChildren<Text>()->text, "Start");
}

}  // namespace
