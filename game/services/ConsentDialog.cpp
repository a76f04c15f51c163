/*
 * Builds the modal consent form in code and hands the player's choice back through a callback.
 * Show keeps the callback and the root object, lays out the window and wires the answer buttons to
 * Answer, which takes the form down and passes the choice on. A non-null _root means the form is
 * open, and both methods test it first. The stored answer is only read here, to tell a first
 * showing from a reopened one; the form writes none itself.
 */
#include "game/services/ConsentDialog.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/scenes/UiKit.h"
#include "game/services/DialogKit.h"
#include "game/services/PrivacyNotice.h"
#include "game/ui/DialogKeys.h"
#include "game/ui/PanelSlideIn.h"
#include "game/ui/UiStyle.h"

namespace aimwell {

using engine::TextAnchor;
using engine::Vec2;

namespace {

constexpr float WINDOW_WIDTH = 640.0f;
constexpr float WINDOW_HEIGHT = 496.0f;
constexpr float INNER_WIDTH = WINDOW_WIDTH - 2.0f * style::PADDING;
constexpr float TITLE_HEIGHT = 40.0f;
// Two buttons and one GAP fill INNER_WIDTH exactly, so the answers stay equally wide if the window
// or the padding changes.
constexpr float BUTTON_WIDTH = (INNER_WIDTH - style::GAP) / 2.0f;
constexpr float LINK_WIDTH = 200.0f;

}  // namespace

ConsentDialog::~ConsentDialog() {
  // Destroy is called only while an engine exists, since the form may be torn down after it. A
  // callback still waiting is dropped without being called.
  if (_root && engine::Engine::Exists()) engine::Destroy(_root.get());
}

bool ConsentDialog::Show(std::function<void(engine::ConsentChoice)> onAnswer) {
  // A second call while the form is open is refused before onAnswer is stored, so the first
  // caller's callback stays in place. On false the new callback is never called.
  if (_root || !engine::Engine::Exists()) return false;
  _onAnswer = std::move(onAnswer);

  engine::Canvas* canvas =
      dialogkit::ModalCanvas(CONSENT_DIALOG_NAME, dialogkit::CONSENT_SORTING_ORDER, style::Hex(0x121722, 0.85f));
  engine::GameObject* root = canvas->gameObject();
  _root = root;

  engine::Image* windowImage = uikit::PanelWindow("Window", root, {WINDOW_WIDTH, WINDOW_HEIGHT});
  uikit::Place(windowImage->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {WINDOW_WIDTH, WINDOW_HEIGHT});
  engine::GameObject* window = windowImage->gameObject();

  engine::Text* title =
      uikit::Label("Title", window, CONSENT_TITLE, style::HEADING_SIZE, TextAnchor::MiddleLeft, style::TEXT, true);
  uikit::PlaceTopLeft(title->rectTransform(), style::PADDING, style::PADDING, {INNER_WIDTH, TITLE_HEIGHT});

  engine::Text* body = uikit::Label("Body", window, dialogkit::WrapText(CONSENT_BODY, style::BODY_SIZE, INNER_WIDTH),
                                    style::BODY_SIZE, TextAnchor::UpperLeft, style::TEXT_DIM);
  const float bodyTop = style::PADDING + TITLE_HEIGHT + style::GAP;
  // The body gets what is left between the title and the two rows at the bottom: the answer
  // buttons, and the link row GAP_SMALL above them. A taller row there shortens the body, and
  // longer text needs a larger WINDOW_HEIGHT.
  const float bodyHeight =
      WINDOW_HEIGHT - bodyTop - style::PADDING - style::BUTTON_HEIGHT - style::GAP_SMALL - style::TOUCH_TARGET;
  uikit::PlaceTopLeft(body->rectTransform(), style::PADDING, bodyTop, {INNER_WIDTH, bodyHeight});

  // A link, drawn as one: data-coloured text on the panel, no button face.
  engine::Button* privacy =
      uikit::RaisedButton(CONSENT_PRIVACY_BUTTON, window, CONSENT_PRIVACY_CAPTION, style::SMALL_SIZE);
  privacy->colors.normalColor = style::PANEL;
  privacy->colors.highlightedColor = style::RAISED;
  privacy->colors.pressedColor = style::RAISED_PRESSED;
  if (auto* caption = privacy->GetComponentInChildren<engine::Text>()) {
    caption->color = style::DATA;
    caption->alignment = TextAnchor::MiddleLeft;
  }
  uikit::Place(privacy->GetComponent<engine::RectTransform>(), {0.0f, 0.0f}, {0.0f, 0.0f},
               {style::PADDING - style::GAP_SMALL, style::PADDING + style::BUTTON_HEIGHT + style::GAP_SMALL},
               {LINK_WIDTH, style::TOUCH_TARGET});
  // Reading the notice is not an answer: the form stays open and the callback keeps waiting.
  privacy->onClick.Add([] { ShowPrivacyNotice(); });

  // Equal weight: the same size, colour and type for both answers, side by side.
  engine::Button* allow = uikit::RaisedButton(CONSENT_ALLOW_BUTTON, window, CONSENT_ALLOW_CAPTION);
  uikit::Place(allow->GetComponent<engine::RectTransform>(), {0.0f, 0.0f}, {0.0f, 0.0f},
               {style::PADDING, style::PADDING}, {BUTTON_WIDTH, style::BUTTON_HEIGHT});
  engine::Button* deny = uikit::RaisedButton(CONSENT_DENY_BUTTON, window, CONSENT_DENY_CAPTION);
  uikit::Place(deny->GetComponent<engine::RectTransform>(), {1.0f, 0.0f}, {1.0f, 0.0f},
               {-style::PADDING, style::PADDING}, {BUTTON_WIDTH, style::BUTTON_HEIGHT});

  // The handlers hold a bare this, which is why the destructor has to take the buttons down with
  // the root.
  allow->onClick.Add([this] { Answer(engine::ConsentChoice::Allow); });
  deny->onClick.Add([this] { Answer(engine::ConsentChoice::DontAllow); });

  // Reopened: the answer now, its button marked, and a way out that keeps it.
  const std::string stored = engine::PlayerPrefs::GetString(engine::CONSENT_ANSWER_KEY);
  // A missing or unknown stored value counts as not answered, so the form then has no Cancel and
  // no key handler. This is the same test as ConsentAnswered makes; keep the two in step.
  const bool answered = stored == engine::CONSENT_ALLOW || stored == engine::CONSENT_DONT_ALLOW;
  auto* keys = root->AddComponent<DialogKeys>();
  if (answered) {
    const bool allowed = stored == engine::CONSENT_ALLOW;
    engine::Text* now =
        uikit::Label(CONSENT_CURRENT_TEXT, window, allowed ? CONSENT_NOW_ALLOWED : CONSENT_NOW_NOT_ALLOWED,
                     style::SMALL_SIZE, TextAnchor::MiddleRight, style::TEXT, true);
    // Shares the link's row from the other side: anchored at the right and narrower by LINK_WIDTH,
    // so the two do not overlap.
    uikit::Place(now->rectTransform(), {1.0f, 0.0f}, {1.0f, 0.0f},
                 {-style::PADDING, style::PADDING + style::BUTTON_HEIGHT + style::GAP_SMALL},
                 {INNER_WIDTH - LINK_WIDTH, style::TOUCH_TARGET});
    uikit::FocusOutline((allowed ? allow : deny)->gameObject(), 2.0f);
    engine::Button* cancel =
        uikit::RaisedButton(CONSENT_CANCEL_BUTTON, window, CONSENT_CANCEL_CAPTION, style::SMALL_SIZE);
    uikit::Place(cancel->GetComponent<engine::RectTransform>(), {1.0f, 1.0f}, {1.0f, 1.0f},
                 {-style::PADDING, -style::PADDING + 4.0f}, {120.0f, style::TOUCH_TARGET});
    // Cancel still goes through Answer, so the caller hears Unchanged instead of waiting forever.
    cancel->onClick.Add([this] { Answer(engine::ConsentChoice::Unchanged); });
    keys->onCancel = [this] { Answer(engine::ConsentChoice::Unchanged); };
  }
  // The first time the answer must be chosen: no key picks one, and while the form is
  // open Escape does nothing under it either.
  window->AddComponent<PanelSlideIn>();  // from where it was placed
  return true;
}

// The one way an answer leaves the form. _root is cleared and the callback moved out before it
// runs, so a second press finds nothing to do, and a callback that calls Show again does not have
// its new callback wiped here.
void ConsentDialog::Answer(engine::ConsentChoice choice) {
  if (!_root) return;
  engine::Destroy(_root.get());
  _root = nullptr;
  if (auto onAnswer = std::exchange(_onAnswer, nullptr)) onAnswer(choice);
}

}  // namespace aimwell
