/*
 * Shows one ad creative as a full-screen layer and follows its link. Show builds the card from the
 * creative, sizing it to the wrapped body text, and keeps onClosed until the ad ends. It can end
 * in two ways: Close, used by the button and the keys, reports back through onClosed, while Hide
 * takes the layer down silently. The link functions stand apart from the overlay, so the results
 * screen can offer an in-game link after the ad is gone.
 */
#include "game/services/InterstitialOverlay.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/scenes/Scenes.h"
#include "game/scenes/UiKit.h"
#include "game/services/DialogKit.h"
#include "game/session/Gamedatamanager.h"
#include "game/session/RecordKeys.h"
#include "game/ui/DialogKeys.h"
#include "game/ui/PanelSlideIn.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiStyle.h"

namespace aimwell {

using engine::Color;
using engine::TextAnchor;
using engine::Vec2;

namespace {

constexpr float CARD_WIDTH = 640.0f;
// The card grows with the body, up to what the reference screen holds.
constexpr float MIN_BODY_HEIGHT = 48.0f;
constexpr float MAX_CARD_HEIGHT = 600.0f;
constexpr float BAND_HEIGHT = 150.0f;
constexpr float INNER_WIDTH = CARD_WIDTH - 2.0f * style::PADDING;
constexpr float BUTTON_WIDTH = 160.0f;

constexpr std::string_view MODE_LINK = "aimwell://mode/";
constexpr std::string_view EYE_TRAINING_LINK = "aimwell://eyetraining";

// Turns an sRGB channel from 0 to 1 into linear light, which the luminance weights below expect:
// 0.5 becomes about 0.21.
float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float Luminance(Color c) { return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b); }

// The text colour of the two (dark backdrop, light text) that contrasts more with `fill`.
Color TextOn(Color fill) {
  // Contrast is (lighter + 0.05) / (darker + 0.05), taken once with the fill as the lighter side
  // and once as the darker. For a white fill l is 1, so onLight cannot exceed 1 and the dark
  // backdrop colour is chosen. A tie goes to the dark colour too.
  const float l = Luminance(fill);
  const float onDark = (l + 0.05f) / (Luminance(style::BACKDROP) + 0.05f);
  const float onLight = (Luminance(style::TEXT) + 0.05f) / (l + 0.05f);
  return onDark >= onLight ? style::BACKDROP : style::TEXT;
}

}  // namespace

std::string AdLinkCaption(const std::string& url) {
  const std::string_view link = url;
  if (link.starts_with(MODE_LINK)) {
    const auto mode = TrainingModeFromName(link.substr(MODE_LINK.size()));
    if (mode) return "Try " + TrainingModeName(*mode);
  }
  if (link == EYE_TRAINING_LINK) return "Eye training";
  return "Open";
}

void FollowAdLink(const std::string& url) {
  if (url.empty()) return;
  const std::string_view link = url;
  if (link.starts_with(MODE_LINK)) {
    const auto mode = TrainingModeFromName(link.substr(MODE_LINK.size()));
    // An unknown mode, or no Gamedatamanager, does nothing. The return below keeps such a link
    // from reaching OpenURL.
    if (mode && Gamedatamanager::Instance) Gamedatamanager::Instance->LoadGameMode(static_cast<int>(*mode));
    return;
  }
  if (link == EYE_TRAINING_LINK) {
    engine::SceneManager::LoadScene(EYE_TRAINING_SCENE);
    return;
  }
  // Must come after the known in-game links and before OpenURL, so the system is never handed the
  // game's own scheme.
  if (link.starts_with("aimwell://")) return;  // a link of a newer game: nothing to do here
  engine::Application::OpenURL(url);
}

InterstitialOverlay::~InterstitialOverlay() { Hide(); }

bool InterstitialOverlay::Show(const engine::AdCreative& creative, std::function<void()> onClosed) {
  // One ad at a time: a second call returns false and leaves the open ad's callback untouched.
  if (_root || !engine::Engine::Exists()) return false;
  _onClosed = std::move(onClosed);

  engine::Canvas* canvas =
      dialogkit::ModalCanvas(INTERSTITIAL_NAME, dialogkit::INTERSTITIAL_SORTING_ORDER, style::BACKDROP);
  engine::GameObject* root = canvas->gameObject();
  _root = root;

  // The frame of the reference screen, centred: a wider or taller window only adds
  // backdrop around it.
  engine::RectTransform* frameRect = engine::ui::CreateUiObject("Frame", root);
  uikit::Place(frameRect, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {style::REFERENCE_WIDTH, style::REFERENCE_HEIGHT});
  engine::GameObject* frame = frameRect->gameObject();

  engine::Text* badge = uikit::Label("Badge", frame, INTERSTITIAL_BADGE, style::SMALL_SIZE, TextAnchor::MiddleLeft,
                                     style::TEXT_DIM, true);
  uikit::PlaceTopLeft(badge->rectTransform(), style::PADDING, style::PADDING, {80.0f, 24.0f});

  const std::string bodyText = dialogkit::WrapText(creative.body, style::BODY_SIZE, INNER_WIDTH);
  // WrapText puts a line break only between lines, so two breaks mean three lines, and an empty
  // body still counts as one.
  const float lines = static_cast<float>(std::count(bodyText.begin(), bodyText.end(), '\n') + 1);
  const float bodyHeight = std::max(MIN_BODY_HEIGHT, lines * engine::Font::Default()->LineHeight(style::BODY_SIZE));
  // Adds up the band, the padding above and below the body, the body itself, the gap and the
  // button row, capped at MAX_CARD_HEIGHT.
  const float cardHeight =
      std::min(MAX_CARD_HEIGHT, BAND_HEIGHT + 2.0f * style::PADDING + bodyHeight + style::GAP + style::BUTTON_HEIGHT);
  engine::Image* cardImage = uikit::PanelWindow("Card", frame, {CARD_WIDTH, cardHeight});
  uikit::Place(cardImage->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {CARD_WIDTH, cardHeight});
  engine::GameObject* card = cardImage->gameObject();

  engine::Image* band = engine::ui::CreateImage("Band", card, creative.color);
  band->raycastTarget = false;
  // Anchored along the card's whole top edge, so sizeDelta.x is relative to the card's width: -2
  // gives 638 of 640. With the offset of -1 this leaves one unit free at the top and at each side.
  band->rectTransform()->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
  band->rectTransform()->pivot = {0.5f, 1.0f};
  band->rectTransform()->sizeDelta = {-2.0f, BAND_HEIGHT};
  band->rectTransform()->anchoredPosition = {0.0f, -1.0f};
  engine::Text* title = uikit::Label("Title", band->gameObject(), creative.title, style::TITLE_SIZE,
                                     TextAnchor::MiddleLeft, TextOn(creative.color), true);
  title->rectTransform()->Stretch(Vec2(style::PADDING, 0.0f), Vec2(-style::PADDING, 0.0f));
  title->resizeTextForBestFit = true;  // a long title shrinks rather than spills
  title->resizeTextMinSize = static_cast<int>(style::HEADING_SIZE);
  title->resizeTextMaxSize = static_cast<int>(style::TITLE_SIZE);

  engine::Text* body = uikit::Label("Body", card, bodyText, style::BODY_SIZE, TextAnchor::UpperLeft, style::TEXT);
  // The same sum as cardHeight, solved for the body: it gives bodyHeight back exactly unless the
  // cap applied, and then the body gets less. A change to one sum must be made in the other.
  uikit::PlaceTopLeft(
      body->rectTransform(), style::PADDING, BAND_HEIGHT + style::PADDING,
      {INNER_WIDTH, cardHeight - BAND_HEIGHT - 2.0f * style::PADDING - style::BUTTON_HEIGHT - style::GAP});

  engine::Button* close = uikit::PrimaryButton(INTERSTITIAL_CLOSE_BUTTON, card, "Close");
  uikit::Place(close->GetComponent<engine::RectTransform>(), {1.0f, 0.0f}, {1.0f, 0.0f},
               {-style::PADDING, style::PADDING}, {BUTTON_WIDTH, style::BUTTON_HEIGHT});
  close->onClick.Add([this] { Close(); });
  uikit::FocusOutline(close->gameObject(), style::Units(2.0f));  // Enter presses it

  if (!creative.url.empty()) {
    engine::Button* open = uikit::RaisedButton(INTERSTITIAL_OPEN_BUTTON, card, "Open");
    // One button width and one gap to the left of Close. A creative without a link gets no such
    // button.
    uikit::Place(open->GetComponent<engine::RectTransform>(), {1.0f, 0.0f}, {1.0f, 0.0f},
                 {-(style::PADDING + BUTTON_WIDTH + style::GAP), style::PADDING}, {BUTTON_WIDTH, style::BUTTON_HEIGHT});
    // The url is copied into the handler because creative is only a reference, while the press
    // comes after Show has returned.
    open->onClick.Add([this, url = creative.url] {
      if (!url.starts_with("aimwell://")) {
        FollowAdLink(url);  // a web page opens outside; the ad stays until closed
        return;
      }
      // An in-game link closes the ad onto the results of the session just played,
      // which then offer the link: one more click goes there.
      Close();
      UIManager* results = engine::FindObjectOfType<UIManager>();
      // Looked up after Close, so onClosed has already run. If there are no results, or they do
      // not take the offer, the link is followed at once and the click is not lost.
      if (!results || !results->OfferAdLink(AdLinkCaption(url), [url] { FollowAdLink(url); })) FollowAdLink(url);
    });
  }
  // Enter and Escape both close the ad, whose Close button is there from the start.
  auto* keys = root->AddComponent<DialogKeys>();
  // Enter closes the ad and never opens its link, matching the outlined Close button.
  keys->onSubmit = [this] { Close(); };
  keys->onCancel = [this] { Close(); };
  card->AddComponent<PanelSlideIn>();  // from where it was placed
  return true;
}

void InterstitialOverlay::Hide() {
  // Dropped first and never called: whoever hides the ad, the destructor included, gets no
  // onClosed. Hiding when nothing is shown does no harm.
  _onClosed = nullptr;
  if (_root && engine::Engine::Exists()) engine::Destroy(_root.get());
  _root = nullptr;
}

// The player's way out. The state is cleared before onClosed runs, so a second close is ignored,
// and the callback may call Show for another ad without this method touching the new one.
void InterstitialOverlay::Close() {
  if (!_root) return;
  engine::Destroy(_root.get());
  _root = nullptr;
  if (auto onClosed = std::exchange(_onClosed, nullptr)) onClosed();
}

}  // namespace aimwell
