#include "game/services/ConsentDialog.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/services/DialogKit.h"
#include "game/ui/UiStyle.h"

namespace aimwell {

using engine::TextAnchor;
using engine::Vec2;

namespace {

constexpr float WINDOW_WIDTH = dialogkit::MAX_DIALOG_WIDTH;
constexpr float WINDOW_HEIGHT = 460.0f;
constexpr float INNER_WIDTH = WINDOW_WIDTH - 2.0f * style::PADDING;
constexpr float BUTTON_WIDTH = (INNER_WIDTH - style::GAP) / 2.0f;

}  // namespace

ConsentDialog::~ConsentDialog() {
  if (_root) engine::Destroy(_root.get());
}

bool ConsentDialog::Show(std::function<void(engine::ConsentChoice)> onAnswer) {
  if (_root || !engine::Engine::Exists()) return false;
  _onAnswer = std::move(onAnswer);

  engine::Canvas* canvas =
      dialogkit::ModalCanvas(CONSENT_DIALOG_NAME, dialogkit::CONSENT_SORTING_ORDER, style::Hex(0x121722, 0.85f));
  engine::GameObject* root = canvas->gameObject();
  _root = root;

  engine::Image* border = engine::ui::CreateImage("Window", root, style::LINE);
  dialogkit::Place(border->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {WINDOW_WIDTH, WINDOW_HEIGHT});
  engine::Image* fill = engine::ui::CreateImage("Fill", border->gameObject(), style::PANEL);
  fill->rectTransform()->Stretch(Vec2(1.0f), Vec2(-1.0f));
  engine::GameObject* window = border->gameObject();

  engine::Text* title = dialogkit::Label("Title", window, CONSENT_TITLE, style::HEADING_SIZE, TextAnchor::UpperLeft,
                                         style::TEXT, true);
  dialogkit::Place(title->rectTransform(), {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -style::PADDING}, {INNER_WIDTH, 40.0f});

  engine::Text* body = dialogkit::Label("Body", window, dialogkit::WrapText(CONSENT_BODY, style::BODY_SIZE, INNER_WIDTH),
                                        style::BODY_SIZE, TextAnchor::UpperLeft, style::TEXT_DIM);
  dialogkit::Place(body->rectTransform(), {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -(style::PADDING + 40.0f + style::GAP)},
                   {INNER_WIDTH, 260.0f});

  engine::Button* privacy = dialogkit::StyledButton(CONSENT_PRIVACY_BUTTON, window, CONSENT_PRIVACY_CAPTION,
                                                    style::PANEL, style::DATA, {200.0f, style::TOUCH_TARGET});
  if (auto* caption = privacy->GetComponentInChildren<engine::Text>()) {
    caption->alignment = TextAnchor::MiddleLeft;
    caption->fontSize = static_cast<int>(style::SMALL_SIZE);
  }
  dialogkit::Place(privacy->GetComponent<engine::RectTransform>(), {0.0f, 0.0f}, {0.0f, 0.0f},
                   {style::PADDING, style::PADDING + style::BUTTON_HEIGHT + style::GAP_SMALL},
                   {200.0f, style::TOUCH_TARGET});
  privacy->onClick.Add([] { engine::Application::OpenURL(PRIVACY_URL); });

  // Equal weight: the same size, colour and type for both answers.
  engine::Button* allow = dialogkit::StyledButton(CONSENT_ALLOW_BUTTON, window, CONSENT_ALLOW_CAPTION, style::RAISED,
                                                  style::TEXT, {BUTTON_WIDTH, style::BUTTON_HEIGHT});
  dialogkit::Place(allow->GetComponent<engine::RectTransform>(), {0.0f, 0.0f}, {0.0f, 0.0f},
                   {style::PADDING, style::PADDING}, {BUTTON_WIDTH, style::BUTTON_HEIGHT});
  engine::Button* deny = dialogkit::StyledButton(CONSENT_DENY_BUTTON, window, CONSENT_DENY_CAPTION, style::RAISED,
                                                 style::TEXT, {BUTTON_WIDTH, style::BUTTON_HEIGHT});
  dialogkit::Place(deny->GetComponent<engine::RectTransform>(), {1.0f, 0.0f}, {1.0f, 0.0f},
                   {-style::PADDING, style::PADDING}, {BUTTON_WIDTH, style::BUTTON_HEIGHT});

  allow->onClick.Add([this] { Answer(engine::ConsentChoice::Allow); });
  deny->onClick.Add([this] { Answer(engine::ConsentChoice::DontAllow); });
  return true;
}

void ConsentDialog::Answer(engine::ConsentChoice choice) {
  if (!_root) return;
  engine::Destroy(_root.get());
  _root = nullptr;
  if (auto onAnswer = std::exchange(_onAnswer, nullptr)) onAnswer(choice);
}

}  // namespace aimwell
