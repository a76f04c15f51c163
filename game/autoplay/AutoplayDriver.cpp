/*
 * Runs a session as a state machine that handles one phase per Tick. The first Tick sets up the
 * manager and asks for the mode, later ones wait for the game scene, and once it is up an
 * AutoPlayer is added and the session started. From then on each Tick counts a frame until the
 * manager leaves its Playing state, when the figures are copied into the result. Finished and
 * Failed are end states, in which Tick does nothing.
 */
#include "game/autoplay/AutoplayDriver.h"

#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/storage/Json.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/player/CharacterLook.h"
#include "game/scenes/GameScene.h"
#include "game/session/Gamedatamanager.h"
#include "game/session/RecordKeys.h"
#include "game/targets/SpawnManager.h"

namespace aimwell {

namespace {

/// Frames to wait for the game scene before giving up (a scene load takes one).
constexpr int MAX_WAIT_FRAMES = 120;

/// Keeps the printed figures short: float noise in the last digits says nothing.
double Rounded(double v, double scale) { return std::round(v * scale) / scale; }

}  // namespace

// The mode name is filled in here, so a failed run still says which mode it was for.
AutoplayDriver::AutoplayDriver(AutoplayConfig config) : _config(config) {
  _result.mode = TrainingModeName(config.mode);
}

void AutoplayDriver::Fail(std::string message) {
  _error = std::move(message);
  _phase = Phase::Failed;
}

void AutoplayDriver::Tick() {
  Gamedatamanager* gm = Gamedatamanager::Instance.get();
  switch (_phase) {
    case Phase::SelectMode:
      if (!gm) return Fail("no session manager (the start-up scene did not create one)");
      if (_config.sessionSeconds) gm->defaultGameDuration = *_config.sessionSeconds;
      gm->LoadGameMode(static_cast<std::int32_t>(_config.mode));
      _phase = Phase::WaitForScene;
      return;

    case Phase::WaitForScene: {
      if (!gm) return Fail("the session manager went away");
      // The count rises before the test, so 120 waiting ticks pass and the 121st fails. The extra
      // tick spent on _sceneSeen counts too.
      if (++_waitFrames > MAX_WAIT_FRAMES) return Fail("the game scene did not load");
      if (engine::SceneManager::GetActiveScene().name() != gm->gameSceneName) return;
      // The scene's components start in the first frame after the load; the start
      // button is pressed after that, as a person could at the earliest.
      if (!_sceneSeen) {
        _sceneSeen = true;
        return;
      }
      GameSceneRefs refs = FindGameSceneRefs();
      if (!refs.spawnManager) return Fail("the game scene has no spawn manager");
      auto* object = engine::GameObject::Create("AutoPlayer");
      AutoPlayer* player = object->AddComponent<AutoPlayer>();
      // AutoPlayer::Start derives reaction time, turn speed and noise from skill, so skill must be
      // set before Start runs.
      player->skill = _config.skill;
      player->view = refs.view;
      player->look = refs.look;
      player->spawnManager = refs.spawnManager;
      _player = player;
      // The next Tick takes a state other than Playing as the end of the session, so the session
      // must be started before the phase changes.
      refs.spawnManager->StartSession();
      _startTime = engine::Time::timeAsDouble();
      _phase = Phase::Playing;
      ++_result.frames;  // the frame about to run is the session's first
      return;
    }

    case Phase::Playing:
      if (!gm) return Fail("the session manager went away");
      if (gm->CurrentState() == Gamedatamanager::GameState::Playing) {
        // Tick runs before its frame. If the session ends in its third frame, the starting tick
        // and two ticks here give 3, and the fourth collects.
        ++_result.frames;
        return;
      }
      CollectResult(*gm);
      _phase = Phase::Finished;
      return;

    case Phase::Finished:
    case Phase::Failed:
      return;
  }
}

void AutoplayDriver::CollectResult(const Gamedatamanager& gm) {
  _result.score = gm.CurrentScore();
  _result.kills = gm.TotalKills();
  _result.shots = gm.TotalShots();
  _result.hits = gm.TotalHits();
  _result.accuracy = gm.Accuracy();
  _result.simSeconds = engine::Time::timeAsDouble() - _startTime;
}

std::string AutoplayResultJson(const AutoplayResult& r, double wallMs) {
  engine::JsonValue o = engine::JsonValue::Object();
  o.Set("mode", engine::JsonValue::String(r.mode));
  o.Set("score", engine::JsonValue::Integer(r.score));
  o.Set("kills", engine::JsonValue::Integer(r.kills));
  o.Set("shots", engine::JsonValue::Integer(r.shots));
  o.Set("hits", engine::JsonValue::Integer(r.hits));
  // Four decimals are kept: 66.666664 is written as 66.6667.
  o.Set("accuracy", engine::JsonValue::Number(Rounded(static_cast<double>(r.accuracy), 1e4)));
  o.Set("frames", engine::JsonValue::Integer(r.frames));
  o.Set("simSeconds", engine::JsonValue::Number(Rounded(r.simSeconds, 1e6)));
  o.Set("wallMs", engine::JsonValue::Number(Rounded(wallMs, 1e3)));
  return engine::WriteJson(o);
}

}  // namespace aimwell
