/*
 * Plays a replay in the window by turning each picture's real time into whole recorded game
 * frames. The host gives its measured frame time to PlanFrame, which hands it to the one playback
 * in the slot. Plan ticks the driver until the session plays, then runs the recorded frames that
 * are due and leaves the last of them to the host. The bar's pause and speed buttons set state
 * that the next picture reads. Leaving or discarding destroys the playback, so code that outlives
 * a call looks it up again through Current.
 */
#include "game/replay/ReplayPlayback.h"

#include <cstdio>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/replay/SessionReplay.h"
#include "game/scenes/Scenes.h"
#include "game/scenes/UiKit.h"
#include "game/session/Gamedatamanager.h"
#include "game/session/RecordKeys.h"
#include "game/ui/UiStyle.h"

namespace aimwell {
namespace {

// Above the HUD and the results, below the settings panel's dialogs.
constexpr int BAR_SORTING_ORDER = 8;
// Fits the 56-high status label with 8 above and 8 below it.
constexpr float BAR_HEIGHT = 72.0f;

// Owns the playback: resetting the slot destroys it, along with its driver.
std::unique_ptr<ReplayPlayback>& Slot() {
  static std::unique_ptr<ReplayPlayback> current;
  return current;
}

// Below 1 two significant digits are kept, so 0.25 gives "0.25x" and 0.5 gives "0.5x"; from 1 up
// it is whole numbers, "1x" and "2x".
std::string SpeedText(float speed) {
  char text[16];
  std::snprintf(text, sizeof text, speed < 1.0f ? "%.2gx" : "%.0fx", static_cast<double>(speed));
  return text;
}

}  // namespace

ReplayPlayback::ReplayPlayback(ReplayFileContents replay)
    : _driver(std::move(replay.replay)), _info(std::move(replay.info)) {}

void ReplayPlayback::Start(ReplayFileContents replay) { Slot().reset(new ReplayPlayback(std::move(replay))); }

ReplayPlayback* ReplayPlayback::Current() { return Slot().get(); }

void ReplayPlayback::Leave() {
  if (!Slot()) return;
  Slot().reset();  // the driver stops the playback
  if (engine::Engine::Exists()) {
    engine::Engine::Current().SetSimulationPaused(false);
    engine::SceneManager::LoadScene(MENU_SCENE);
  }
}

// Loads no scene, so Plan can also use it when the game has already moved on to a new session or
// another scene.
void ReplayPlayback::Discard() {
  Slot().reset();
  if (engine::Engine::Exists()) engine::Engine::Current().SetSimulationPaused(false);
}

float ReplayPlayback::PlanFrame(float measured) {
  if (!engine::Engine::Exists()) return measured;
  // The pause holds for one picture only: it is lifted here, and Plan sets it again if this
  // picture must not move the game. Without this a pause would outlast the playback that asked for
  // it.
  engine::Engine::Current().SetSimulationPaused(false);
  ReplayPlayback* playback = Current();
  return playback ? playback->Plan(measured) : measured;
}

// Time already owed is kept, so the new speed counts from the next picture on.
void ReplayPlayback::SetSpeed(float speed) {
  _speed = speed;
  RefreshBar();
}

void ReplayPlayback::SetPaused(bool paused) {
  _paused = paused;
  RefreshBar();
}

std::string ReplayPlayback::StatusText() const {
  const ReplayStart& start = _driver.replay().start;
  std::string text = "REPLAY  " + TrainingModeName(static_cast<TrainingMode>(start.mode));
  if (!_info.date.empty()) text += "  " + _info.date;
  switch (_driver.phase()) {
    case ReplayDriver::Phase::Finished:
      text += _driver.matched() ? "  -  ended as recorded" : "  -  DIFFERS FROM THE SESSION (determinism fault)";
      break;
    case ReplayDriver::Phase::Failed:
      text += "  -  " + _driver.error();
      break;
    default:
      text += "  " + SpeedText(_speed) + (_paused ? "  PAUSED" : "");
      break;
  }
  return text;
}

// Before the session plays and after it is over, the measured time passes through unchanged. While
// it plays, the result is the recorded time of the last frame due, or the measured time when the
// simulation is paused.
float ReplayPlayback::Plan(float measured) {
  engine::Engine& engine = engine::Engine::Current();
  const ReplayDriver::Phase before = _driver.phase();
  if (before == ReplayDriver::Phase::SelectMode || before == ReplayDriver::Phase::WaitForScene) {
    _driver.Tick();
    if (_driver.phase() != ReplayDriver::Phase::Playing) return measured;
    // The session has just started: this picture's frame is its first.
    BuildBar();
    engine::InputSystem::Get().SetBindings({});
    // The bar's buttons need a free, visible cursor.
    engine::Cursor::SetLockState(engine::CursorLockMode::None);
    engine::Cursor::SetVisible(true);
    // Real time spent loading must not count as play that is due.
    _owed = 0.0;
    return _driver.NextFrameTime(measured);
  }
  if (before != ReplayDriver::Phase::Playing) {
    // Over: a new session (PLAY AGAIN) or another scene ends the replay's time here.
    const Gamedatamanager* gm = Gamedatamanager::Instance.get();
    // Until one of these holds the finished replay stays, so its results and verdict remain on
    // screen.
    if (Gamedatamanager::IsSessionPlaying() || !gm ||
        engine::SceneManager::GetActiveScene().name() != gm->gameSceneName) {
      if (_bar) engine::Destroy(_bar.get());
      // No member may be touched after this; the return below reads only a parameter.
      Discard();  // deletes this
    }
    return measured;
  }

  // Returns before time is added to the debt, so resuming does not race through the length of the
  // pause.
  if (_paused) {
    engine.SetSimulationPaused(true);
    return measured;
  }
  // At speed 2 a picture of 0.016 s adds 0.032 s. With recorded frames of 0.010 s, three are due
  // and 0.002 s is carried over. At speed 0.25 it adds 0.004 s, so a recorded frame of 0.008 s
  // runs on every second picture.
  _owed += static_cast<double>(measured) * static_cast<double>(_speed);
  // How many recorded frames the time owed covers.
  const std::vector<ReplayFrame>& frames = _driver.replay().frames;
  // Frames begun so far is also the index of the next recorded frame.
  const std::size_t next = SessionReplay::Get().framesBegun();
  int due = 0;
  double covered = 0.0;
  while (next + static_cast<std::size_t>(due) < frames.size() && due < MAX_FRAMES_PER_PICTURE) {
    const double dt = frames[next + static_cast<std::size_t>(due)].deltaTime;
    // A frame runs only once its whole recorded time is owed, since splitting it would change the
    // steps the session was played with.
    if (covered + dt > _owed) break;
    covered += dt;
    ++due;
  }
  // The loop above finds nothing past the end, and with zero due the simulation would stay paused
  // and never reach its end.
  if (next >= frames.size()) due = 1;                             // past the recording: let the session end
  _owed = due == MAX_FRAMES_PER_PICTURE ? 0.0 : _owed - covered;  // too far behind: slower rather than stall
  if (due == 0) {
    engine.SetSimulationPaused(true);  // between two recorded frames: show, do not move
    return measured;
  }
  for (int i = 0; i < due; ++i) {
    // The driver ticks before every game frame, not once per picture, and may end the replay
    // partway through the batch.
    _driver.Tick();
    if (_driver.phase() != ReplayDriver::Phase::Playing) {
      RefreshBar();
      return measured;
    }
    // Set for each frame, so a scale changed during the previous one does not carry over.
    engine::Time::SetTimeScale(1.0f);
    const float dt = _driver.NextFrameTime(measured);
    if (i == due - 1) return dt;  // the picture's own frame
    // With three frames due, the first two run here and the third is left to the host.
    engine.FrameWithoutRender(dt);
  }
  return measured;
}

void ReplayPlayback::BuildBar() {
  if (_bar) return;
  engine::Canvas* canvas = uikit::Canvas("ReplayCanvas", BAR_SORTING_ORDER);
  engine::GameObject* root = canvas->gameObject();
  engine::Image* bar =
      uikit::PanelWindow("ReplayBar", root, {style::REFERENCE_WIDTH - 2.0f * style::PADDING, BAR_HEIGHT});
  // At the bottom: the HUD's timer and score stay in sight at the top.
  uikit::Place(bar->GetComponent<engine::RectTransform>(), {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, style::GAP_SMALL},
               {style::REFERENCE_WIDTH - 2.0f * style::PADDING, BAR_HEIGHT});
  engine::GameObject* b = bar->gameObject();
  _status = uikit::Label("ReplayStatus", b, StatusText(), style::BODY_SIZE, engine::TextAnchor::MiddleLeft);
  uikit::PlaceTopLeft(_status->GetComponent<engine::RectTransform>(), style::PADDING_SMALL, 8.0f, {560.0f, 56.0f});

  float x = 580.0f;
  const float buttonY = 8.0f;
  engine::Button* pause = uikit::RaisedButton("ReplayPause", b, "PAUSE", style::SMALL_SIZE);
  uikit::PlaceTopLeft(pause->GetComponent<engine::RectTransform>(), x, buttonY, {104.0f, style::BUTTON_HEIGHT});
  _pauseCaption = pause->GetComponentInChildren<engine::Text>();
  // The callbacks look up the current playback instead of capturing this one, which may be gone by
  // the time a button is clicked.
  pause->onClick.Add([] {
    if (ReplayPlayback* p = Current()) p->SetPaused(!p->paused());
  });
  x += 104.0f + style::GAP_SMALL;
  for (float speed : SPEEDS) {
    engine::Button* button =
        uikit::RaisedButton("ReplaySpeed" + SpeedText(speed), b, SpeedText(speed), style::SMALL_SIZE);
    uikit::PlaceTopLeft(button->GetComponent<engine::RectTransform>(), x, buttonY, {80.0f, style::BUTTON_HEIGHT});
    button->onClick.Add([speed] {
      if (ReplayPlayback* p = Current()) p->SetSpeed(speed);
    });
    x += 80.0f + style::GAP_SMALL;
  }
  engine::Button* leave = uikit::RaisedButton("ReplayLeave", b, "LEAVE", style::SMALL_SIZE);
  uikit::PlaceTopLeft(leave->GetComponent<engine::RectTransform>(), x, buttonY, {104.0f, style::BUTTON_HEIGHT});
  leave->onClick.Add([] { Leave(); });
  // A child of the canvas root, not of the panel, so it can still show once the panel is hidden.
  _verdict = uikit::Label("ReplayVerdict", root, "", style::BODY_SIZE, engine::TextAnchor::UpperLeft, style::TEXT);
  uikit::PlaceTopLeft(_verdict->GetComponent<engine::RectTransform>(), style::PADDING_SMALL, style::PADDING_SMALL,
                      {260.0f, 120.0f});
  _verdict->gameObject()->SetActive(false);
  _panel = b;
  // Holds the canvas root, so destroying it takes the panel and the verdict too.
  _bar = root;
  RefreshBar();
}

// Each reference is tested because the speed or pause can be set before the bar is built.
void ReplayPlayback::RefreshBar() {
  if (_status) _status->text = StatusText();
  const bool over = _driver.finished();
  // The active check makes the switch to the verdict happen once.
  if (over && _panel && _panel->activeSelf()) {
    // The results take the screen: the controls go, the verdict stays in a corner.
    _panel->SetActive(false);
    if (_verdict) {
      _verdict->text = _driver.phase() == ReplayDriver::Phase::Failed ? "REPLAY\n" + _driver.error()
                       : _driver.matched()                            ? "REPLAY\nended as recorded"
                                           : "REPLAY\ndiffers from the session:\ndeterminism fault";
      _verdict->color = _driver.matched() ? style::TEXT : style::DANGER;
      _verdict->gameObject()->SetActive(true);
    }
  }
  if (_pauseCaption) _pauseCaption->text = _paused ? "PLAY" : "PAUSE";
}

}  // namespace aimwell
