/*
 * Keeps one session's replay in memory, either filling it as the session is played or handing it
 * out frame by frame. SessionStarted picks the mode, BeginFrame moves the frame count that the
 * record calls and currentFrame rely on, and SessionEnded or SessionDropped returns to idle.
 * Recording and playback share the same data, so starting a session replaces what was held before.
 */
#include "game/replay/SessionReplay.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"

namespace aimwell {

SessionReplay& SessionReplay::Get() {
  static SessionReplay replay;
  return replay;
}

void SessionReplay::SessionStarted(const ReplayStart& start) {
  _framesBegun = 0;
  _matched.reset();
  // A pending replay brings its own start state, so the one passed in is not used.
  if (_pending) {
    _data = std::move(*_pending);
    _pending.reset();
    _mode = Mode::Playing;
    _complete = false;
    return;
  }
  _mode = Mode::Recording;
  _complete = false;
  _overflow = false;
  _data.start = start;
  _data.frames.clear();
  _data.events.clear();
  _data.result = {};
  const double seconds = std::max(0.0, static_cast<double>(start.sessionLength));
  // A 60-second session reserves 60 * 2000 + 64 = 120064 frames; one of 600 seconds would need
  // 1200064 and is capped at MAX_FRAMES.
  const auto frames = static_cast<std::size_t>(std::ceil(seconds * RESERVED_FRAMES_PER_SECOND)) + 64;
  _data.frames.reserve(std::min(frames, MAX_FRAMES));
  _data.events.reserve(std::min(frames, MAX_EVENTS));
  _eventsCapacity = _data.events.capacity();
}

ReplayFrame* SessionReplay::Current() {
  // Frame k is stored at index k - 1, and a playback may count past the last recorded frame.
  if (_framesBegun == 0 || _framesBegun > _data.frames.size()) return nullptr;
  return &_data.frames[_framesBegun - 1];
}

const ReplayFrame* SessionReplay::currentFrame() const {
  if (_mode != Mode::Playing || _framesBegun == 0 || _framesBegun > _data.frames.size()) return nullptr;
  return &_data.frames[_framesBegun - 1];
}

void SessionReplay::BeginFrame(float deltaTime, double clock) {
  if (_mode == Mode::Playing) {
    // Counts on past the recorded end, so SessionEnded can tell when a playback ran too long.
    ++_framesBegun;
    return;
  }
  if (_mode != Mode::Recording || _overflow) return;
  if (_data.frames.size() == _data.frames.capacity()) {
    _overflow = true;  // growing would allocate in a frame: this session is not kept
    return;
  }
  ReplayFrame frame;
  if (!_data.frames.empty()) {
    // Starts from the previous frame, so a look or move not reported in this frame keeps its last
    // value.
    frame = _data.frames.back();
  } else {
    frame.yaw = _data.start.look.yaw;
    frame.pitch = _data.start.look.pitch;
    _data.start.clockOfFirstFrame = clock;
  }
  frame.deltaTime = deltaTime;
  _data.frames.push_back(frame);
  ++_framesBegun;
}

// A press is stamped with the number of frames begun: after three, it gets 3, the index of the
// fourth frame, which is about to begin.
void SessionReplay::RecordEvent(ReplayEventKind kind) {
  if (_mode != Mode::Recording || _overflow) return;
  if (_data.events.size() == _eventsCapacity) {
    _overflow = true;
    return;
  }
  // A press in a frame's input step comes before that frame begins.
  _data.events.push_back({static_cast<std::uint32_t>(_framesBegun), kind});
}

void SessionReplay::RecordLook(float yaw, float pitch) {
  if (_mode != Mode::Recording) return;
  if (ReplayFrame* f = Current()) {
    f->yaw = yaw;
    f->pitch = pitch;
  }
}

void SessionReplay::RecordMove(engine::Vec2 move) {
  if (_mode != Mode::Recording) return;
  if (ReplayFrame* f = Current()) f->move = move;
}

void SessionReplay::SessionEnded(const ReplayResult& result) {
  if (_mode == Mode::Recording) {
    _data.result = result;
    _complete = !_overflow;
    if (_overflow) engine::Log::Warning("The session was too long to keep its replay");
  } else if (_mode == Mode::Playing) {
    _playedResult = result;
    _complete = true;  // the replay played is the last session's, to watch again
    // The same result is not enough: the playback must also have taken exactly as many frames as
    // the recording.
    _matched = result == _data.result && _framesBegun == _data.frames.size();
    if (!*_matched)
      engine::Log::Error("Replay determinism fault: the replay ended with score " + std::to_string(result.score) +
                         ", " + std::to_string(result.kills) + " kills, " + std::to_string(result.hits) + " hits of " +
                         std::to_string(result.shots) + " shots after " + std::to_string(_framesBegun) +
                         " frames; the session had " + std::to_string(_data.result.score) + ", " +
                         std::to_string(_data.result.kills) + " kills, " + std::to_string(_data.result.hits) +
                         " hits of " + std::to_string(_data.result.shots) + " shots in " +
                         std::to_string(_data.frames.size()) + " frames");
  }
  _mode = Mode::Idle;
}

void SessionReplay::SessionDropped() {
  if (_mode == Mode::Recording) _complete = false;
  _mode = Mode::Idle;
}

// Waits for the next SessionStarted; a session already running is not touched.
void SessionReplay::PlayNextSession(SessionReplayData replay) { _pending = std::move(replay); }

void SessionReplay::StopPlayback() {
  _pending.reset();
  if (_mode == Mode::Playing) _mode = Mode::Idle;
}

std::optional<SessionReplayData> SessionReplay::TakeRecording() {
  if (!_complete) return std::nullopt;
  // Cleared before the move, so lastRecording does not hand out the emptied data.
  _complete = false;
  return std::move(_data);
}

}  // namespace aimwell
