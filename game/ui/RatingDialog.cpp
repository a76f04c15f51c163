/*
 * Asks for a star rating and an optional comment, and hands the answer back through a task. Awake
 * registers a presenter with the rating host; calling it runs Show, which creates the task source
 * in _pending, and Send or NotNow completes that source through Close. A non-null _pending
 * therefore also means that the dialog is open. Paint derives the star colours, the hint and
 * whether SEND can be pressed from _stars and _commentTooLong, so it has to run after either
 * changes. BuildRatingDialog creates the UI objects and connects them to these methods.
 */
#include "game/ui/RatingDialog.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Cursor.h"
#include "engine/services/DesktopOnlineServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/scenes/UiKit.h"
#include "game/ui/DialogKeys.h"
#include "game/ui/PanelSlideIn.h"

namespace aimwell {

namespace {

constexpr engine::Vec2 WINDOW{600.0f, 340.0f};
constexpr float STAR = 64.0f;
constexpr int SORTING_ORDER = 900;  // above every screen of the game
// A one-line field: a longer comment shows its last characters, the start elided.
constexpr std::size_t SHOWN_CHARACTERS = 26;

}  // namespace

// Counts UTF-8 code points by skipping bytes of the form 10xxxxxx: a two-byte "é" counts once. A
// symbol joined from several code points counts once for each of them.
std::size_t RatingDialog::CountCharacters(const std::string& text) {
  std::size_t n = 0;
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0u) != 0x80u) ++n;  // continuation bytes are not characters
  return n;
}

void RatingDialog::Awake() {
  engine::DontDestroyOnLoad(gameObject());
  engine::Ref<RatingDialog> self(this);
  // The host may keep the presenter longer than this object lives. The Ref then tests false, and
  // the caller gets a finished task with a default answer instead of a call through a dangling
  // pointer.
  engine::Engine::Current().Service<engine::RatingDialogHost>().presenter = [self]() {
    if (!self) return engine::Task<engine::RatingAnswer>::FromResult({});
    return self->Show();
  };
}

void RatingDialog::OnDestroy() {
  // Completes the task, so that code awaiting the answer is not left waiting for a dialog that is
  // gone.
  if (_pending) Close({});
}

engine::Task<engine::RatingAnswer> RatingDialog::Show() {
  // There is room for one request only: a second Show ends the first with a default answer before
  // its source is replaced.
  if (_pending) Close({});
  _pending = std::make_unique<engine::TaskSource<engine::RatingAnswer>>();
  engine::Task<engine::RatingAnswer> task = _pending->task();
  _stars = 0;
  if (commentField) commentField->SetTextWithoutNotify("");
  // Matches the field just emptied, so LateUpdate measures the comment again only after typing or
  // a change of focus.
  _commentBytes = 0;
  _commentTooLong = false;
  Paint();
  if (panel) panel->SetActive(true);
  engine::Cursor::SetLockState(engine::CursorLockMode::None);
  engine::Cursor::SetVisible(true);
  return task;
}

void RatingDialog::LateUpdate() {
  if (!_pending || !commentField) return;
  const std::string& comment = commentField->text();
  const bool focused = commentField->isFocused();
  if (comment.size() == _commentBytes && focused == _commentFocused) return;  // measured only on a change
  _commentBytes = comment.size();
  _commentFocused = focused;
  // Must come before the early return below: the visible tail moves with each typed character,
  // while the too-long state changes only when the limit is crossed.
  ShowCommentTail();
  const bool tooLong = CountCharacters(comment) > COMMENT_LIMIT;
  if (tooLong == _commentTooLong) return;
  _commentTooLong = tooLong;
  Paint();
}

void RatingDialog::ShowCommentTail() {
  engine::Text* label = commentField->textComponent.get();
  const std::string& comment = commentField->text();
  if (!label || CountCharacters(comment) <= SHOWN_CHARACTERS) return;  // the field shows it whole
  // Steps back from the end one character at a time, with the inner loop passing over continuation
  // bytes, so the cut never splits a character. For 30 ASCII characters `start` ends at 4 and the
  // last 26 are shown.
  std::size_t start = comment.size();
  for (std::size_t n = 0; start > 0 && n < SHOWN_CHARACTERS; ++n) {
    --start;
    while (start > 0 && (static_cast<unsigned char>(comment[start]) & 0xC0u) == 0x80u) --start;
  }
  // The bar depends on focus, which is why LateUpdate also reacts when only the focus changes.
  label->text = "\xE2\x80\xA6" + comment.substr(start) + (commentField->isFocused() ? "|" : "");
}

void RatingDialog::ChooseStars(int stars) {
  // Zero is refused too, since _stars uses it for "none chosen yet".
  if (stars < 1 || stars > 5) return;
  _stars = stars;
  Paint();
}

void RatingDialog::Send() {
  if (!_pending || _stars == 0) return;  // Send stays disabled until a star is chosen
  const std::string comment = commentField ? commentField->text() : std::string();
  // Measured again because the flag is only updated in LateUpdate and may lag behind the text. The
  // dialog stays open with its task pending, so the player can shorten the comment.
  if (CountCharacters(comment) > COMMENT_LIMIT) {  // the server would refuse it
    _commentTooLong = true;
    Paint();
    return;
  }
  engine::RatingAnswer answer;
  answer.sent = true;
  answer.stars = _stars;
  answer.comment = comment;  // empty: no comment
  Close(std::move(answer));
}

void RatingDialog::NotNow() {
  if (_pending) Close({});
}

void RatingDialog::Close(engine::RatingAnswer answer) {
  // Moved out and the panel hidden before the result is set, because SetResult may run the waiting
  // code at once. If that code calls Show again, the new request and its open panel are left
  // untouched.
  auto pending = std::move(_pending);
  if (panel) panel->SetActive(false);
  if (pending) pending->SetResult(std::move(answer));
}

void RatingDialog::Paint() {
  for (int i = 0; i < 5; ++i)
    if (starTexts[i]) starTexts[i]->color = i < _stars ? style::WARNING : style::TEXT_DIM;
  // The Enter handler in BuildRatingDialog reads this flag as well, so both ways of sending follow
  // the same rule.
  if (sendButton) sendButton->interactable = _stars > 0 && !_commentTooLong;
  if (!hintText) return;
  // Both messages share one line, and the one that blocks sending wins over the star count.
  if (_commentTooLong) {
    hintText->text = "A comment can have at most 1,000 characters.";
    hintText->color = style::DANGER;
    return;
  }
  hintText->color = style::TEXT_DIM;
  hintText->text =
      _stars == 0 ? "Choose one to five stars." : std::to_string(_stars) + (_stars == 1 ? " star" : " stars");
}

// Puts the component on the canvas root and makes `panel` the scrim below it, so closing the
// dialog hides the window but leaves the component active for the next request.
RatingDialog* BuildRatingDialog() {
  using engine::TextAnchor;
  engine::Canvas* canvas = uikit::Canvas("RatingDialogCanvas", SORTING_ORDER);
  engine::GameObject* root = canvas->gameObject();
  auto* dialog = root->AddComponent<RatingDialog>();

  engine::Image* scrim = uikit::Scrim("RatingPanel", root, style::Hex(0x121722, 0.94f));
  engine::Image* window = uikit::PanelWindow("Window", scrim->gameObject(), WINDOW);
  uikit::Place(window->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, WINDOW);
  engine::GameObject* w = window->gameObject();
  const float inner = WINDOW.x - 2.0f * style::PADDING;

  engine::Text* heading =
      uikit::Label("Heading", w, "Rate Aimwell", style::HEADING_SIZE, TextAnchor::MiddleLeft, style::TEXT, true);
  uikit::PlaceTopLeft(heading->rectTransform(), style::PADDING, style::PADDING, {inner, 40.0f});

  const float starsWidth = 5.0f * STAR + 4.0f * style::GAP_SMALL;
  // The stars take 320 units plus four gaps; half of what remains of the window's 600 is the
  // margin on each side.
  const float starsX = (WINDOW.x - starsWidth) * 0.5f;
  const float starsY = style::PADDING + 40.0f + style::GAP;
  for (int i = 0; i < 5; ++i) {
    engine::Button* star = uikit::RaisedButton("Star" + std::to_string(i + 1), w,
                                               std::to_string(i + 1) + "\xE2\x98\x85", style::HEADING_SIZE);
    uikit::PlaceTopLeft(star->GetComponent<engine::RectTransform>(),
                        starsX + static_cast<float>(i) * (STAR + style::GAP_SMALL), starsY, {STAR, STAR});
    dialog->starButtons[i] = star;
    dialog->starTexts[i] = star->gameObject()->GetComponentInChildren<engine::Text>();
    // The handler holds a Ref and a copy of `i`, so it stays valid after this function returns;
    // the button at index 0 chooses 1 star.
    engine::Ref<RatingDialog> d(dialog);
    star->onClick.Add([d, i] {
      if (d) d->ChooseStars(i + 1);
    });
  }
  engine::Text* hint = uikit::Label("Hint", w, "", style::SMALL_SIZE, TextAnchor::MiddleCenter, style::TEXT_DIM);
  uikit::PlaceTopLeft(hint->rectTransform(), style::PADDING, starsY + STAR + style::GAP_SMALL, {inner, 24.0f});
  dialog->hintText = hint;

  // Each row's top is the sum of the heights and gaps above it, so a change to the star size or to
  // the hint's 24 must be made here too.
  const float commentY = starsY + STAR + style::GAP_SMALL + 24.0f + style::GAP;
  engine::Text* commentLabel =
      uikit::Label("CommentLabel", w, "Comment (optional)", style::BODY_SIZE, TextAnchor::MiddleLeft, style::TEXT_DIM);
  uikit::PlaceTopLeft(commentLabel->rectTransform(), style::PADDING, commentY, {200.0f, style::TOUCH_TARGET});
  engine::Image* commentBox = engine::ui::CreateImage("Comment", w, style::RAISED);
  // 208 is the label's width of 200 plus a gap of 8. Taking it off `inner` as well makes the box
  // end at the window's right padding.
  uikit::PlaceTopLeft(commentBox->rectTransform(), style::PADDING + 208.0f, commentY,
                      {inner - 208.0f, style::TOUCH_TARGET});
  engine::Text* commentText =
      uikit::Label("Text", commentBox->gameObject(), "", style::BODY_SIZE, TextAnchor::MiddleLeft, style::DATA);
  commentText->rectTransform()->Stretch({style::GAP_SMALL + 4.0f, 0.0f}, {-style::GAP_SMALL, 0.0f});
  commentText->raycastTarget = false;
  commentText->resizeTextForBestFit = true;  // wide letters shrink rather than leave the field
  commentText->resizeTextMinSize = 14;
  commentText->resizeTextMaxSize = static_cast<int>(style::BODY_SIZE);
  auto* comment = commentBox->gameObject()->AddComponent<engine::InputField>();
  comment->textComponent = commentText;
  comment->targetGraphic = commentBox;
  comment->numbersOnly = false;
  // Room for one character past the limit in any script, so an overlong comment is
  // kept and reported rather than cut short without a word.
  comment->characterLimit = 4 * (RatingDialog::COMMENT_LIMIT + 1);
  comment->placeholder = "Type a comment";
  comment->colors.highlightedColor = {1.15f, 1.15f, 1.2f, 1.0f};
  comment->colors.pressedColor = {0.85f, 0.85f, 0.9f, 1.0f};
  dialog->commentField = comment;

  engine::Button* notNow = uikit::RaisedButton("NotNowButton", w, "NOT NOW");
  engine::Button* send = uikit::PrimaryButton("SendButton", w, "SEND");
  uikit::Place(send->GetComponent<engine::RectTransform>(), {1.0f, 0.0f}, {1.0f, 0.0f},
               {-style::PADDING, style::PADDING}, {180.0f, style::BUTTON_HEIGHT});
  // Measured from the same bottom-right corner as SEND, so the offset has to include that button's
  // width of 180 and the gap.
  uikit::Place(notNow->GetComponent<engine::RectTransform>(), {1.0f, 0.0f}, {1.0f, 0.0f},
               {-style::PADDING - 180.0f - style::GAP_SMALL, style::PADDING}, {180.0f, style::BUTTON_HEIGHT});
  engine::Ref<RatingDialog> d(dialog);
  send->onClick.Add([d] {
    if (d) d->Send();
  });
  notNow->onClick.Add([d] {
    if (d) d->NotNow();
  });
  dialog->sendButton = send;
  dialog->notNowButton = notNow;
  uikit::FocusOutline(send->gameObject(), style::Units(2.0f));  // Enter presses it

  // Enter sends (once Send can be pressed; in the comment field it only ends the
  // typing), Escape is Not now.
  auto* keys = scrim->gameObject()->AddComponent<DialogKeys>();
  keys->onSubmit = [d] {
    if (!d || !d->sendButton || !d->sendButton->interactable) return;
    if (d->commentField && d->commentField->isFocused()) return;
    d->Send();
  };
  keys->onCancel = [d] {
    if (d) d->NotNow();
  };
  // Goes on the window, so the scrim stays still while the window rises. It is added after the
  // window has been placed, because PanelSlideIn takes the position it finds on enabling as the
  // resting one.
  window->gameObject()->AddComponent<PanelSlideIn>();
  dialog->panel = scrim->gameObject();
  // Hidden only once everything is built; if the slide has already begun, PanelSlideIn's OnDisable
  // returns the window to rest.
  scrim->gameObject()->SetActive(false);
  return dialog;
}

}  // namespace aimwell
