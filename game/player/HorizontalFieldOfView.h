#pragma once
// HorizontalFieldOfView: keeps the player's horizontal field of view what the player
// chose on any window. Whenever the window's aspect ratio or the chosen value
// changes, it sets the look's vertical `normalFov` for that aspect, and `adsFov` at
// the look's own aiming ratio (40 of 60 by default); the camera's current field of
// view is rescaled with them, so a resize shows the new width at once.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace aimwell {

class CharacterLook;

class HorizontalFieldOfView : public engine::Component {
 public:
  engine::Ref<CharacterLook> characterLook;  // required
  /// Degrees across the view; the settings panel sets it ("HorizontalFov").
  float horizontalFov;

  HorizontalFieldOfView();
  /// The aspect ratio (width / height) last applied.
  float appliedAspect() const { return _aspect; }

  void Start() override;
  void Update() override;

 private:
  void Apply(float aspect);

  float _adsRatio = 40.0f / 60.0f;  // the look's adsFov / normalFov as the scene set them
  float _aspect = 0.0f;
  float _appliedHorizontal = 0.0f;
};

}  // namespace aimwell
