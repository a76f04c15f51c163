/*
 * Plays hit and kill sounds from the weapon's hit event and the shared bot death event, subscribed
 * only while enabled.
 */
#include "game/player/HitSounds.h"

#include "engine/core/Time.h"
#include "game/player/CharacterFire.h"
#include "game/targets/BotHealth.h"

namespace aimwell {

void HitSounds::OnEnable() {
  if (fire) _hit = fire->OnShotHit.Subscribe([this] { OnHit(); });
  _kill = BotHealth::OnBotDeath.Subscribe([this](BotHealth* part) { OnKill(part); });
}

void HitSounds::OnDisable() {
  _hit.Reset();
  _kill.Reset();
}

void HitSounds::OnHit() {
  // Silences the hit only when the kill was announced earlier in the same frame.
  if (_killFrame == engine::Time::frameCount()) return;
  if (audioSource && hitClip) audioSource->PlayOneShot(hitClip, hitVolume);
}

void HitSounds::OnKill(BotHealth*) {
  _killFrame = engine::Time::frameCount();
  if (audioSource && killClip) audioSource->PlayOneShot(killClip, killVolume);
}

}  // namespace aimwell
