#include "game/scenes/EyeTrainingScene.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/eyetraining/EyeTrainingSystem.h"
#include "game/player/ActionBindings.h"
#include "game/scenes/Scenes.h"
#include "game/ui/HudSprites.h"
#include "game/ui/UiStyle.h"

namespace aimwell {

using engine::Button;
using engine::Color;
using engine::Dropdown;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::TextAnchor;
using engine::Vec2;
using style::FontUnits;
using style::Units;

namespace {

// The screen's own values; the rest come from the defaults of EyeTrainingSystem.
constexpr float MARGIN = 0.1f;          // screenMarginPercent: also the height of each bar
constexpr float BALL_SIZE = 100.0f;     // layout units
constexpr int BALL_PICTURE_SIZE = 256;  // pixels of the generated ball picture
constexpr float OUTLINE_SIZE = 108.0f;  // layout units: a thin light ring around the ball
constexpr float OUTLINE_THICKNESS = 0.03f;
const Color OUTLINE_COLOR = style::Hex(0xE8ECF3, 0.55f);

constexpr float EDGE = Units(style::PADDING);  // from the screen's left and right edges
constexpr float CONTROL_HEIGHT = Units(style::BUTTON_HEIGHT);
constexpr float BACK_WIDTH = Units(120.0f);
constexpr float STEP_WIDTH = Units(160.0f);  // Previous and Next
constexpr float DROPDOWN_WIDTH = Units(160.0f);
constexpr float CAPTION_WIDTH = Units(84.0f);  // "Colour", "Speed"
constexpr float MODE_LABEL_WIDTH = Units(560.0f);
constexpr float TIMER_WIDTH = Units(240.0f);

const char* const BACK_SCENE = MENU_SCENE;

// The component T on the active object of that name, or nullptr.
template <typename T>
T* Named(const char* name) {
  GameObject* g = GameObject::Find(name);
  return g ? g->GetComponent<T>() : nullptr;
}

// Keeps the whole 1920 x 1080 reference inside the window: the canvas scales with the
// height on screens wider than 16:9 and with the width on narrower ones, so the bars'
// controls never crowd a square or portrait window. Runs before the screen's system
// (creation order), so the ball's area is measured on this frame's layout.
class FitReferenceInWindow : public engine::Component {
 public:
  void Update() override {
    engine::Canvas* canvas = GetComponent<engine::Canvas>();
    const Vec2 screen = engine::Screen::size();
    if (!canvas || screen.x <= 0.0f || screen.y <= 0.0f) return;
    const Vec2 reference = canvas->referenceResolution;
    canvas->matchWidthOrHeight = screen.x * reference.y >= screen.y * reference.x ? 1.0f : 0.0f;
  }
};

// Places an element by one anchor point, its pivot, position and size.
void Place(RectTransform* rt, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
  rt->SetAnchors(anchor);
  rt->pivot = pivot;
  rt->SetSize(size);
  rt->anchoredPosition = position;
}

// Hover lightens, a press darkens: the tint multiplies the control's own colour.
void StyleControl(engine::Selectable* control) {
  control->colors.normalColor = Color::White();
  control->colors.highlightedColor = {1.3f, 1.3f, 1.3f, 1.0f};
  control->colors.pressedColor = {0.8f, 0.8f, 0.8f, 1.0f};
  control->colors.disabledColor = {0.6f, 0.6f, 0.6f, 0.5f};
}

Button* StyledButton(const char* name, GameObject* parent, const char* caption) {
  Button* button = engine::ui::CreateButton(name, parent, caption, style::RAISED, FontUnits(style::BODY_SIZE));
  if (Text* label = button->GetComponentInChildren<Text>()) label->color = style::TEXT;
  StyleControl(button);
  return button;
}

Dropdown* StyledDropdown(const char* name, GameObject* parent) {
  Dropdown* dropdown = engine::ui::CreateDropdown(name, parent, {}, FontUnits(style::BODY_SIZE));
  dropdown->GetComponent<Image>()->color = style::RAISED;
  if (Text* caption = dropdown->captionText.get()) caption->color = style::TEXT;
  dropdown->listColor = style::PANEL;
  dropdown->itemTextColor = style::TEXT;
  StyleControl(dropdown);
  // An arrow at the right end says the box opens.
  Text* arrow = engine::ui::CreateText("Arrow", dropdown->gameObject(), "\xE2\x96\xBE", FontUnits(style::BODY_SIZE),
                                       TextAnchor::MiddleRight, style::TEXT_DIM);
  arrow->rectTransform()->Stretch(Vec2(0.0f), Vec2(-Units(style::GAP), 0.0f));
  return dropdown;
}

Text* Label(const char* name, GameObject* parent, std::string text, float sizePx, TextAnchor alignment, Color color) {
  return engine::ui::CreateText(name, parent, std::move(text), FontUnits(sizePx), alignment, color);
}

// A bar over the top or bottom margin of the screen.
GameObject* Bar(const char* name, GameObject* parent, bool top) {
  Image* bar = engine::ui::CreateImage(name, parent, style::PANEL);
  bar->raycastTarget = false;
  RectTransform* rt = bar->rectTransform();
  if (top)
    rt->SetAnchors({0.0f, 1.0f - MARGIN}, {1.0f, 1.0f});
  else
    rt->SetAnchors({0.0f, 0.0f}, {1.0f, MARGIN});
  rt->sizeDelta = Vec2(0.0f);
  rt->anchoredPosition = Vec2(0.0f);
  // A hairline where the bar meets the exercise area.
  Image* line = engine::ui::CreateImage("Edge", bar->gameObject(), style::LINE);
  line->raycastTarget = false;
  RectTransform* lrt = line->rectTransform();
  const float y = top ? 0.0f : 1.0f;
  lrt->SetAnchors({0.0f, y}, {1.0f, y});
  lrt->pivot = {0.5f, y};
  lrt->sizeDelta = {0.0f, 2.0f};
  lrt->anchoredPosition = Vec2(0.0f);
  return bar->gameObject();
}

void BuildTopBar(GameObject* root, EyeTrainingSystem* system) {
  GameObject* bar = Bar("TopBar", root, true);

  Button* back = StyledButton("BackButton", bar, "Back");
  Place(back->GetComponent<RectTransform>(), {0.0f, 0.5f}, {0.0f, 0.5f}, {EDGE, 0.0f}, {BACK_WIDTH, CONTROL_HEIGHT});
  back->onClick.Add([system = engine::Ref<EyeTrainingSystem>(system)] {
    if (system) system->ChangeScene(BACK_SCENE);
  });

  // The first exercise's name until the first change of exercise writes it.
  Text* mode = Label("ModeLabel", bar, EyeTrainingSystem::ModeLabelText(EyeTrainingSystem::TrainingMode::VerticalWaves),
                     style::HEADING_SIZE, TextAnchor::MiddleCenter, style::TEXT);
  Place(mode->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {MODE_LABEL_WIDTH, CONTROL_HEIGHT});
  system->modeLabel = mode;

  Text* timer = Label("TimerLabel", bar, "", style::HEADING_SIZE, TextAnchor::MiddleRight, style::DATA);
  Place(timer->rectTransform(), {1.0f, 0.5f}, {1.0f, 0.5f}, {-EDGE, 0.0f}, {TIMER_WIDTH, CONTROL_HEIGHT});
  system->timerLabel = timer;
}

// A dim caption and a dropdown to its right, at the bar's left or right end.
Dropdown* CaptionedDropdown(const char* name, const char* captionName, const char* caption, GameObject* bar,
                            bool leftEdge) {
  const Vec2 anchor{leftEdge ? 0.0f : 1.0f, 0.5f};
  Dropdown* dropdown = StyledDropdown(name, bar);
  Text* label = Label(captionName, bar, caption, style::BODY_SIZE, TextAnchor::MiddleRight, style::TEXT_DIM);
  const float gap = Units(style::GAP_SMALL);
  if (leftEdge) {
    Place(label->rectTransform(), anchor, {0.0f, 0.5f}, {EDGE, 0.0f}, {CAPTION_WIDTH, CONTROL_HEIGHT});
    Place(dropdown->GetComponent<RectTransform>(), anchor, {0.0f, 0.5f}, {EDGE + CAPTION_WIDTH + gap, 0.0f},
          {DROPDOWN_WIDTH, CONTROL_HEIGHT});
  } else {
    Place(dropdown->GetComponent<RectTransform>(), anchor, {1.0f, 0.5f}, {-EDGE, 0.0f},
          {DROPDOWN_WIDTH, CONTROL_HEIGHT});
    Place(label->rectTransform(), anchor, {1.0f, 0.5f}, {-(EDGE + DROPDOWN_WIDTH + gap), 0.0f},
          {CAPTION_WIDTH, CONTROL_HEIGHT});
  }
  return dropdown;
}

void BuildBottomBar(GameObject* root, EyeTrainingSystem* system) {
  GameObject* bar = Bar("BottomBar", root, false);

  system->colorDropdown = CaptionedDropdown("ColorDropdown", "ColorCaption", "Colour", bar, true);
  system->speedDropdown = CaptionedDropdown("SpeedDropdown", "SpeedCaption", "Speed", bar, false);

  const float half = Units(style::GAP_SMALL);
  Button* previous = StyledButton("PreviousButton", bar, "Previous");
  Place(previous->GetComponent<RectTransform>(), {0.5f, 0.5f}, {1.0f, 0.5f}, {-half, 0.0f},
        {STEP_WIDTH, CONTROL_HEIGHT});
  previous->onClick.Add([system = engine::Ref<EyeTrainingSystem>(system)] {
    if (system) system->PreviousMode();
  });
  Button* next = StyledButton("NextButton", bar, "Next");
  Place(next->GetComponent<RectTransform>(), {0.5f, 0.5f}, {0.0f, 0.5f}, {half, 0.0f}, {STEP_WIDTH, CONTROL_HEIGHT});
  next->onClick.Add([system = engine::Ref<EyeTrainingSystem>(system)] {
    if (system) system->NextMode();
  });
}

}  // namespace

void BuildEyeTrainingScene() {
  engine::ui::CreateEventSystem();
  engine::Canvas* canvas = engine::ui::CreateCanvas("EyeTrainingCanvas");
  GameObject* root = canvas->gameObject();
  root->AddComponent<FitReferenceInWindow>()->Update();

  // The full-screen parent of the ball: the dark, calm backdrop of the exercises.
  Image* area = engine::ui::CreateImage("BallArea", root, style::BACKDROP);
  area->raycastTarget = false;
  area->rectTransform()->Stretch();

  Image* ball =
      engine::ui::CreateImage("Ball", area->gameObject(), Color::White(), engine::Sprite::Circle(BALL_PICTURE_SIZE));
  ball->raycastTarget = false;
  Place(ball->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {BALL_SIZE, BALL_SIZE});
  // A thin light ring keeps the dark colours (blue) clear of the backdrop. It is a
  // child, so the colour choice leaves it alone.
  Image* outline = engine::ui::CreateImage("BallOutline", ball->gameObject(), OUTLINE_COLOR,
                                           hudsprites::Ring(BALL_PICTURE_SIZE, OUTLINE_THICKNESS));
  outline->raycastTarget = false;
  Place(outline->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {OUTLINE_SIZE, OUTLINE_SIZE});

  GameObject* holder = GameObject::Create("EyeTrainingSystem");
  auto* system = holder->AddComponent<EyeTrainingSystem>();
  system->ballRect = ball->rectTransform();
  system->screenMarginPercent = MARGIN;
  // Escape closes an open list, then leaves for the menu, like the Back button.
  system->backSceneName = BACK_SCENE;
  UseBindings(MenuBindings());
  holder->AddComponent<engine::PlayerInput>()->Bind(CANCEL_ACTION, system, &EyeTrainingSystem::OnCancel);

  // The bars come after the ball area, so they are drawn over it; an opened dropdown
  // list goes last on the canvas, over everything.
  BuildBottomBar(root, system);
  BuildTopBar(root, system);
}

EyeTrainingSceneRefs FindEyeTrainingSceneRefs() {
  EyeTrainingSceneRefs refs;
  refs.canvas = Named<engine::Canvas>("EyeTrainingCanvas");
  refs.system = engine::FindObjectOfType<EyeTrainingSystem>(true);
  refs.ballArea = Named<RectTransform>("BallArea");
  refs.ball = Named<RectTransform>("Ball");
  refs.ballImage = Named<Image>("Ball");
  refs.colorDropdown = Named<Dropdown>("ColorDropdown");
  refs.speedDropdown = Named<Dropdown>("SpeedDropdown");
  refs.modeLabel = Named<Text>("ModeLabel");
  refs.timerLabel = Named<Text>("TimerLabel");
  refs.previousButton = Named<Button>("PreviousButton");
  refs.nextButton = Named<Button>("NextButton");
  refs.backButton = Named<Button>("BackButton");
  return refs;
}

}  // namespace aimwell
