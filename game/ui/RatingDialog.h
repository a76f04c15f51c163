#pragma once
// RatingDialog: the desktop's review flow, an in-game dialog over any scene: one to
// five stars, an optional comment, Send and Not now. It lives on a persistent
// object made by "Init" and is what the desktop review service shows (through
// RatingDialogHost); Show completes with the player's answer.

#include <array>
#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/services/ReviewService.h"

namespace engine {
class Button;
class GameObject;
class Image;
class InputField;
class Text;
}  // namespace engine

namespace aimwell {

class RatingDialog : public engine::Component {
 public:
  /// The server keeps comments of at most this many characters (code points).
  static constexpr std::size_t COMMENT_LIMIT = 1000;
  /// Characters in a UTF-8 text (its code points).
  static std::size_t CountCharacters(const std::string& text);

  engine::Ref<engine::GameObject> panel;  // shown while the dialog is open
  std::array<engine::Ref<engine::Button>, 5> starButtons;
  /// The stars' captions: the chosen ones in the highlight colour.
  std::array<engine::Ref<engine::Text>, 5> starTexts;
  /// The typed, optional comment; empty sends none.
  engine::Ref<engine::InputField> commentField;
  engine::Ref<engine::Button> sendButton;
  engine::Ref<engine::Button> notNowButton;
  engine::Ref<engine::Text> hintText;

  void Awake() override;
  void OnDestroy() override;
  /// After the field has taken this frame's typing: reports a comment past the limit.
  void LateUpdate() override;

  /// Opens the dialog with no star chosen; completes on Send (with a star chosen) or
  /// Not now. A second Show while open answers the first with Not now.
  engine::Task<engine::RatingAnswer> Show();
  bool isOpen() const { return _pending != nullptr; }
  /// True while the typed comment is longer than the server keeps; Send is disabled.
  bool commentTooLong() const { return _commentTooLong; }
  int stars() const { return _stars; }

  void ChooseStars(int stars);
  void Send();
  void NotNow();

 private:
  void Close(engine::RatingAnswer answer);
  void Paint();

  int _stars = 0;
  void ShowCommentTail();

  std::size_t _commentBytes = 0;  // the comment's size when last measured
  bool _commentFocused = false;
  bool _commentTooLong = false;
  std::unique_ptr<engine::TaskSource<engine::RatingAnswer>> _pending;
};

/// Builds the dialog (hidden) on a persistent canvas and registers it as the desktop
/// review flow's dialog.
RatingDialog* BuildRatingDialog();

}  // namespace aimwell
