#pragma once
// SessionReplay: the one recorder and player of session replays. Every session is
// recorded as it is played (the session manager, the look, the weapon and the
// movement report to it); a replay plays one back by giving those components the
// recorded input in place of the live one.
//
// Frames are counted by the session manager, whose Update runs first in every frame:
// BeginFrame starts frame k, the look and the movement then write (or read) frame k,
// and presses that come in a frame's input step belong to that frame. Recording
// reserves its storage when the session starts and never allocates during play; a
// session longer than the reserve is not kept (its recording is marked incomplete).

#include <cstddef>
#include <cstdint>
#include <optional>

#include "game/replay/ReplayData.h"

namespace aimwell {

class SessionReplay {
 public:
  enum class Mode : std::uint8_t { Idle, Recording, Playing };
  /// Frames a recording reserves per second of session: above the fastest frame rates.
  static constexpr std::size_t RESERVED_FRAMES_PER_SECOND = 2000;
  static constexpr std::size_t MAX_FRAMES = 1'000'000;  // over an hour at 240 Hz; 20 MB reserved at most
  static constexpr std::size_t MAX_EVENTS = 1'000'000;

  static SessionReplay& Get();

  Mode mode() const { return _mode; }
  bool playing() const { return _mode == Mode::Playing; }

  // --- the session's road, from the session manager ---
  /// A session starts: recording begins, or a pending playback starts playing.
  void SessionStarted(const ReplayStart& start);
  /// Frame k of the session begins (the session manager's Update, while playing).
  void BeginFrame(float deltaTime, double clock);
  /// The session ended with `result`. Recording: the replay is complete. Playing:
  /// compared with the recorded result; playback stops.
  void SessionEnded(const ReplayResult& result);
  /// The session was dropped (a scene other than the game's was loaded).
  void SessionDropped();

  // --- recording, from the player's components (nothing while playing) ---
  void RecordEvent(ReplayEventKind kind);
  void RecordLook(float yaw, float pitch);
  void RecordMove(engine::Vec2 move);

  // --- playing ---
  /// The next session started plays `replay` back.
  void PlayNextSession(SessionReplayData replay);
  /// The frame being played; nullptr when not playing or past the recorded frames.
  const ReplayFrame* currentFrame() const;
  /// The number of the frame about to run (0 before the first).
  std::size_t framesBegun() const { return _framesBegun; }
  const SessionReplayData& data() const { return _data; }
  /// Whether a recording is complete (the session ended within the reserve).
  bool recordingComplete() const { return _complete; }
  /// After a playback: whether its result matched the recorded one.
  std::optional<bool> playbackMatched() const { return _matched; }
  const ReplayResult& playbackResult() const { return _playedResult; }
  /// Takes the last complete recording (empty afterwards); nothing when there is none.
  std::optional<SessionReplayData> TakeRecording();
  /// The last complete recording, left in place.
  const SessionReplayData* lastRecording() const { return _complete ? &_data : nullptr; }
  /// Stops a playback (the replay was left).
  void StopPlayback();

 private:
  ReplayFrame* Current();

  Mode _mode = Mode::Idle;
  SessionReplayData _data;
  std::optional<SessionReplayData> _pending;  // to play at the next start
  std::size_t _framesBegun = 0;
  std::size_t _eventsCapacity = 0;
  bool _complete = false;
  bool _overflow = false;
  std::optional<bool> _matched;
  ReplayResult _playedResult;
};

}  // namespace aimwell
