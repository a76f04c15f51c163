/*
 * Applies a finished session to the stored records through the edit it is given. The high score
 * comes first; then, if the record asks for history, the mode's history, its parallel setup list
 * and the all-time history follow. A value that cannot be read in full is copied under a backup
 * key before it is replaced, and overlong histories are set aside in the same way.
 */
#include "game/session/SessionRecords.h"

#include <cstddef>
#include <ctime>

#include "engine/core/TimeStamp.h"
#include "game/session/AllTimeHistory.h"
#include "game/session/HistoryJson.h"
#include "game/session/RecordKeys.h"

namespace aimwell {
namespace {

// Copies the stored text of `key` aside (a free name, should one second see two).
void KeepUnreadable(engine::PrefsEdit& edit, const std::string& key, std::string_view stamp) {
  const std::optional<std::string> text = edit.GetText(key);
  if (!text) return;
  std::string backup = UnreadableKey(key, stamp);
  // Suffixes start at 2: if HighScore_Flicking_Unreadable_20270102162239 is taken, the copy goes
  // to that name with _2, then _3.
  for (int n = 2; edit.HasKey(backup); ++n) backup = UnreadableKey(key, stamp) + "_" + std::to_string(n);
  edit.SetString(backup, *text);
  edit.Warn(key + " could not be read in full; its stored value is kept under " + backup);
}

}  // namespace

std::string UnreadableKey(std::string_view key, std::string_view stamp) {
  return std::string(key) + "_Unreadable_" + std::string(stamp);
}

std::string CurrentBackupStamp() { return engine::LocalTimeStamp("%Y%m%d%H%M%S"); }

void ApplySessionRecord(engine::PrefsEdit& edit, const SessionRecord& record) {
  if (record.highScore) {
    const std::string key = HighScoreKey(record.mode);
    const std::optional<int> stored = edit.GetInt(key);
    // Equal is not new, and 0 or below never creates the key.
    if (record.score > stored.value_or(0)) {
      // A key that exists but yields no integer counted as 0 above, so its value must be copied
      // before SetInt replaces it.
      if (!stored && edit.HasKey(key)) KeepUnreadable(edit, key, record.backupStamp);
      edit.SetInt(key, record.score);
    }
  }
  if (record.history) {
    const std::string key = HistoryKey(record.mode);
    HistoryReading reading;
    if (edit.HasKey(key)) {
      const std::optional<std::string> text = edit.GetString(key);
      if (text) reading = ReadModeHistoryLenient(*text);
      // Covers a value that is not a string as well as text of which only some records could be
      // read.
      if (!text || !reading.complete) KeepUnreadable(edit, key, record.backupStamp);
    }
    ModeHistory& history = reading.history;
    // Taken before the append because the setup list is aligned to it: with four records stored,
    // the counts passed on are 4 and 5; with ten, both are 10.
    const std::size_t before = history.sessions.size();
    history.sessions.push_back({record.score, record.accuracy, record.date});
    // Oldest go first, in one step: a reading holds ten at most, so this drops one.
    if (history.sessions.size() > MAX_HISTORY_SESSIONS)
      history.sessions.erase(history.sessions.begin(),
                             history.sessions.end() - static_cast<std::ptrdiff_t>(MAX_HISTORY_SESSIONS));
    edit.SetString(key, WriteModeHistory(history));
    AppendSessionSetup(edit, record.mode, before, history.sessions.size(), record.setup);
    AllTimeSession session;
    session.mode = record.mode;
    session.score = record.score;
    session.accuracy = record.accuracy;
    session.date = record.date;
    session.endedAt = record.endedAt;
    session.setup = record.setup;
    session.breakdown = record.breakdown;
    AppendAllTimeSession(edit, session, record.replay);
  }
}

void SetAsideOversizedHistories(std::string_view backupStamp) {
  for (TrainingMode mode : ALL_TRAINING_MODES) {
    const std::string key = HistoryKey(mode);
    // Only the size is asked for here, so a history within the limit starts no store update.
    if (engine::PlayerPrefs::GetStringSize(key) <= MAX_HISTORY_TEXT_BYTES) continue;
    // The closure owns copies of the key and stamp, so it does not rely on the loop's variable or
    // on the buffer behind backupStamp.
    engine::PlayerPrefs::Update([key, stamp = std::string(backupStamp)](engine::PrefsEdit& edit) {
      // Checked again against the file: another game may have set it aside already.
      const std::optional<std::string> text = edit.GetString(key);
      if (!text || text->size() <= MAX_HISTORY_TEXT_BYTES) return;
      KeepUnreadable(edit, key, stamp);
      edit.SetString(key, WriteModeHistory({}));
    });
  }
}

}  // namespace aimwell
