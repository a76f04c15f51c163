#include "game/scenes/GameHud.h"

#include <memory>
#include <string>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/player/ActionBindings.h"
#include "game/player/CharacterFire.h"
#include "game/player/CharacterLook.h"
#include "game/player/CharacterMovement.h"
#include "game/player/TouchJoystickVisuals.h"
#include "game/scenes/GameBreakdownPage.h"
#include "game/scenes/Scenes.h"
#include "game/scenes/UiKit.h"
#include "game/session/Gamedatamanager.h"
#include "game/targets/SpawnManager.h"
#include "game/ui/HudSprites.h"
#include "game/ui/NumberFormat.h"
#include "game/ui/PanelSlideIn.h"
#include "game/ui/UIManager.h"
#include "game/ui/WindowGraph.h"

namespace aimwell {

using engine::Button;
using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::TextAnchor;
using engine::Vec2;

namespace {

constexpr float HUD_MARGIN = 40.0f;  // from the screen's edges, layout units

using uikit::Place;

Text* Label(const char* name, GameObject* parent, std::string text, int fontSize, TextAnchor alignment, Vec2 anchor,
            Vec2 pivot, Vec2 position, Vec2 size, Color color = style::HUD_TEXT) {
  Text* label = engine::ui::CreateText(name, parent, std::move(text), fontSize, alignment, color);
  Place(label->rectTransform(), anchor, pivot, position, size);
  return label;
}

Button* TouchButton(const char* name, GameObject* parent, const char* caption, Vec2 anchor, Vec2 pivot, Vec2 position,
                    float diameter, const std::shared_ptr<const engine::Sprite>& circle) {
  Button* button = engine::ui::CreateButton(name, parent, caption, style::HUD_TOUCH_BUTTON, 40);
  button->gameObject()->GetComponent<Image>()->sprite = circle;
  Place(button->GetComponent<RectTransform>(), anchor, pivot, position, {diameter, diameter});
  return button;
}

void BuildHudLabels(GameObject* root, GameHudRefs& out) {
  Image* bar = engine::ui::CreateImage("HudTopBar", root, style::HUD_BAR);
  bar->raycastTarget = false;
  Place(bar->rectTransform(), {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, 130.0f});
  bar->rectTransform()->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});  // full width, 130 high
  out.hudBar = bar->gameObject();

  const Gamedatamanager* session = Gamedatamanager::Instance.get();
  const float duration = session ? session->defaultGameDuration : 60.0f;
  out.scoreText = Label("ScoreText", root, "Kill Points: 0", 52, TextAnchor::MiddleLeft, {0.0f, 1.0f}, {0.0f, 1.0f},
                        {HUD_MARGIN, -25.0f}, {700.0f, 80.0f});
  out.timerText = Label("TimerText", root, FormatInt(engine::Mathf::CeilToInt(duration)), 84, TextAnchor::MiddleCenter,
                        {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -10.0f}, {300.0f, 110.0f});
  out.accuracyText = Label("AccuracyText", root, "Accu: " + FormatF1(0.0f) + "%", 52, TextAnchor::MiddleRight,
                           {1.0f, 1.0f}, {1.0f, 1.0f}, {-HUD_MARGIN, -25.0f}, {600.0f, 80.0f});
}

void BuildCentre(GameObject* root, const GameSceneRefs& scene, GameHudRefs& out) {
  Image* crosshair = engine::ui::CreateImage("Crosshair", root, style::HUD_CROSSHAIR, hudsprites::Crosshair(64));
  crosshair->raycastTarget = false;
  Place(crosshair->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {44.0f, 44.0f});
  out.crosshair = crosshair;

  // Shown by the weapon after a hit, fading out; hidden until then.
  Image* hitMarker = engine::ui::CreateImage("HitMarker", root, Color::White(), hudsprites::HitMarker(64));
  hitMarker->raycastTarget = false;
  Place(hitMarker->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {72.0f, 72.0f});
  hitMarker->gameObject()->SetActive(false);
  out.hitMarker = hitMarker;
  if (scene.fire) scene.fire->crosshairHitImage = hitMarker;

  Text* warning = Label("StrafingWarning", root, "KEEP MOVING AND SHOOTING!", 64, TextAnchor::MiddleCenter,
                        {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 220.0f}, {1400.0f, 100.0f}, style::HUD_WARNING);
  warning->gameObject()->SetActive(false);
  out.warningMessage = warning->gameObject();
}

void BuildStartButton(GameObject* root, const GameSceneRefs& scene, GameHudRefs& out) {
  // The scene's start button object (the spawn manager hides it) becomes the button.
  GameObject* object = scene.startButton ? scene.startButton.get() : GameObject::Create("StartButton");
  auto* rt = object->GetComponent<RectTransform>();
  if (!rt) rt = object->AddComponent<RectTransform>();
  rt->SetParent(root->GetComponent<RectTransform>());
  // Above the crosshair: below it, the rifle's barrel reaches into the button.
  Place(rt, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 200.0f}, {460.0f, 130.0f});
  // The screen's one main action: primary, with hover and pressed states, and the
  // keyboard focus drawn around it (Enter presses it).
  Image* background = object->AddComponent<Image>();
  background->color = Color::White();
  Button* button = object->AddComponent<Button>();
  button->targetGraphic = background;
  button->colors = uikit::PrimaryColors();
  Text* caption = uikit::Label("Text", object, "START", 60.0f, TextAnchor::MiddleCenter, style::PRIMARY_TEXT, true);
  caption->rectTransform()->Stretch();
  uikit::FocusOutline(object, style::Units(2.0f));
  if (SpawnManager* spawner = scene.spawnManager.get()) {
    if (!spawner->StartButton) spawner->StartButton = object;  // hidden by the spawner on start
    button->onClick.Add([spawner] { spawner->StartSession(); });
  }
  out.startButton = button;

  // Under START, above the crosshair: which mode this is and how to begin.
  out.waitingText = Label("WaitingText", root, "", 40, TextAnchor::MiddleCenter, {0.5f, 0.5f}, {0.5f, 0.5f},
                          {0.0f, 95.0f}, {1200.0f, 56.0f});
}

void BuildTouchControls(GameObject* root, const GameSceneRefs& scene, GameHudRefs& out) {
  auto circle = engine::Sprite::Circle(128);
  Button* left =
      TouchButton("FireButtonLeft", root, "FIRE", {0.0f, 0.5f}, {0.0f, 0.5f}, {70.0f, 60.0f}, 220.0f, circle);
  Button* right =
      TouchButton("FireButtonRight", root, "FIRE", {1.0f, 0.5f}, {1.0f, 0.5f}, {-70.0f, 60.0f}, 220.0f, circle);
  Button* aim = TouchButton("AimButton", root, "AIM", {1.0f, 0.0f}, {1.0f, 0.0f}, {-90.0f, 90.0f}, 170.0f, circle);
  if (CharacterFire* fire = scene.fire.get()) {
    for (Button* b : {left, right}) {
      b->onPointerDown.Add([fire] { fire->OnUIFireDown(); });
      b->onPointerUp.Add([fire] { fire->OnUIFireUp(); });
    }
  }
  if (CharacterLook* look = scene.look.get()) aim->onClick.Add([look] { look->ToggleADS(); });

  // Touch devices only; the settings choose the side of the fire button later.
  const bool touch = engine::InputSystem::Get().touchscreen() != nullptr;
  left->gameObject()->SetActive(touch);
  right->gameObject()->SetActive(false);
  aim->gameObject()->SetActive(touch);
  out.leftFireButton = left;
  out.rightFireButton = right;
  out.aimButton = aim;

  // The floating joystick: copies go on this full-screen layer, centred under the finger.
  RectTransform* layer = engine::ui::CreateUiObject("TouchJoystick", root);
  layer->Stretch();
  auto* joystick = layer->gameObject()->AddComponent<TouchJoystickVisuals>();
  joystick->spawnParent = layer;
  std::shared_ptr<const engine::Sprite> ring = hudsprites::Ring(128, 0.06f);
  joystick->leftJoystickTemplate = [ring, circle]() -> GameObject* {
    Image* background = engine::ui::CreateImage("JoystickBackground", nullptr, {1.0f, 1.0f, 1.0f, 0.45f}, ring);
    background->raycastTarget = false;
    background->rectTransform()->SetSize({240.0f, 240.0f});
    Image* handle =
        engine::ui::CreateImage("JoystickHandle", background->gameObject(), {1.0f, 1.0f, 1.0f, 0.7f}, circle);
    handle->raycastTarget = false;
    handle->rectTransform()->SetSize({110.0f, 110.0f});
    return background->gameObject();
  };
  out.joystick = joystick;
}

Button* Tab(const char* name, GameObject* parent, const char* caption, float x) {
  Button* tab = uikit::TabButton(name, parent, caption, style::DATA, 34);
  Place(tab->GetComponent<RectTransform>(), {0.5f, 1.0f}, {0.5f, 1.0f}, {x, -250.0f}, {280.0f, 72.0f});
  return tab;
}

void BuildResultsPanel(GameObject* root, const GameSceneRefs& scene, GameHudRefs& out) {
  Image* dim = engine::ui::CreateImage("ResultsPanel", root, style::HUD_RESULTS_SCRIM);
  dim->rectTransform()->Stretch();  // takes every press while open
  GameObject* panel = dim->gameObject();

  Image* window = engine::ui::CreateImage("ResultsWindow", panel, gamehud::RESULTS_WINDOW_COLOR);
  Place(window->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {1240.0f, 920.0f});
  window->gameObject()->AddComponent<PanelSlideIn>();
  GameObject* w = window->gameObject();

  out.finalScoreText = Label("FinalScoreText", w, "Final Score: 0", 76, TextAnchor::MiddleCenter, {0.5f, 1.0f},
                             {0.5f, 1.0f}, {0.0f, -28.0f}, {1100.0f, 92.0f});
  // How the final score came about: the points scaled by the accuracy.
  out.scoreBreakdownText = Label("ScoreBreakdownText", w, "", 32, TextAnchor::MiddleCenter, {0.5f, 1.0f}, {0.5f, 1.0f},
                                 {0.0f, -118.0f}, {1100.0f, 44.0f}, style::TEXT_DIM);
  out.finalKillsText = Label("FinalKillsText", w, "Kills: 0", 48, TextAnchor::MiddleCenter, {0.5f, 1.0f}, {0.5f, 1.0f},
                             {-260.0f, -166.0f}, {480.0f, 64.0f});
  out.finalAccuracyText =
      Label("FinalAccuracyText", w, "Accuracy: " + FormatF1(0.0f) + "%", 48, TextAnchor::MiddleCenter, {0.5f, 1.0f},
            {0.5f, 1.0f}, {260.0f, -166.0f}, {480.0f, 64.0f});

  // Three tabs (score, accuracy, breakdown) and, right of them, where an ad's Open
  // leads, offered once the ad has closed.
  out.scoreTab = Tab("ScoreTab", w, "SCORE", -290.0f);
  out.accuracyTab = Tab("AccuracyTab", w, "ACCURACY", 0.0f);
  out.adOfferButton = uikit::RaisedButton("AdOfferButton", w, "Open", 30);
  Place(out.adOfferButton->GetComponent<RectTransform>(), {0.5f, 1.0f}, {0.5f, 1.0f}, {530.0f, -250.0f},
        {170.0f, 72.0f});
  out.adOfferButton->gameObject()->SetActive(false);

  // The frame carries the plot background; the plot area inside it holds only what
  // the graph draws, so the graph's lines can go behind everything else in it.
  Image* frame = engine::ui::CreateImage("GraphFrame", w, style::HUD_PLOT_BACKGROUND);
  frame->raycastTarget = false;
  Place(frame->rectTransform(), {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 170.0f},
        {gamehud::GRAPH_WIDTH + 120.0f, gamehud::GRAPH_HEIGHT + 20.0f + gamehud::GRAPH_TOP_ROOM});
  RectTransform* plot = engine::ui::CreateUiObject("GraphContainer", frame->gameObject());
  Place(plot, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 20.0f}, {gamehud::GRAPH_WIDTH, gamehud::GRAPH_HEIGHT});
  auto* graph = frame->gameObject()->AddComponent<WindowGraph>();
  graph->graphContainer = plot;
  graph->circleSprite = engine::Sprite::Circle(32);
  graph->dotColor = style::DATA;
  graph->lineColor = {style::DATA.r, style::DATA.g, style::DATA.b, 0.6f};
  graph->lineThickness = 4.0f;
  graph->dotSize = 22.0f;
  graph->maxFontSize = 28.0f;
  graph->minFontSize = 14.0f;
  out.graph = graph;
  // The Breakdown page and its tab, beside the graph's.
  gamescene::BreakdownPageRefs breakdown =
      gamescene::BuildBreakdownPage(w, frame->gameObject(), out.scoreTab.get(), out.accuracyTab.get(), 290.0f);

  // Above the window, in the dimmed margin: told only when the records were not saved.
  out.recordsNotSavedText =
      Label("RecordsNotSavedText", panel, UIManager::RECORDS_NOT_SAVED_MESSAGE, 36, TextAnchor::MiddleCenter,
            {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -12.0f}, {1240.0f, 56.0f}, style::DANGER);
  // In the same place, when the session beat the high score (and its records were saved).
  out.newHighScoreText =
      Label("NewHighScoreText", panel, UIManager::NEW_HIGH_SCORE_MESSAGE, 44, TextAnchor::MiddleCenter, {0.5f, 1.0f},
            {0.5f, 1.0f}, {0.0f, -10.0f}, {1240.0f, 60.0f}, style::PRIMARY);
  out.newHighScoreText->font = uikit::BoldFont();
  out.newHighScoreText->gameObject()->SetActive(false);

  // Back to the menu, and the same mode again (the game scene anew: the start button
  // is gone after the first start).
  // Between them, the session watched again and written to a file.
  const Vec2 buttonSize{280.0f, 100.0f};
  const float buttonGap = 24.0f;
  const float firstX = -(4.0f * buttonSize.x + 3.0f * buttonGap) * 0.5f;
  Button* menu = uikit::RaisedButton("MenuButton", w, "MAIN MENU", 40);
  Place(menu->GetComponent<RectTransform>(), {0.5f, 0.0f}, {0.0f, 0.0f}, {firstX, 44.0f}, buttonSize);
  gamescene::BuildReplayButtons(w, firstX + buttonSize.x + buttonGap, 44.0f, buttonSize, buttonGap, breakdown);
  Button* again = uikit::PrimaryButton("PlayAgainButton", w, "PLAY AGAIN", 40);
  Place(again->GetComponent<RectTransform>(), {0.5f, 0.0f}, {0.0f, 0.0f},
        {firstX + 3.0f * (buttonSize.x + buttonGap), 44.0f}, buttonSize);
  if (SpawnManager* spawner = scene.spawnManager.get())
    menu->onClick.Add([spawner] { spawner->ChangeSceneTo(MENU_SCENE); });
  again->onClick.Add([] {
    if (Gamedatamanager* session = Gamedatamanager::Instance.get())
      session->LoadGameMode(static_cast<std::int32_t>(session->currentMode));
  });
  out.menuButton = menu;
  out.playAgainButton = again;
  panel->SetActive(false);  // opened by the HUD when the session ends
  out.resultsPanel = panel;
}

}  // namespace

GameHudRefs BuildGameHud(const GameSceneRefs& scene) {
  GameHudRefs out;
  engine::Canvas* canvas = engine::ui::CreateCanvas("HudCanvas");
  canvas->referenceResolution = {gamehud::REFERENCE_WIDTH, gamehud::REFERENCE_HEIGHT};
  // Wide screens (phones) scale by the height and get more room at the sides; narrower
  // than 16:9 (a square window) by the width, so the results panel is never cut.
  canvas->screenMatchMode = engine::Canvas::ScreenMatchMode::Shrink;
  engine::EventSystem* events = engine::ui::CreateEventSystem();
  out.canvas = canvas;
  GameObject* root = canvas->gameObject();

  BuildHudLabels(root, out);
  BuildCentre(root, scene, out);
  BuildTouchControls(root, scene, out);
  BuildStartButton(root, scene, out);
  events->firstSelected = out.startButton->gameObject();  // Enter presses START
  BuildResultsPanel(root, scene, out);

  auto* hud = root->AddComponent<UIManager>();
  hud->characterFire = scene.fire;
  hud->characterLook = scene.look;
  hud->scoreText = out.scoreText;
  hud->accuracyText = out.accuracyText;
  hud->timerText = out.timerText;
  hud->finalKillsText = out.finalKillsText;
  hud->finalAccuracyText = out.finalAccuracyText;
  hud->gameOverPanel = out.resultsPanel;
  hud->finalScoreText = out.finalScoreText;
  hud->windowGraph = out.graph;
  hud->scoreTabButton = out.scoreTab;
  hud->accuracyTabButton = out.accuracyTab;
  hud->recordsNotSavedText = out.recordsNotSavedText;
  hud->hudBar = out.hudBar;
  hud->waitingText = out.waitingText;
  hud->crosshair = out.crosshair->gameObject();
  hud->hitMarker = out.hitMarker->gameObject();
  hud->scoreBreakdownText = out.scoreBreakdownText;
  hud->newHighScoreText = out.newHighScoreText;
  hud->playAgainButton = out.playAgainButton;
  hud->adOfferButton = out.adOfferButton;
  hud->selectedTabColor = style::DATA;
  hud->normalTabColor = style::RAISED;
  out.uiManager = hud;
  return out;
}

}  // namespace aimwell
