// Board pages at every depth: the rows at an offset come straight from the position (by
// index in Redis, from the prefix counts in SQLite), so every page must be exactly the
// slice of the whole board, ties and all, on both backends.
#include <algorithm>
#include <random>

#include "ServiceFixture.h"

namespace aimwell::server::test {

namespace {

using nlohmann::json;

class BoardPagesTest : public ServiceTest {};

TEST_P(BoardPagesTest, EveryPageIsTheSliceOfTheWholeBoardAtItsOffset) {
  StartServer({"--max-score", "2147483647"});
  // Scores on both sides of every base-16 digit boundary, many players sharing each.
  const std::vector<int64_t> scores{0,       1,        15,       16,        17,        255,
                                    256,     4095,     4096,     65535,     65536,     1048575,
                                    1048576, 16777215, 16777216, 268435455, 268435456, 2147483647};
  std::mt19937 random(7);
  struct Row {
    std::string playerId;
    int64_t score;
  };
  std::vector<Row> board;
  for (int i = 0; i < 300; ++i) {
    Player p = NewPlayer();
    int64_t score = scores[random() % scores.size()];
    ASSERT_EQ(PutScore(p.token, {{"score", score}})->status, 200);
    board.push_back({p.playerId, score});
  }
  std::sort(board.begin(), board.end(), [](const Row& a, const Row& b) {
    return a.score != b.score ? a.score > b.score : a.playerId > b.playerId;
  });
  auto client = Client();
  for (std::size_t offset = 0; offset <= board.size() + 2; offset += 3) {
    auto result = client.Get("/v1/leaderboards/GlobalRank?offset=" + std::to_string(offset) + "&limit=7");
    ASSERT_TRUE(result);
    ASSERT_EQ(result->status, 200);
    json page = Body(result);
    EXPECT_EQ(page["players"], board.size());
    std::size_t expected = offset >= board.size() ? 0 : std::min<std::size_t>(7, board.size() - offset);
    ASSERT_EQ(page["entries"].size(), expected) << "offset " << offset;
    for (std::size_t i = 0; i < expected; ++i) {
      const Row& row = board[offset + i];
      const json& got = page["entries"][i];
      EXPECT_EQ(got["playerId"], row.playerId) << "offset " << offset << " row " << i;
      EXPECT_EQ(got["score"], row.score);
      auto higher = std::count_if(board.begin(), board.end(), [&](const Row& r) { return r.score > row.score; });
      EXPECT_EQ(got["rank"], higher);
    }
  }
  // Far past the end: an empty page with the board's size.
  json far = Body(client.Get("/v1/leaderboards/GlobalRank?offset=999999999&limit=100"));
  EXPECT_EQ(far["entries"].size(), 0u);
  EXPECT_EQ(far["players"], board.size());
}

INSTANTIATE_TEST_SUITE_P(Backends, BoardPagesTest, ::testing::Values(Backend::Sqlite, Backend::Redis), BackendName);

}  // namespace

}  // namespace aimwell::server::test
