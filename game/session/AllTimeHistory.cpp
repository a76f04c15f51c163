/*
 * Translates between AllTimeSession and the rows of the two session tables. Appending only adds
 * rows to the caller's edit, so they are stored or lost together with the rest of that update. The
 * session loaders build a query and share Load, which fixes the columns and turns each row back
 * through FromRow. A value the session did not have is written as an empty cell and read back as
 * an empty optional. Replays are read by a separate query, so listing sessions does not fetch
 * their bytes.
 */
#include "game/session/AllTimeHistory.h"

#include <utility>

#include "game/session/RecordKeys.h"

namespace aimwell {
namespace {

using engine::CellValue;

// The order is a contract: FromRow reads cells by their position here and AppendAllTimeSession
// writes them in the same order, so "targets" is cell 9 in both. A new column must take the same
// place in all of them and be in the table's schema.
const std::vector<std::string> COLUMNS{"id",
                                       "mode",
                                       "score",
                                       "accuracy",
                                       "date",
                                       "ended_at",
                                       "cm360",
                                       "fov",
                                       "dpi",
                                       "targets",
                                       "kills",
                                       "shots",
                                       "hits",
                                       "head_hits",
                                       "median_reaction",
                                       "best_reaction",
                                       "median_time_to_kill",
                                       "shots_per_kill",
                                       "head_shot_share",
                                       "time_on_target"};

CellValue Real(std::optional<float> v) { return v ? CellValue(static_cast<double>(*v)) : CellValue(); }
CellValue Int(std::int64_t v) { return CellValue(v); }

// A whole number is accepted as well, so an integer cell 90 reads as 90.0; an empty, text or blob
// cell gives nothing.
std::optional<float> RealOf(const CellValue& v) {
  if (const auto* d = std::get_if<double>(&v)) return static_cast<float>(*d);
  if (const auto* i = std::get_if<std::int64_t>(&v)) return static_cast<float>(*i);
  return std::nullopt;
}
// A real is cut toward zero (12.9 gives 12) and anything else gives 0, so a caller that must tell
// "absent" from 0 has to test the cell first.
std::int64_t IntOf(const CellValue& v) {
  if (const auto* i = std::get_if<std::int64_t>(&v)) return *i;
  if (const auto* d = std::get_if<double>(&v)) return static_cast<std::int64_t>(*d);
  return 0;
}
std::string TextOf(const CellValue& v) {
  const auto* t = std::get_if<std::string>(&v);
  return t ? *t : std::string();
}

std::optional<AllTimeSession> FromRow(const std::vector<CellValue>& row) {
  // Guards the fixed indexes below.
  if (row.size() != COLUMNS.size()) return std::nullopt;
  const std::optional<TrainingMode> mode = TrainingModeFromName(TextOf(row[1]));
  if (!mode) return std::nullopt;  // a mode this version does not know
  AllTimeSession s;
  s.id = IntOf(row[0]);
  s.mode = *mode;
  s.score = static_cast<std::int32_t>(IntOf(row[2]));
  s.accuracy = RealOf(row[3]).value_or(0.0f);
  s.date = TextOf(row[4]);
  s.endedAt = IntOf(row[5]);
  // The setup is all or nothing: with one of the three values missing, the session reads as having
  // none.
  if (RealOf(row[6]) && RealOf(row[7]) && RealOf(row[8]))
    s.setup = SessionSetup{*RealOf(row[6]), *RealOf(row[7]), *RealOf(row[8])};
  // The targets cell stands for the whole breakdown. It is written empty only when there was no
  // breakdown, so a session with 0 targets still gets its breakdown back.
  if (!std::holds_alternative<std::monostate>(row[9])) {
    SessionBreakdown b;
    b.targets = static_cast<std::int32_t>(IntOf(row[9]));
    b.kills = static_cast<std::int32_t>(IntOf(row[10]));
    b.shots = static_cast<std::int32_t>(IntOf(row[11]));
    b.hits = static_cast<std::int32_t>(IntOf(row[12]));
    b.headHits = static_cast<std::int32_t>(IntOf(row[13]));
    // These measures can be missing one by one inside a breakdown, so their empty cells stay empty
    // instead of becoming 0.
    b.medianReaction = RealOf(row[14]);
    b.bestReaction = RealOf(row[15]);
    b.medianTimeToKill = RealOf(row[16]);
    b.shotsPerKill = RealOf(row[17]);
    b.headShotShare = RealOf(row[18]);
    b.timeOnTarget = RealOf(row[19]).value_or(0.0f);
    s.breakdown = b;
  }
  return s;
}

// Replaces whatever columns the caller set, because FromRow depends on COLUMNS. A failed query is
// passed on as a failure.
engine::Result<std::vector<AllTimeSession>> Load(engine::TableQuery query) {
  query.columns = COLUMNS;
  auto rows = engine::PlayerPrefs::QueryTable(SESSIONS_TABLE, query);
  if (!rows) return engine::Result<std::vector<AllTimeSession>>::Failure(rows.error());
  std::vector<AllTimeSession> sessions;
  sessions.reserve(rows.value().size());
  // Rows FromRow cannot read are left out without an error, so the result can be shorter than the
  // table.
  for (const auto& row : rows.value())
    if (auto s = FromRow(row)) sessions.push_back(std::move(*s));
  return sessions;
}

}  // namespace

void AppendAllTimeSession(engine::PrefsEdit& edit, const AllTimeSession& s, const std::vector<std::uint8_t>& replay) {
  engine::TableRow row;
  // The edit keeps the row beyond this call; the schema is a namespace constant, so the pointer to
  // it stays valid.
  row.schema = &SESSIONS_TABLE;
  const SessionBreakdown* b = s.breakdown ? &*s.breakdown : nullptr;
  // The id cell is left empty so that SQLite assigns the next number; `s.id` is ignored.
  row.values = {CellValue(),
                CellValue(TrainingModeName(s.mode)),
                Int(s.score),
                CellValue(static_cast<double>(s.accuracy)),
                CellValue(s.date),
                Int(s.endedAt),
                Real(s.setup ? std::optional<float>(s.setup->cm360) : std::nullopt),
                Real(s.setup ? std::optional<float>(s.setup->horizontalFov) : std::nullopt),
                Real(s.setup ? std::optional<float>(s.setup->dpi) : std::nullopt),
                b ? Int(b->targets) : CellValue(),
                b ? Int(b->kills) : CellValue(),
                b ? Int(b->shots) : CellValue(),
                b ? Int(b->hits) : CellValue(),
                b ? Int(b->headHits) : CellValue(),
                Real(b ? b->medianReaction : std::nullopt),
                Real(b ? b->bestReaction : std::nullopt),
                Real(b ? b->medianTimeToKill : std::nullopt),
                Real(b ? b->shotsPerKill : std::nullopt),
                Real(b ? b->headShotShare : std::nullopt),
                b ? CellValue(static_cast<double>(b->timeOnTarget)) : CellValue()};
  edit.AppendRow(std::move(row));
  // No row is written for an empty replay, which LoadSessionReplay then reports as nothing instead
  // of as zero bytes.
  if (replay.empty()) return;
  engine::TableRow replayRow;
  replayRow.schema = &SESSION_REPLAYS_TABLE;
  // The session's number is not known until its row is inserted, so LastRowId stands in for it.
  // The replay row must therefore directly follow the session row in the edit.
  replayRow.values = {CellValue(engine::LastRowId{}), CellValue(replay)};
  edit.AppendRow(std::move(replayRow));
}

engine::Result<std::vector<AllTimeSession>> LoadAllTimeSessions(std::optional<TrainingMode> mode) {
  engine::TableQuery query;
  if (mode) {
    query.whereColumn = "mode";
    query.equals = TrainingModeName(*mode);
  }
  // Numbers grow with each insert, so this is the order of storing. The date text could not serve:
  // it has no year, and "12/31" would sort after the "01/01" that follows it.
  query.orderBy = "id";
  return Load(std::move(query));
}

engine::Result<std::optional<AllTimeSession>> LoadAllTimeSession(std::int64_t id) {
  using R = engine::Result<std::optional<AllTimeSession>>;
  engine::TableQuery query;
  query.whereColumn = "id";
  query.equals = id;
  auto sessions = Load(std::move(query));
  if (!sessions) return R::Failure(sessions.error());
  // Also the answer when the row exists but FromRow rejected it, for instance for an unknown mode.
  if (sessions.value().empty()) return std::optional<AllTimeSession>{};
  return std::optional<AllTimeSession>{std::move(sessions.value().front())};
}

engine::Result<std::optional<std::vector<std::uint8_t>>> LoadSessionReplay(std::int64_t id) {
  using R = engine::Result<std::optional<std::vector<std::uint8_t>>>;
  engine::TableQuery query;
  query.columns = {"data"};
  query.whereColumn = "session_id";
  query.equals = id;
  // Bypasses Load, whose columns belong to the other table.
  auto rows = engine::PlayerPrefs::QueryTable(SESSION_REPLAYS_TABLE, query);
  if (!rows) return R::Failure(rows.error());
  if (rows.value().empty()) return std::optional<std::vector<std::uint8_t>>{};
  // The query asked for one column and the empty result has returned above, so the first cell of
  // the first row is the data.
  const auto* blob = std::get_if<std::vector<std::uint8_t>>(&rows.value().front().front());
  if (!blob) return std::optional<std::vector<std::uint8_t>>{};
  return std::optional<std::vector<std::uint8_t>>{*blob};
}

}  // namespace aimwell
