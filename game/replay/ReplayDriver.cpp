/*
 * Runs a playback as a state machine that Tick advances: choose the mode, wait for the scene,
 * start the session, feed presses until it ends. SessionReplay, shared by the whole game, holds
 * the playback and counts the frames begun; that count is the index for both the presses and the
 * frame times. The host calls Tick and then NextFrameTime before each engine frame, since the Tick
 * that starts the session already makes frame 0 the next one.
 */
#include "game/replay/ReplayDriver.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/player/CharacterFire.h"
#include "game/player/CharacterLook.h"
#include "game/replay/ReplayCapture.h"
#include "game/replay/SessionReplay.h"
#include "game/scenes/GameScene.h"
#include "game/session/Gamedatamanager.h"
#include "game/session/GameplayRandom.h"
#include "game/targets/SpawnManager.h"

namespace aimwell {

namespace {
// Ticks spent waiting for the scene; the 121st fails.
constexpr int MAX_WAIT_FRAMES = 120;
}

ReplayDriver::ReplayDriver(SessionReplayData replay) : _replay(std::move(replay)) {}

// Ends a playback dropped halfway, as SessionReplay outlives the driver.
ReplayDriver::~ReplayDriver() { SessionReplay::Get().StopPlayback(); }

void ReplayDriver::Fail(std::string message) {
  _error = std::move(message);
  _phase = Phase::Failed;
  SessionReplay::Get().StopPlayback();
}

std::size_t ReplayDriver::framesPlayed() const {
  return _phase == Phase::Playing || _phase == Phase::Finished ? SessionReplay::Get().framesBegun() : 0;
}

float ReplayDriver::NextFrameTime(float otherwise) const {
  if (_phase != Phase::Playing) return otherwise;
  // The count of frames begun is also the index of the next: after three it is frames[3]. Past the
  // last one the host's own time is used.
  const std::size_t next = SessionReplay::Get().framesBegun();
  return next < _replay.frames.size() ? _replay.frames[next].deltaTime : otherwise;
}

void ReplayDriver::FeedEvents(std::size_t frame) {
  engine::InputSystem& input = engine::InputSystem::Get();
  // Several presses in one frame go out in their recorded order. Comparing with <= keeps a press
  // of an earlier frame from blocking the queue.
  while (_nextEvent < _replay.events.size() && _replay.events[_nextEvent].frame <= frame) {
    switch (_replay.events[_nextEvent].kind) {
      case ReplayEventKind::FireDown:
        input.SetButton(REPLAY_FIRE_ACTION, true);
        break;
      case ReplayEventKind::FireUp:
        input.SetButton(REPLAY_FIRE_ACTION, false);
        break;
      case ReplayEventKind::AdsToggle:
        input.SetButton(REPLAY_ADS_ACTION, true);
        break;
    }
    ++_nextEvent;
  }
}

void ReplayDriver::Tick() {
  Gamedatamanager* gm = Gamedatamanager::Instance.get();
  const ReplayStart& start = _replay.start;
  switch (_phase) {
    case Phase::SelectMode:
      if (!gm) return Fail("no session manager (the start-up scene did not create one)");
      gm->defaultGameDuration = start.sessionLength;
      gm->LoadGameMode(start.mode);
      _phase = Phase::WaitForScene;
      return;

    case Phase::WaitForScene: {
      if (!gm) return Fail("the session manager went away");
      if (++_waitFrames > MAX_WAIT_FRAMES) return Fail("the game scene did not load");
      if (engine::SceneManager::GetActiveScene().name() != gm->gameSceneName) return;
      if (!_sceneSeen) {  // the scene's components start in the first frame after the load
        _sceneSeen = true;
        return;
      }
      GameSceneRefs refs = FindGameSceneRefs();
      if (!refs.spawnManager) return Fail("the game scene has no spawn manager");
      auto* object = engine::GameObject::Create("ReplayInput");
      auto* bindings = object->AddComponent<engine::PlayerInput>();
      if (refs.fire) bindings->Bind(REPLAY_FIRE_ACTION, refs.fire.get(), &CharacterFire::OnReplayFire);
      if (refs.look) bindings->Bind(REPLAY_ADS_ACTION, refs.look.get(), &CharacterLook::OnReplayAds);
      _input = object;

      // The order matters: the seed, the clock and the playback must be in place before
      // StartSession, which begins the session they apply to. The first frame's clock is set after
      // it.
      RestoreReplayStart(start);
      engine::Time::SetTimeScale(1.0f);
      GameplayRandom::UseSeedForNextSession(start.seed);
      engine::Time::SetTime(start.clockAtStart);
      SessionReplay::Get().PlayNextSession(_replay);
      refs.spawnManager->StartSession();
      engine::Time::SetTimeOfNextFrame(start.clockOfFirstFrame);
      _phase = Phase::Playing;
      // The coming engine frame is frame 0; waiting for the next Tick would deliver its presses
      // one frame late.
      FeedEvents(0);
      return;
    }

    case Phase::Playing: {
      if (!gm) return Fail("the session manager went away");
      SessionReplay& replay = SessionReplay::Get();
      if (gm->CurrentState() == Gamedatamanager::GameState::Playing && replay.playing()) {
        FeedEvents(replay.framesBegun());
        return;
      }
      // Empty means the end was never compared with the recorded result. A comparison that found a
      // difference still leads to Finished, with matched() false.
      if (!replay.playbackMatched()) return Fail("the replay stopped before its session ended");
      _matched = *replay.playbackMatched();
      _result = replay.playbackResult();
      _phase = Phase::Finished;
      return;
    }

    case Phase::Finished:
    case Phase::Failed:
      return;
  }
}

}  // namespace aimwell
