/*
 * Turns hits on one body part into health loss, a colour flash and finally the death of the bot it
 * belongs to. TakeDamage applies the mode's rule and, once health runs out, calls Die, which marks
 * the shared root, scores the kill, raises OnBotDeath and schedules the removal. TakeTrackingHit
 * leaves health alone and only adds score. The flash depends on the colours captured in Awake.
 */
#include "game/targets/BotHealth.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "game/session/Gamedatamanager.h"
#include "game/session/ModeRules.h"
#include "game/targets/BotDeathMarker.h"
#include "game/targets/BotDeathSink.h"

namespace aimwell {

namespace {

constexpr float HEAD_DAMAGE = 100.0f;

}  // namespace

engine::Event<BotHealth*> BotHealth::OnBotDeath;

void BotHealth::Awake() {
  // The template has set the colours by now; these are what a flash fades back to.
  _renderers.clear();
  _originalColors.clear();
  for (engine::MeshRenderer* r : gameObject()->GetComponentsInChildren<engine::MeshRenderer>()) {
    _renderers.emplace_back(r);
    _originalColors.push_back(r->color());
  }
}

void BotHealth::TakeDamage(float damageAmount) {
  if (!Gamedatamanager::IsSessionPlaying()) return;
  const ModeDamage rule = RulesFor(Gamedatamanager::Instance->currentMode).damage;
  if (rule == ModeDamage::FlashOnly) {
    ShowDamageFlash();
    return;
  }
  if (rule == ModeDamage::HeadOnly && !isHead) return;
  // A head hit ignores damageAmount and takes 100, which empties the default health at once; a
  // torso hit of 25 leaves 75.
  health -= isHead ? HEAD_DAMAGE : damageAmount;
  ShowDamageFlash();
  if (health <= 0.0f) Die();
}

void BotHealth::TakeTrackingHit() {
  _trackingScoreAccumulator += trackingScorePerSecond * engine::Time::deltaTime();
  if (_trackingScoreAccumulator >= 1.0f) {
    // Only whole points are scored and the fraction carries over: at 1000 points per second a
    // 0.0165 s frame adds 16.5, so 16 are scored and 0.5 waits.
    const int points = static_cast<int>(std::floor(_trackingScoreAccumulator));
    if (Gamedatamanager* gm = Gamedatamanager::Instance.get()) gm->AddScore(points);
    // Whole points are used up even when the score does not take them (not Playing).
    _trackingScoreAccumulator -= static_cast<float>(points);
  }
}

void BotHealth::ShowDamageFlash() {
  if (_renderers.empty()) return;
  // Two flashes running together would both write these colours, so a new hit restarts the fade.
  if (_damageFlashRoutine) StopCoroutine(_damageFlashRoutine);
  _damageFlashRoutine = StartCoroutine(DamageFlash());
}

engine::Coroutine BotHealth::DamageFlash() {
  float t = 0.0f;
  for (auto& r : _renderers)
    if (r) r->SetColor(damageFlashColor);
  while (t < damageFlashDuration) {
    t += engine::Time::deltaTime();
    const float fraction = t / damageFlashDuration;
    for (std::size_t i = 0; i < _renderers.size(); ++i)
      if (_renderers[i]) _renderers[i]->SetColor(engine::Color::Lerp(damageFlashColor, _originalColors[i], fraction));
    co_await engine::NextFrame{};
  }
  for (std::size_t i = 0; i < _renderers.size(); ++i)
    if (_renderers[i]) _renderers[i]->SetColor(_originalColors[i]);
  _damageFlashRoutine = {};
}

void BotHealth::Die() {
  engine::GameObject* root = transform().root()->gameObject();
  // The marker sits on the root, so a second part dying during the delay stops here and cannot
  // score or raise the event again.
  if (root->HasComponent<BotDeathMarker>()) return;
  root->AddComponent<BotDeathMarker>();
  for (engine::Collider* c : root->GetComponentsInChildren<engine::Collider>()) c->SetEnabled(false);
  if (Gamedatamanager::IsSessionPlaying()) {
    Gamedatamanager* gm = Gamedatamanager::Instance.get();
    gm->RegisterKill();
    gm->AddScore(isHead ? scorePerKill + headKillBonus : scorePerKill);
  }
  OnBotDeath.Raise(this);
  // Seen dying during the delay; the removal below keeps its own timing.
  root->AddComponent<BotDeathSink>()->duration = deathDelay;
  StartCoroutine(RemoveAfterDelay(root));
}

engine::Coroutine BotHealth::RemoveAfterDelay(engine::Ref<engine::GameObject> root) {
  co_await engine::WaitForSeconds{deathDelay};
  // The Ref is tested because the bot can be destroyed during the wait, for example by
  // SpawnManager::ClearAllBots.
  if (root) engine::Destroy(root.get());
}

}  // namespace aimwell
