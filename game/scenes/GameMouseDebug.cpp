/*
 * Sets up the mouse debug readout: a hook object for Android, and a panel on its own canvas that
 * shows mouse deltas as text. The panel starts hidden, and an input action bound on the canvas
 * root reaches a DebugDisplayToggle that targets it.
 */
#include "game/scenes/GameMouseDebug.h"

#include "engine/core/GameObject.h"
#include "engine/input/PlayerInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/player/ActionBindings.h"
#include "game/player/AndroidMouseHook.h"
#include "game/player/MouseDeltaDisplay.h"
#include "game/scenes/GameHud.h"
#include "game/ui/DebugDisplayToggle.h"

namespace aimwell::gamescene {
namespace {

// Colour bytes become fractions of 1; the float divisor avoids integer division, which would give
// 0. For example 0x1C is 28, and 28 / 255 is about 0.11.
constexpr engine::Color PANEL{0x1C / 255.0f, 0x23 / 255.0f, 0x31 / 255.0f, 0.94f};
constexpr engine::Color TEXT{0xE8 / 255.0f, 0xEC / 255.0f, 0xF3 / 255.0f, 1.0f};
constexpr int SORTING_ORDER = 100;  // above the HUD and the results screen
constexpr int FONT_SIZE = 30;       // body text at the 1080-line reference
constexpr float PADDING = 24.0f;
// Below the HUD's top bar (130 high), at its left margin of 40.
constexpr engine::Vec2 PANEL_POSITION{40.0f, -154.0f};
constexpr engine::Vec2 PANEL_SIZE{480.0f, 236.0f};

}  // namespace

void BuildMouseDebug() {
  engine::GameObject::Create("AndroidMouseHook")->AddComponent<AndroidMouseHook>();

  engine::Canvas* canvas = engine::ui::CreateCanvas("DebugCanvas", SORTING_ORDER);
  canvas->referenceResolution = {gamehud::REFERENCE_WIDTH, gamehud::REFERENCE_HEIGHT};
  canvas->matchWidthOrHeight = 1.0f;
  engine::GameObject* root = canvas->gameObject();

  engine::Image* panel = engine::ui::CreateImage("MouseDeltaDisplay", root, PANEL);
  engine::RectTransform* rt = panel->rectTransform();
  rt->SetAnchors({0.0f, 1.0f});
  rt->pivot = {0.0f, 1.0f};
  rt->SetSize(PANEL_SIZE);
  rt->anchoredPosition = PANEL_POSITION;
  panel->raycastTarget = false;

  engine::Text* label =
      engine::ui::CreateText("DebugText", panel->gameObject(), "", FONT_SIZE, engine::TextAnchor::UpperLeft, TEXT);
  engine::RectTransform* labelRt = label->rectTransform();
  labelRt->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  // The anchors stretch the label over the panel, so sizeDelta is relative to the panel's size:
  // 480 x 236 less 48 each way leaves 432 x 188.
  labelRt->sizeDelta = {-2.0f * PADDING, -2.0f * PADDING};
  labelRt->anchoredPosition = {0.0f, 0.0f};

  auto* display = panel->gameObject()->AddComponent<MouseDeltaDisplay>();
  display->debugText = label;
  panel->gameObject()->SetActive(false);  // off until the debug key

  // Toggle and input live on the root, which stays active; on the hidden panel they would be
  // inactive along with it and couldn't bring it back.
  auto* toggle = root->AddComponent<DebugDisplayToggle>();
  toggle->target = panel->gameObject();
  root->AddComponent<engine::PlayerInput>()->Bind(DEBUG_DISPLAY_ACTION, toggle, &DebugDisplayToggle::OnDebugDisplay);
}

}  // namespace aimwell::gamescene
