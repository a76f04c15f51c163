// The stores' rank against a count by hand, over random scores across the whole range,
// with moves up, lower uploads and ties; SQLite's prefix counts are the part that can drift.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>

#include <unistd.h>

#include "SqliteStore.h"

namespace aimwell::server::test {

namespace {

TEST(StoreRankTest, SqliteRanksMatchACountOfHigherScores) {
  auto path = std::filesystem::temp_directory_path() / ("aimwell-rank-" + std::to_string(getpid()) + ".sqlite3");
  std::filesystem::remove(path);
  {
    SqliteStore store(path.string(), false);
    std::mt19937_64 random(7);
    std::map<std::string, int64_t> best;
    auto rankOf = [&](int64_t score) {
      int64_t higher = 0;
      for (const auto& [id, s] : best) higher += s > score;
      return higher;
    };
    for (int i = 0; i < 600; ++i) {
      std::string player = "p" + std::to_string(random() % 200);
      // Mostly the full range, sometimes a handful of values so that ties are common.
      int64_t score = i % 3 == 0 ? static_cast<int64_t>(random() % 4) * 15
                                 : static_cast<int64_t>(random() % uint64_t(SqliteStore::SCORE_LIMIT));
      BoardEntry entry = store.SubmitScore("B", player, score);
      best[player] = std::max(best.count(player) ? best[player] : -1, score);
      ASSERT_EQ(entry.score, best[player]);
      ASSERT_EQ(entry.rank, rankOf(entry.score)) << "score " << entry.score;
      ASSERT_EQ(entry.players, static_cast<int64_t>(best.size()));
    }
    for (const auto& [player, score] : best) {
      std::optional<BoardEntry> entry = store.GetEntry("B", player);
      ASSERT_TRUE(entry);
      EXPECT_EQ(entry->rank, rankOf(score));
    }
    // Another board is untouched.
    EXPECT_FALSE(store.GetEntry("C", "p1"));
    EXPECT_EQ(store.CountEntries("C"), 0);
    BoardPage page = store.GetPage("B", 0, 1000);
    ASSERT_EQ(page.entries.size(), best.size());
    for (const BoardRow& row : page.entries) EXPECT_EQ(row.rank, rankOf(row.score));
  }
  std::filesystem::remove(path);
  std::filesystem::remove(path.string() + "-wal");
  std::filesystem::remove(path.string() + "-shm");
}

}  // namespace

}  // namespace aimwell::server::test
