/*
 * Emits and moves simple particles, driven by Update once Play has started it. Two flags carry the
 * state: _emitting says that new particles are due, _playing that Update has work at all, so a
 * stopped system runs on until its last particle has died. Positions are kept in world space or
 * relative to the transform, as simulationSpace says, and WorldPosition turns either into a world
 * position.
 */
#include "engine/render/ParticleSystem.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/math/Trig.h"

namespace engine {

namespace {
// Every particle system on `g` and below it, hidden ones included, in hierarchy
// order, without allocating (the muzzle flash plays on every shot).
template <typename Fn>
void ForEachSystemBelow(GameObject* g, Fn&& fn) {
  for (const auto& c : g->components())
    if (auto* p = dynamic_cast<ParticleSystem*>(c.get())) fn(p);
  const auto& children = g->transform().children();
  for (std::size_t i = 0; i < children.size(); ++i) ForEachSystemBelow(children[i]->gameObject(), fn);
}
}  // namespace

void ParticleSystem::Awake() {
  // Emit stops at maxParticles, so the vector does not reallocate during play unless that limit is
  // raised later.
  _particles.reserve(static_cast<std::size_t>(maxParticles));
  if (playOnAwake) Play(false);
}

void ParticleSystem::Play(bool withChildren) {
  if (withChildren) {
    // The walk starts at this object, so this system is played by it too; passing false keeps each
    // one from walking its own children again.
    ForEachSystemBelow(gameObject(), [](ParticleSystem* p) { p->Play(false); });
    return;
  }
  _playing = true;
  _emitting = true;
  // Only the emission clock restarts: particles still alive from an earlier Play stay and count
  // against maxParticles.
  _emitTime = 0.0f;
  _emitCarry = 0.0f;
  ++_playCount;
  Emit(burstCount);
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
  if (withChildren) {
    ForEachSystemBelow(gameObject(), [behavior](ParticleSystem* p) { p->Stop(false, behavior); });
    return;
  }
  _emitting = false;
  if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) {
    _particles.clear();
    _playing = false;
  }
}

void ParticleSystem::Clear(bool withChildren) {
  if (withChildren) {
    ForEachSystemBelow(gameObject(), [](ParticleSystem* p) { p->Clear(false); });
    return;
  }
  _particles.clear();
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
  if (simulationSpace == ParticleSimulationSpace::World) return p.position;
  // Rotation and translation only; the transform's scale is not applied.
  return transform().position() + transform().rotation() * p.position;
}

void ParticleSystem::Emit(int count) {
  const bool local = simulationSpace == ParticleSimulationSpace::Local;
  // Local particles start at zero with no rotation because WorldPosition applies the transform
  // later, so they follow the object as it moves.
  Vec3 origin = local ? Vec3(0.0f) : transform().position();
  Quat rot = local ? Quat(1.0f, 0.0f, 0.0f, 0.0f) : transform().rotation();
  for (int i = 0; i < count && static_cast<int>(_particles.size()) < maxParticles; ++i) {
    Vec2 d = Random::Cosmetic().InsideUnitCircle() * Mathf::Tan(spreadAngle * Mathf::Deg2Rad);
    Vec3 dir = Vector3::Normalized(rot * Vec3(d.x, d.y, 1.0f));
    _particles.push_back({origin, dir * startSpeed, 0.0f, startLifetime});
  }
}

void ParticleSystem::Update() {
  if (!_playing) return;
  float dt = Time::deltaTime();
  for (auto& p : _particles) {
    p.age += dt;
    p.position += p.velocity * dt;
  }
  // Runs before emission, which frees room under maxParticles for the new particles.
  std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
  if (_emitting) {
    _emitTime += dt;
    if (rateOverTime > 0.0f) {
      // The fraction is carried between frames. At 10 per second and 0.016 s a frame, 0.16 is
      // added each time: the seventh frame reaches 1.12, emits one and keeps 0.12.
      _emitCarry += rateOverTime * dt;
      int n = static_cast<int>(_emitCarry);
      _emitCarry -= static_cast<float>(n);
      Emit(n);
    }
    if (_emitTime >= duration) {
      if (loop)
        _emitTime = 0.0f;
      else
        _emitting = false;
    }
  }
  if (!_emitting && _particles.empty()) _playing = false;
}

}  // namespace engine
