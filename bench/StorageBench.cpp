// Preference store and JSON: the cost of a read in a frame (time and heap allocations),
// of a save (one synced transaction), of the frame that records a session (the commit
// left to the storage thread), of opening the store, and of the history's JSON.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "AllocCounter.h"
#include "engine/storage/Json.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/session/SessionRecords.h"

namespace {

using engine::PlayerPrefs;

// The keys a game keeps: five modes' scores and histories plus the settings.
constexpr const char* MODES[] = {"Flicking", "Tracking", "Switching", "Headshot", "Strafing"};

std::string History() {
  engine::JsonValue sessions = engine::JsonValue::Array();
  for (int i = 0; i < 10; ++i) {
    engine::JsonValue& s = sessions.Append(engine::JsonValue::Object());
    s.Set("score", engine::JsonValue::Integer(1000 + i * 37));
    s.Set("accuracy", engine::JsonValue::Number(static_cast<double>(33.333336f + static_cast<float>(i))));
    s.Set("date", engine::JsonValue::String("03/07 14:05"));
  }
  engine::JsonValue root = engine::JsonValue::Object();
  root.Set("sessions", std::move(sessions));
  return engine::WriteJson(root);
}

class StoreDir {
 public:
  StoreDir() {
    char pattern[] = "/tmp/aimwell-bench-XXXXXX";
    _path = mkdtemp(pattern);
    PlayerPrefs::Open(_path);
    const std::string history = History();
    for (const char* mode : MODES) {
      PlayerPrefs::SetInt(std::string("HighScore_") + mode, 1234);
      PlayerPrefs::SetString(std::string("History_") + mode, history);
    }
    for (const char* key : {"MasterSensitivity", "AdsSensitivity", "MoveSpeed", "CrosshairSize"})
      PlayerPrefs::SetFloat(key, 1.5f);
    PlayerPrefs::Save();
  }
  ~StoreDir() {
    PlayerPrefs::Close();
    PlayerPrefs::DeleteAll();
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
  }
  const std::string& path() const { return _path; }

 private:
  std::string _path;
};

void BM_PrefsGetInFrame(benchmark::State& state) {
  StoreDir store;
  const long long before = benchsupport::Allocations();
  for (auto _ : state) {
    benchmark::DoNotOptimize(PlayerPrefs::GetFloat("MasterSensitivity", 1.0f));
    benchmark::DoNotOptimize(PlayerPrefs::GetInt("HighScore_Strafing", 0));
    benchmark::DoNotOptimize(PlayerPrefs::HasKey("Review_Rated"));
  }
  state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(benchsupport::Allocations() - before) /
                                                     static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PrefsGetInFrame);

// What the end of a session costs: a high score and a history written and saved.
void BM_PrefsSaveSession(benchmark::State& state) {
  StoreDir store;
  const std::string history = History();
  int score = 0;
  for (auto _ : state) {
    PlayerPrefs::SetInt("HighScore_Flicking", ++score);
    PlayerPrefs::SetString("History_Flicking", history);
    benchmark::DoNotOptimize(PlayerPrefs::Save());
  }
}
BENCHMARK(BM_PrefsSaveSession)->Unit(benchmark::kMicrosecond);

// The same end of a session as the game does it: what the frame that ends the session
// pays (the records updated in memory and the commit queued for the storage thread),
// and then, untimed, the wait for that commit so the queue does not grow.
void BM_PrefsRecordSessionFrame(benchmark::State& state) {
  StoreDir store;
  aimwell::SessionRecord record;
  record.mode = aimwell::TrainingMode::Flicking;
  record.accuracy = 33.333336f;
  record.date = "03/07 14:05";
  record.backupStamp = "20260307140500";
  for (auto _ : state) {
    ++record.score;
    PlayerPrefs::Update([record](engine::PrefsEdit& edit) { aimwell::ApplySessionRecord(edit, record); });
    state.PauseTiming();
    PlayerPrefs::WaitForWrites();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PrefsRecordSessionFrame)->Unit(benchmark::kMicrosecond);

void BM_PrefsOpen(benchmark::State& state) {
  StoreDir store;
  PlayerPrefs::Close();
  for (auto _ : state) {
    benchmark::DoNotOptimize(PlayerPrefs::Open(store.path()));
    PlayerPrefs::Close();
  }
}
BENCHMARK(BM_PrefsOpen)->Unit(benchmark::kMicrosecond);

void BM_ParseHistory(benchmark::State& state) {
  const std::string text = History();
  for (auto _ : state) benchmark::DoNotOptimize(engine::ParseJson(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseHistory);

void BM_WriteHistory(benchmark::State& state) {
  const engine::Result<engine::JsonValue> tree = engine::ParseJson(History());
  for (auto _ : state) benchmark::DoNotOptimize(engine::WriteJson(tree.value()));
}
BENCHMARK(BM_WriteHistory);

}  // namespace

BENCHMARK_MAIN();
