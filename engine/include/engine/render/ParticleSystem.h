#pragma once
// Small CPU particle systems: bursts and steady emission in game time.

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };
/// World: particles fly on where they were emitted, whatever the object does after.
/// Local: they move with the object (a muzzle flash stays at the barrel while the
/// player turns or walks).
enum class ParticleSimulationSpace { World, Local };

/// A small CPU particle system: a burst of particles when played (and a steady rate
/// while looping), each living `startLifetime` seconds of game time.
class ParticleSystem : public Component {
 public:
  struct Particle {
    Vec3 position;  // in the simulation space: world, or the object's position and rotation
    Vec3 velocity;
    float age;
    float lifetime;
  };

  float duration = 0.1f;  // emitting time of one play
  bool loop = false;
  float startLifetime = 1.0f;
  float startSpeed = 2.0f;
  float startSize = 0.1f;
  Color startColor{1.0f, 0.8f, 0.3f, 1.0f};
  int burstCount = 8;
  float rateOverTime = 0.0f;  // particles per second while emitting
  int maxParticles = 64;
  float spreadAngle = 25.0f;  // degrees around forward
  bool playOnAwake = false;
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::World;

  /// Plays this system (and those below it when withChildren).
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true,
            ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmittingAndClear);
  void Clear(bool withChildren = true);
  bool isPlaying() const { return _playing; }
  bool isEmitting() const { return _emitting; }
  int particleCount() const { return static_cast<int>(_particles.size()); }
  const std::vector<Particle>& particles() const { return _particles; }
  /// Where a particle is in the world now.
  Vec3 WorldPosition(const Particle& p) const;
  /// Times Play started this system (diagnostics and tests).
  int playCount() const { return _playCount; }

  void Awake() override;
  void Update() override;

 private:
  void Emit(int count);
  std::vector<Particle> _particles;
  bool _playing = false;
  bool _emitting = false;
  float _emitTime = 0.0f;
  float _emitCarry = 0.0f;
  int _playCount = 0;
};

}  // namespace engine
