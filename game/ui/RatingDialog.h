#pragma once
// RatingDialog: the desktop's review flow, an in-game dialog over any scene: one to
// five stars, an optional comment, Send and Not now. It lives on a persistent
// object made by "Init" and is what the desktop review service shows (through
// RatingDialogHost); Show completes with the player's answer.

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/services/ReviewService.h"

namespace engine {
class Button;
class Dropdown;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace aimwell {

class RatingDialog : public engine::Component {
 public:
  /// The optional comments the dialog offers; the first is "no comment".
  static const std::vector<std::string>& CommentChoices();

  engine::Ref<engine::GameObject> panel;  // shown while the dialog is open
  std::array<engine::Ref<engine::Button>, 5> starButtons;
  /// The stars' captions: the chosen ones in the highlight colour.
  std::array<engine::Ref<engine::Text>, 5> starTexts;
  engine::Ref<engine::Dropdown> commentDropdown;
  engine::Ref<engine::Button> sendButton;
  engine::Ref<engine::Button> notNowButton;
  engine::Ref<engine::Text> hintText;

  void Awake() override;
  void OnDestroy() override;

  /// Opens the dialog with no star chosen; completes on Send (with a star chosen) or
  /// Not now. A second Show while open answers the first with Not now.
  engine::Task<engine::RatingAnswer> Show();
  bool isOpen() const { return _pending != nullptr; }
  int stars() const { return _stars; }

  void ChooseStars(int stars);
  void Send();
  void NotNow();

 private:
  void Close(engine::RatingAnswer answer);
  void Paint();

  int _stars = 0;
  std::unique_ptr<engine::TaskSource<engine::RatingAnswer>> _pending;
};

/// Builds the dialog (hidden) on a persistent canvas and registers it as the desktop
/// review flow's dialog.
RatingDialog* BuildRatingDialog();

}  // namespace aimwell
