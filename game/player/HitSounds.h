#pragma once
// HitSounds: the hit and kill sounds of the player's weapon. A shot that hits a bot
// plays `hitClip`; a bot dying plays `killClip` instead of the hit of the same shot.
// Both go through the view's sound player over whatever it plays (the gunshot).

#include <memory>

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace aimwell {

class BotHealth;
class CharacterFire;

class HitSounds : public engine::Component {
 public:
  engine::Ref<CharacterFire> fire;               // required: its OnShotHit
  engine::Ref<engine::AudioSource> audioSource;  // none: silence
  std::shared_ptr<const engine::AudioClip> hitClip;
  std::shared_ptr<const engine::AudioClip> killClip;
  float hitVolume = 0.5f;
  float killVolume = 0.7f;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnHit();
  void OnKill(BotHealth* part);

  long long _killFrame = -1;  // the frame of the last kill: its shot's hit stays silent
  engine::Subscription _hit;
  engine::Subscription _kill;
};

}  // namespace aimwell
