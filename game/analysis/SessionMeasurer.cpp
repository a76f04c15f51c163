/*
 * Keeps a table of live bots, each entry holding the number the session measures gave that bot.
 * Shots, deaths and the crosshair ray arrive as a hit part, which is traced through its root
 * object to the entry and so to the number. Every handler first checks that a recording is active
 * and then calls SyncSession before it uses the table, since numbers from an earlier session would
 * name the wrong targets. Shots and the ray also need the session to be playing; spawns and deaths
 * do not.
 */
#include "game/analysis/SessionMeasurer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "game/analysis/SessionMeasures.h"
#include "game/player/CharacterFire.h"
#include "game/session/Gamedatamanager.h"
#include "game/targets/BotHealth.h"
#include "game/targets/SpawnManager.h"

namespace aimwell {
namespace {

// The table is keyed by root, so a hit on any part of a bot leads to the same entry. A null part
// gives a null root, which Find answers with nullptr.
engine::GameObject* RootOf(const BotHealth* part) { return part ? part->transform().root()->gameObject() : nullptr; }

// The part whose centre a shot at this bot is meant for: the head where only head
// hits count, the torso otherwise (the first hit part when there is no torso).
engine::GameObject* AimPartOf(engine::GameObject* root) {
  const bool headOnly = Gamedatamanager::CurrentModeOrDefault() == Gamedatamanager::TrainingMode::Headshot;
  engine::GameObject* first = nullptr;
  for (engine::Transform* child : root->transform().children()) {
    const BotHealth* part = child->gameObject()->GetComponent<BotHealth>();
    if (!part) continue;
    // Remembered as the fallback in case no child matches the mode. Only direct children of the
    // root are looked at.
    if (!first) first = child->gameObject();
    if (headOnly ? part->isHead : child->gameObject()->name() == "Torso") return child->gameObject();
  }
  return first ? first : root;
}

}  // namespace

void SessionMeasurer::Start() {
  if (!fire) fire = GetComponent<CharacterFire>();
  if (!spawnManager) spawnManager = engine::FindObjectOfType<SpawnManager>();
  if (spawnManager)
    _spawned = spawnManager->OnBotSpawned.Subscribe([this](engine::GameObject* root) { OnBotSpawned(root); });
  if (fire) _shot = fire->OnShot.Subscribe([this](BotHealth* part) { OnShot(part); });
  // The death event belongs to the class, not to one bot, so a single subscription hears them all;
  // bots outside the table are dropped in OnBotDeath.
  _death = BotHealth::OnBotDeath.Subscribe([this](BotHealth* part) { OnBotDeath(part); });
}

void SessionMeasurer::SyncSession() {
  const SessionMeasures& measures = CurrentSessionMeasures();
  // The number grows with each Begin, so a mismatch means the entries belong to an earlier
  // session. Comparing it on use spares the measures from having to notify this component.
  if (measures.sessionNumber() == _session) return;
  _session = measures.sessionNumber();
  for (LiveTarget& t : _live) t = LiveTarget{};
}

// Dead bots are found too: OnShot can still credit the shot that killed a bot if the death event
// came first. Callers that want only living ones check the flag themselves.
SessionMeasurer::LiveTarget* SessionMeasurer::Find(const engine::GameObject* root) {
  if (!root) return nullptr;
  for (LiveTarget& t : _live)
    if (t.root && t.root.get() == root) return &t;
  return nullptr;
}

engine::Vec3 SessionMeasurer::AimPoint(const LiveTarget& target) const {
  if (target.aimPoint) return target.aimPoint->transform().position();
  return target.root ? target.root->transform().position() : engine::Vec3(0.0f);
}

void SessionMeasurer::OnBotSpawned(engine::GameObject* root) {
  SessionMeasures& measures = CurrentSessionMeasures();
  if (!root || !measures.active()) return;
  SyncSession();
  LiveTarget* slot = nullptr;
  // An entry is free once its root reads as null, not when its bot dies, so a dead bot holds its
  // place until then or until the next session.
  for (LiveTarget& t : _live)
    if (!t.root) {
      slot = &t;
      break;
    }
  // Called before the check for a free entry, so that a bot that finds the table full still counts
  // as a target.
  const std::int32_t index = measures.TargetAppeared(engine::Time::timeAsDouble());
  if (!slot) return;  // more bots at once than followed: counted, not detailed
  slot->root = root;
  slot->aimPoint = AimPartOf(root);
  slot->index = index;
  slot->dead = false;
}

void SessionMeasurer::OnShot(BotHealth* part) {
  SessionMeasures& measures = CurrentSessionMeasures();
  if (!measures.active() || !Gamedatamanager::IsSessionPlaying()) return;
  SyncSession();
  const engine::Vec3 position = transform().position();
  const engine::Quat rotation = transform().rotation();
  // A shot that hit a bot belongs to that bot, even if another one's centre is closer to the
  // crosshair. Only when this finds no entry does the search by angle below decide.
  const LiveTarget* nearest = Find(RootOf(part));
  if (!nearest) {
    // Below any cosine (-1 to 1), so even a bot directly behind the view is chosen when it is the
    // only one alive.
    float best = -2.0f;
    for (const LiveTarget& t : _live) {
      if (!t.root || t.dead) continue;
      const float alignment = AlignmentTo(position, rotation, AimPoint(t));
      if (alignment > best) {
        best = alignment;
        nearest = &t;
      }
    }
  }
  const AimError error = nearest ? AimErrorTo(position, rotation, AimPoint(*nearest)) : AimError{};
  measures.Shot(engine::Time::timeAsDouble(), nearest ? nearest->index : -1, error, part != nullptr,
                part && part->isHead);
}

void SessionMeasurer::OnBotDeath(BotHealth* part) {
  SessionMeasures& measures = CurrentSessionMeasures();
  if (!measures.active()) return;
  SyncSession();
  LiveTarget* target = Find(RootOf(part));
  if (!target) return;
  // Takes the bot out of the nearest-target search and the crosshair test, while its entry stays
  // available to Find.
  target->dead = true;
  measures.TargetKilled(target->index, engine::Time::timeAsDouble());
}

void SessionMeasurer::Update() {
  SessionMeasures& measures = CurrentSessionMeasures();
  if (!measures.active() || !Gamedatamanager::IsSessionPlaying()) return;
  SyncSession();
  const engine::Transform& view = transform();
  engine::RaycastHit hit;
  std::int32_t on = -1;
  // Uses the weapon's own ray length, so aim counts only at distances a shot is cast over.
  if (engine::Physics::Raycast(view.position(), view.forward(), hit, CharacterFire::RAY_LENGTH)) {
    engine::GameObject* object = hit.gameObject();
    const BotHealth* part = object ? object->GetComponent<BotHealth>() : nullptr;
    // A hit on scenery, on a bot not in the table or on a dead one leaves `on` at -1, which is
    // reported as aiming at nothing.
    if (const LiveTarget* target = Find(RootOf(part)); target && !target->dead) on = target->index;
  }
  measures.CrosshairOn(on, engine::Time::timeAsDouble(), engine::Time::deltaTime());
}

}  // namespace aimwell
