#pragma once
// Fills a store with many players at once, bypassing HTTP (a million uploads through the
// API would take longer than the benchmark itself). Player i has the token BenchToken(i)
// and a score below SEED_SCORE_LIMIT.
#include <cstdint>
#include <string>

namespace aimwell::server::bench {

inline constexpr int64_t SEED_SCORE_LIMIT = 5'000'000;

std::string BenchToken(int64_t player);
int64_t SeedScore(int64_t player);

// Writes the players, their board entries and the rank counts straight into the SQLite file
// (the server's schema, created by opening the store first).
void SeedSqlite(const std::string& path, const std::string& board, int64_t players);
// Pipelines the same into Redis.
void SeedRedis(int port, const std::string& board, int64_t players);

}  // namespace aimwell::server::bench
