// Preference store and JSON: the cost of a read in a frame (time and heap allocations),
// of a save (one synced transaction), of opening the store, and of the history's JSON.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "AllocCounter.h"
#include "engine/storage/Json.h"
#include "engine/storage/PlayerPrefs.h"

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
