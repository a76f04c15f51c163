/*
 * Builds the notice on demand as a modal canvas holding a centred window with a title, wrapped
 * text and a Close button. No pointer to it is kept: whether it is open is answered by looking up
 * the canvas object by name, and that answer also stops a second one from being built. The button
 * and the dialog keys share one handler, which destroys the canvas object and with it the window
 * and the handlers themselves.
 */
#include "game/services/PrivacyNotice.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/scenes/UiKit.h"
#include "game/services/DialogKit.h"
#include "game/ui/DialogKeys.h"
#include "game/ui/PanelSlideIn.h"
#include "game/ui/UiStyle.h"

namespace aimwell {

namespace {

/// Over the consent form, which links to it.
constexpr int PRIVACY_SORTING_ORDER = dialogkit::CONSENT_SORTING_ORDER + 10;
constexpr float WINDOW_WIDTH = 680.0f;
constexpr float WINDOW_HEIGHT = 400.0f;
// The title and the body share this width, which leaves one padding free on each side of the
// window.
constexpr float INNER_WIDTH = WINDOW_WIDTH - 2.0f * style::PADDING;
constexpr float TITLE_HEIGHT = 40.0f;

}  // namespace

bool PrivacyNoticeShown() { return engine::GameObject::Find(PRIVACY_NOTICE_NAME) != nullptr; }

void ShowPrivacyNotice() {
  // The engine is asked for first, because the lookup by name needs one to search in.
  if (!engine::Engine::Exists() || PrivacyNoticeShown()) return;
  engine::Canvas* canvas =
      dialogkit::ModalCanvas(PRIVACY_NOTICE_NAME, PRIVACY_SORTING_ORDER, style::Hex(0x121722, 0.85f));
  engine::GameObject* root = canvas->gameObject();
  engine::Image* windowImage = uikit::PanelWindow("Window", root, {WINDOW_WIDTH, WINDOW_HEIGHT});
  uikit::Place(windowImage->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {WINDOW_WIDTH, WINDOW_HEIGHT});
  engine::GameObject* window = windowImage->gameObject();

  engine::Text* title = uikit::Label("Title", window, PRIVACY_NOTICE_TITLE, style::HEADING_SIZE,
                                     engine::TextAnchor::MiddleLeft, style::TEXT, true);
  uikit::PlaceTopLeft(title->rectTransform(), style::PADDING, style::PADDING, {INNER_WIDTH, TITLE_HEIGHT});
  // The text is wrapped at the size and width it is drawn with; if one of them changes here
  // without the other, the line breaks no longer fit the box.
  engine::Text* body =
      uikit::Label("Body", window, dialogkit::WrapText(PRIVACY_NOTICE_TEXT, style::SMALL_SIZE + 2.0f, INNER_WIDTH),
                   style::SMALL_SIZE + 2.0f, engine::TextAnchor::UpperLeft, style::TEXT_DIM);
  // The body gets what is left of the 400 units below the title: one padding stays free under the
  // button and one between the button and the text.
  const float bodyTop = style::PADDING + TITLE_HEIGHT + style::GAP;
  uikit::PlaceTopLeft(body->rectTransform(), style::PADDING, bodyTop,
                      {INNER_WIDTH, WINDOW_HEIGHT - bodyTop - 2.0f * style::PADDING - style::BUTTON_HEIGHT});

  engine::Button* close = uikit::RaisedButton(PRIVACY_NOTICE_CLOSE_BUTTON, window, "Close");
  uikit::Place(close->GetComponent<engine::RectTransform>(), {1.0f, 0.0f}, {1.0f, 0.0f},
               {-style::PADDING, style::PADDING}, {160.0f, style::BUTTON_HEIGHT});
  // The handler holds a Ref and tests it, so a call that comes after the notice has gone does
  // nothing.
  engine::Ref<engine::GameObject> self = root;
  auto closeNotice = [self] {
    if (self) engine::Destroy(self.get());
  };
  close->onClick.Add(closeNotice);
  auto* keys = root->AddComponent<DialogKeys>();
  keys->onSubmit = closeNotice;
  keys->onCancel = closeNotice;
  window->AddComponent<PanelSlideIn>();
}

}  // namespace aimwell
