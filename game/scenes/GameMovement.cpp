/*
 * Puts the movement component on a child of the player's body and hands it the mode's standing
 * penalty and the HUD's joystick and warning, so the player and the HUD must be built first.
 */
#include "game/player/ActionBindings.h"
#include "game/player/CharacterMovement.h"
#include "game/scenes/GameHud.h"
#include "game/scenes/GameScene.h"
#include "game/session/ModeRules.h"

namespace aimwell::gamescene {

engine::Ref<CharacterMovement> BuildMovement(const GameSceneRefs& scene, const GameHudRefs& hud) {
  // The body is the parent, so without one the caller gets an empty Ref.
  if (!scene.player) return {};
  engine::GameObject* object = engine::GameObject::Create("PlayerMovement", scene.player.get());
  auto* movement = object->AddComponent<CharacterMovement>();
  movement->penaltyAmount = CurrentModeRules().scoring.standingPenalty;
  movement->playerBody = scene.player;
  movement->joystickVisuals = hud.joystick;
  movement->warningMessageUI = hud.warningMessage;
  if (scene.input) scene.input->Bind(MOVE_ACTION, movement, &CharacterMovement::OnMove);
  return movement;
}

}  // namespace aimwell::gamescene
