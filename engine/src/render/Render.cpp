/*
 * Finds the main camera and runs particle systems whose particles live in world space. Play starts
 * the emission clock and fires the burst, Update ages, moves, removes and emits, and Stop ends
 * emission or, when asked to clear, everything at once. All emission goes through Emit, which is
 * where maxParticles is enforced.
 */
#include "engine/render/Render.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

Camera* Camera::main() {
  // Walked without allocating: the renderer asks every frame.
  Camera* found = nullptr;
  // The walk goes on after a match, but the first enabled camera with the tag is kept; without one
  // the result is null.
  ForEachObjectOfType<Camera>([&found](Camera* c) {
    if (!found && c->enabled() && c->gameObject()->CompareTag("MainCamera")) found = c;
  });
  return found;
}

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
  particles_.reserve(static_cast<std::size_t>(maxParticles));
  if (playOnAwake) Play(false);
}

void ParticleSystem::Play(bool withChildren) {
  if (withChildren) {
    ForEachSystemBelow(gameObject(), [](ParticleSystem* p) { p->Play(false); });
    return;
  }
  playing_ = true;
  emitting_ = true;
  emitTime_ = 0.0f;
  emitCarry_ = 0.0f;
  ++playCount_;
  Emit(burstCount);
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
  if (withChildren) {
    ForEachSystemBelow(gameObject(), [behavior](ParticleSystem* p) { p->Stop(false, behavior); });
    return;
  }
  // Without clearing, playing_ stays set so that Update can let the living particles finish.
  emitting_ = false;
  if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) {
    particles_.clear();
    playing_ = false;
  }
}

void ParticleSystem::Clear(bool withChildren) {
  if (withChildren) {
    ForEachSystemBelow(gameObject(), [](ParticleSystem* p) { p->Clear(false); });
    return;
  }
  // The flags are untouched: a system that is emitting carries on with new particles.
  particles_.clear();
}

void ParticleSystem::Emit(int count) {
  // Position and rotation are taken at emission, so particles already out do not follow the object
  // afterwards.
  Vec3 origin = transform().position();
  Quat rot = transform().rotation();
  // With a limit of 100 and 95 alive, a count of 10 adds 5; the rest are dropped, not postponed.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    // A point in the unit circle, scaled by the tangent and set at z = 1, tilts the direction by
    // at most spreadAngle: at 45 degrees the tangent is 1.
    Vec2 d = Random::InsideUnitCircle() * std::tan(spreadAngle * Mathf::Deg2Rad);
    Vec3 dir = Vector3::Normalized(rot * Vec3(d.x, d.y, 1.0f));
    particles_.push_back({origin, dir * startSpeed, 0.0f, startLifetime});
  }
}

void ParticleSystem::Update() {
  if (!playing_) return;
  float dt = Time::deltaTime();
  for (auto& p : particles_) {
    p.age += dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (emitting_) {
    emitTime_ += dt;
    if (rateOverTime > 0.0f) {
      emitCarry_ += rateOverTime * dt;
      int n = static_cast<int>(emitCarry_);
      emitCarry_ -= static_cast<float>(n);
      Emit(n);
    }
    // Checked after emitting, so the frame that reaches the duration still emits. A looping system
    // restarts at zero and drops the overshoot.
    if (emitTime_ >= duration) {
      if (loop)
        emitTime_ = 0.0f;
      else
        emitting_ = false;
    }
  }
  if (!emitting_ && particles_.empty()) playing_ = false;
}

}  // namespace engine
