#include "BoardSeeder.h"

#include <hiredis/hiredis.h>
#include <sqlite3.h>

#include <map>
#include <stdexcept>
#include <vector>

#include "Crypto.h"
#include "SqliteStore.h"

namespace aimwell::server::bench {

namespace {

void Check(sqlite3* db, int rc) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(db));
}

std::string PlayerId(int64_t player) {
  std::string id = std::to_string(player);
  return std::string(32 - id.size(), '0') + id;
}

}  // namespace

std::string BenchToken(int64_t player) { return Sha256Hex("bench-player-" + std::to_string(player)); }

int64_t SeedScore(int64_t player) {
  // A fixed pseudo-random spread over [0, SEED_SCORE_LIMIT).
  uint64_t x = static_cast<uint64_t>(player) * 0x9E3779B97F4A7C15ull;
  return static_cast<int64_t>((x >> 20) % static_cast<uint64_t>(SEED_SCORE_LIMIT));
}

void SeedSqlite(const std::string& path, const std::string& board, int64_t players) {
  { SqliteStore schema(path, false); }
  sqlite3* db = nullptr;
  Check(db, sqlite3_open(path.c_str(), &db));
  sqlite3_exec(db, "PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* player = nullptr;
  sqlite3_stmt* entry = nullptr;
  sqlite3_stmt* count = nullptr;
  Check(db,
        sqlite3_prepare_v2(db, "INSERT INTO players(player_id, token_hash, created_at, uploaded) VALUES(?1, ?2, 0, 1)",
                           -1, &player, nullptr));
  Check(db, sqlite3_prepare_v2(db, "INSERT INTO entries VALUES(?1, ?2, ?3, 0)", -1, &entry, nullptr));
  Check(db, sqlite3_prepare_v2(db, "INSERT INTO score_counts VALUES(?1, ?2, ?3, ?4)", -1, &count, nullptr));
  std::vector<std::map<int64_t, int64_t>> counts(SqliteStore::COUNT_LEVELS + 1);
  for (int64_t i = 0; i < players; ++i) {
    std::string id = PlayerId(i);
    std::string hash = Sha256Hex(BenchToken(i));
    int64_t score = SeedScore(i);
    sqlite3_bind_text(player, 1, id.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(player, 2, hash.c_str(), -1, SQLITE_TRANSIENT);
    Check(db, sqlite3_step(player));
    sqlite3_reset(player);
    sqlite3_bind_text(entry, 1, board.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(entry, 2, id.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(entry, 3, score);
    Check(db, sqlite3_step(entry));
    sqlite3_reset(entry);
    for (int level = 0; level <= SqliteStore::COUNT_LEVELS; ++level) {
      ++counts[level][score >> (level * SqliteStore::COUNT_DIGIT_BITS)];
    }
  }
  for (int level = 0; level <= SqliteStore::COUNT_LEVELS; ++level) {
    for (auto [bucket, n] : counts[level]) {
      sqlite3_bind_text(count, 1, board.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int64(count, 2, level);
      sqlite3_bind_int64(count, 3, bucket);
      sqlite3_bind_int64(count, 4, n);
      Check(db, sqlite3_step(count));
      sqlite3_reset(count);
    }
  }
  sqlite3_finalize(player);
  sqlite3_finalize(entry);
  sqlite3_finalize(count);
  char* error = nullptr;
  if (sqlite3_exec(db, "COMMIT; PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, &error) != SQLITE_OK) {
    std::string message = error ? error : "commit failed";
    sqlite3_free(error);
    sqlite3_close(db);
    throw std::runtime_error(message);
  }
  sqlite3_close(db);
}

void SeedRedis(int port, const std::string& board, int64_t players) {
  redisContext* c = redisConnect("127.0.0.1", port);
  if (!c || c->err) throw std::runtime_error("cannot reach Redis");
  const std::string boardKey = "aimwell:board:" + board;
  constexpr int64_t BATCH = 10000;
  for (int64_t start = 0; start < players; start += BATCH) {
    int64_t end = std::min(players, start + BATCH);
    for (int64_t i = start; i < end; ++i) {
      std::string id = PlayerId(i);
      std::string tokenKey = "aimwell:token:" + Sha256Hex(BenchToken(i));
      std::string score = std::to_string(SeedScore(i));
      const char* set[] = {"SET", tokenKey.c_str(), id.c_str()};
      redisAppendCommandArgv(c, 3, set, nullptr);
      const char* zadd[] = {"ZADD", boardKey.c_str(), score.c_str(), id.c_str()};
      redisAppendCommandArgv(c, 4, zadd, nullptr);
    }
    for (int64_t i = start; i < end; ++i) {
      for (int k = 0; k < 2; ++k) {
        void* reply = nullptr;
        if (redisGetReply(c, &reply) != REDIS_OK) throw std::runtime_error("Redis seeding failed");
        freeReplyObject(reply);
      }
    }
  }
  std::string count = std::to_string(players);
  const char* set[] = {"SET", "aimwell:players", count.c_str()};
  freeReplyObject(redisCommandArgv(c, 3, set, nullptr));
  redisFree(c);
}

}  // namespace aimwell::server::bench
