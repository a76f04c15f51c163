/*
 * Keeps players, score boards, events and reviews in Redis. An operation that needs Redis takes a
 * Lease on an idle pooled connection, or on a new one when none is idle, and the Lease gives the
 * connection back when it goes out of scope, unless the connection broke. Boards are sorted sets
 * handled by Lua scripts, so a score, the number of players above it and the board's size come
 * from one atomic step. Connection faults, error replies and replies of the wrong shape reach the
 * caller as StoreError.
 */
#include "RedisStore.h"

#include <hiredis/hiredis.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <string_view>

namespace aimwell::server {

namespace {

// The players key is a plain counter, raised by CreatePlayer; the events and reviews keys are
// streams.
constexpr const char* PLAYERS_KEY = "aimwell:players";
constexpr const char* EVENTS_KEY = "aimwell:events";
constexpr const char* REVIEWS_KEY = "aimwell:reviews";
constexpr const char* READY_KEY = "aimwell:ready";  // the readiness probe's write

// The key of one token holds the id of its player as a string.
std::string TokenKey(const std::string& tokenHash) { return "aimwell:token:" + tokenHash; }
std::string BoardKey(const std::string& board) { return "aimwell:board:" + board; }

// KEYS[1] board; ARGV[1] player, ARGV[2] score. Returns {best, above, players, 1 when new}.
constexpr const char* SUBMIT_SCRIPT = R"(
local added = redis.call('ZADD', KEYS[1], 'GT', ARGV[2], ARGV[1])
local best = redis.call('ZSCORE', KEYS[1], ARGV[1])
return {best, redis.call('ZCOUNT', KEYS[1], '(' .. best, '+inf'), redis.call('ZCARD', KEYS[1]), added})";

// KEYS[1] board; ARGV[1] player. Returns {} or {score, above, players}.
constexpr const char* ENTRY_SCRIPT = R"(
local score = redis.call('ZSCORE', KEYS[1], ARGV[1])
if not score then return {} end
return {score, redis.call('ZCOUNT', KEYS[1], '(' .. score, '+inf'), redis.call('ZCARD', KEYS[1])})";

// KEYS[1] board; ARGV[1] first position, ARGV[2] last position (from the best, by index:
// log N + the page, however deep). Returns {players, above-first, id1, score1, ...}.
constexpr const char* PAGE_SCRIPT = R"(
local rows = redis.call('ZRANGE', KEYS[1], ARGV[1], ARGV[2], 'REV', 'WITHSCORES')
local above = 0
if #rows > 0 then above = redis.call('ZCOUNT', KEYS[1], '(' .. rows[2], '+inf') end
local result = {redis.call('ZCARD', KEYS[1]), above}
for i = 1, #rows do result[#result + 1] = rows[i] end
return result)";

// Freeing an array reply frees its elements too, so pointers into reply->element must not outlive
// the Reply.
struct ReplyDeleter {
  void operator()(redisReply* reply) const { freeReplyObject(reply); }
};
using Reply = std::unique_ptr<redisReply, ReplyDeleter>;

// Takes both integer replies and number text, such as a score or the players counter. The whole
// text must be a number, so "12x" throws. Reading it as a double also accepts exponent forms such
// as "1e+17"; integers beyond 2^53 are not all exact, in Redis's scores as well as here.
int64_t ParseInteger(const redisReply* reply) {
  if (reply->type == REDIS_REPLY_INTEGER) return reply->integer;
  if (reply->type == REDIS_REPLY_STRING) {
    // Sorted-set scores come back as decimal text (integers here, since only integers are stored).
    double value = 0;
    std::string_view text(reply->str, reply->len);
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc() && end == text.data() + text.size() && std::isfinite(value)) {
      return static_cast<int64_t>(value);
    }
  }
  throw StoreError("unexpected reply from Redis");
}

std::string NowText() {
  return std::to_string(
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
}

}  // namespace

// Owns one hiredis context, which must not be used by two threads at once; a Lease gives it to one
// holder at a time. The script digests are cached per connection, so each connection loads a
// script on its first use of it.
class RedisConnection {
 public:
  explicit RedisConnection(const RedisAddress& address) {
    // Five seconds limit the connect and, through redisSetTimeout, each later read or write on the
    // socket.
    timeval timeout{5, 0};
    _context = redisConnectWithTimeout(address.host.c_str(), address.port, timeout);
    if (!_context) throw StoreError("cannot reach Redis: out of memory");
    if (_context->err) {
      // The text lives inside the context, so it is copied before the context is freed.
      std::string message = _context->errstr;
      redisFree(_context);
      throw StoreError("cannot reach Redis at " + address.host + ":" + std::to_string(address.port) + ": " + message);
    }
    redisSetTimeout(_context, timeout);
    // A server that requires a password refuses other commands until AUTH, so this comes before
    // SELECT.
    if (!address.password.empty()) {
      if (address.username.empty()) {
        Command({"AUTH", address.password});
      } else {
        Command({"AUTH", address.username, address.password});
      }
    }
    // A new connection starts in database 0.
    if (address.database != 0) Command({"SELECT", std::to_string(address.database)});
  }
  ~RedisConnection() { redisFree(_context); }
  RedisConnection(const RedisConnection&) = delete;
  RedisConnection& operator=(const RedisConnection&) = delete;

  // Sends one command (every argument binary-safe). Throws StoreError on a connection fault
  // (the connection is then broken and must not go back to the pool) or an error reply.
  Reply Command(std::initializer_list<std::string_view> args) { return CommandVector(std::vector(args)); }

  // Runs a Lua script through its cached digest, loading it when Redis does not know it.
  Reply Script(const char* script, std::string& digest, std::initializer_list<std::string_view> keysAndArgs) {
    // The second round is for a digest Redis has forgotten. NOSCRIPT means the script did not run,
    // so trying again cannot apply a write twice.
    for (int attempt = 0; attempt < 2; ++attempt) {
      if (digest.empty()) {
        Reply loaded = Command({"SCRIPT", "LOAD", script});
        digest.assign(loaded->str, loaded->len);
      }
      // The "1" is the number of keys: the first of keysAndArgs becomes KEYS[1], the rest become
      // ARGV.
      std::vector<std::string_view> args{"EVALSHA", digest, "1"};
      args.insert(args.end(), keysAndArgs.begin(), keysAndArgs.end());
      try {
        return CommandVector(args);
      } catch (const StoreError& error) {
        // An error reply other than NOSCRIPT would only come back again, and a broken connection
        // cannot load anything.
        if (_broken || std::string_view(error.what()).find("NOSCRIPT") == std::string_view::npos) throw;
        digest.clear();  // Redis restarted or failed over: load it again
      }
    }
    throw StoreError("Redis does not keep the script");
  }

  bool Broken() const { return _broken; }

  std::string submitDigest;
  std::string entryDigest;
  std::string pageDigest;

 private:
  Reply CommandVector(const std::vector<std::string_view>& args) {
    std::vector<const char*> argv;
    std::vector<std::size_t> lengths;
    // Only pointers and lengths are collected, so the texts behind the views must live until the
    // call returns. The lengths let an argument contain zero bytes.
    for (std::string_view arg : args) {
      argv.push_back(arg.data());
      lengths.push_back(arg.size());
    }
    Reply reply(static_cast<redisReply*>(
        redisCommandArgv(_context, static_cast<int>(argv.size()), argv.data(), lengths.data())));
    // A null reply is a fault of the connection itself, such as a timeout; hiredis cannot use the
    // context again after it. An error reply, handled next, leaves the connection usable, and it
    // goes back to the pool.
    if (!reply) {
      _broken = true;
      throw StoreError(std::string("Redis connection failed: ") + _context->errstr);
    }
    if (reply->type == REDIS_REPLY_ERROR) throw StoreError("Redis: " + std::string(reply->str, reply->len));
    return reply;
  }

  redisContext* _context = nullptr;
  bool _broken = false;
};

// Holds a connection for one operation. It can be neither copied nor moved, so a connection is
// released once; Acquire can still return one because the result is built in place.
class RedisStore::Lease {
 public:
  Lease(RedisStore& store, std::unique_ptr<RedisConnection> connection)
      : _store(store), _connection(std::move(connection)) {}
  // This also runs while a StoreError unwinds. A broken connection stays in the unique_ptr and is
  // closed with it.
  ~Lease() {
    if (!_connection->Broken()) _store.Release(std::move(_connection));
  }
  Lease(const Lease&) = delete;
  Lease& operator=(const Lease&) = delete;
  RedisConnection* operator->() const { return _connection.get(); }

 private:
  RedisStore& _store;
  std::unique_ptr<RedisConnection> _connection;
};

std::optional<RedisAddress> ParseRedisUrl(const std::string& url) {
  constexpr std::string_view SCHEME = "redis://";
  if (url.rfind(SCHEME, 0) != 0) return std::nullopt;
  std::string rest = url.substr(SCHEME.size());
  RedisAddress address;
  // The last '@' ends the credentials and their first ':' ends the user name, so a password may
  // contain both characters. No percent-decoding is done.
  if (auto at = rest.rfind('@'); at != std::string::npos) {
    std::string credentials = rest.substr(0, at);
    rest = rest.substr(at + 1);
    auto colon = credentials.find(':');
    if (colon == std::string::npos) return std::nullopt;
    address.username = credentials.substr(0, colon);
    address.password = credentials.substr(colon + 1);
  }
  auto parseNumber = [](std::string_view text, int low, int high) -> std::optional<int> {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end is compared to refuse text
    // such as "63x".
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
      return std::nullopt;
    }
    return value;
  };
  if (auto slash = rest.find('/'); slash != std::string::npos) {
    std::string db = rest.substr(slash + 1);
    rest = rest.substr(0, slash);
    // A trailing slash with no number keeps the default database.
    if (!db.empty()) {
      auto number = parseNumber(db, 0, 1 << 20);
      if (!number) return std::nullopt;
      address.database = *number;
    }
  }
  if (auto colon = rest.rfind(':'); colon != std::string::npos) {
    auto port = parseNumber(std::string_view(rest).substr(colon + 1), 1, 65535);
    if (!port) return std::nullopt;
    address.port = *port;
    rest = rest.substr(0, colon);
  }
  if (!rest.empty()) address.host = rest;
  return address;
}

// Connects at once, so a wrong address or password throws here and not at the first request. The
// connection is released before CheckWritable, which then takes the same one from the pool. An
// idlePlayerDays of 0 turns expiry off; 30 gives 2592000 seconds.
RedisStore::RedisStore(RedisAddress address, int idlePlayerDays)
    : _address(std::move(address)), _idleSeconds(int64_t{idlePlayerDays} * 86400) {
  auto connection = std::make_unique<RedisConnection>(_address);
  connection->Command({"PING"});
  Release(std::move(connection));
  CheckWritable();  // a replica or a Redis refusing writes is no store to start on
}

RedisStore::~RedisStore() = default;

// The most recently returned connection is taken first. A new one is opened after the lock is let
// go, so a slow connect does not hold up other threads.
RedisStore::Lease RedisStore::Acquire() {
  {
    std::lock_guard lock(_poolMutex);
    if (!_idle.empty()) {
      auto connection = std::move(_idle.back());
      _idle.pop_back();
      return Lease(*this, std::move(connection));
    }
  }
  return Lease(*this, std::make_unique<RedisConnection>(_address));
}

void RedisStore::Release(std::unique_ptr<RedisConnection> connection) {
  std::lock_guard lock(_poolMutex);
  _idle.push_back(std::move(connection));
}

// NX stores the token only when its key does not exist yet; otherwise Redis answers nil and
// nothing is counted or remembered. The counter is raised after that check, so a refused token
// does not count.
void RedisStore::CreatePlayer(const std::string& playerId, const std::string& tokenHash) {
  Lease c = Acquire();
  // A player that never uploads expires with its token key.
  Reply reply = _idleSeconds > 0
                    ? c->Command({"SET", TokenKey(tokenHash), playerId, "NX", "EX", std::to_string(_idleSeconds)})
                    : c->Command({"SET", TokenKey(tokenHash), playerId, "NX"});
  if (reply->type == REDIS_REPLY_NIL) throw StoreError("token already in use");
  c->Command({"INCR", PLAYERS_KEY});
  _tokens.Remember(tokenHash, playerId);
}

std::optional<std::string> RedisStore::FindPlayer(const std::string& tokenHash) {
  // A remembered token is answered without a connection.
  if (std::optional<std::string> known = _tokens.Find(tokenHash)) return known;
  Lease c = Acquire();
  Reply reply = c->Command({"GET", TokenKey(tokenHash)});
  if (reply->type != REDIS_REPLY_STRING) return std::nullopt;  // unknown tokens are not remembered
  std::string player(reply->str, reply->len);
  _tokens.Remember(tokenHash, player);
  return player;
}

// Returns the player's best score, which GT keeps when the new one is lower. With a best of 900,
// submitting 700 returns 900, the number of players above 900 and the board's size.
BoardEntry RedisStore::SubmitScore(const std::string& board, const std::string& playerId, int64_t score,
                                   const std::string& tokenHash) {
  Lease c = Acquire();
  Reply reply = c->Script(SUBMIT_SCRIPT, c->submitDigest, {BoardKey(board), playerId, std::to_string(score)});
  if (reply->type != REDIS_REPLY_ARRAY || reply->elements != 4) throw StoreError("unexpected reply from Redis");
  // The player's first entry on this board: the player no longer expires.
  if (_idleSeconds > 0 && !tokenHash.empty() && ParseInteger(reply->element[3]) == 1) {
    c->Command({"PERSIST", TokenKey(tokenHash)});
  }
  return BoardEntry{ParseInteger(reply->element[1]), ParseInteger(reply->element[0]), ParseInteger(reply->element[2])};
}

std::optional<BoardEntry> RedisStore::GetEntry(const std::string& board, const std::string& playerId) {
  Lease c = Acquire();
  Reply reply = c->Script(ENTRY_SCRIPT, c->entryDigest, {BoardKey(board), playerId});
  if (reply->type != REDIS_REPLY_ARRAY) throw StoreError("unexpected reply from Redis");
  // An empty array means that the player has no entry on this board.
  if (reply->elements == 0) return std::nullopt;
  if (reply->elements != 3) throw StoreError("unexpected reply from Redis");
  return BoardEntry{ParseInteger(reply->element[1]), ParseInteger(reply->element[0]), ParseInteger(reply->element[2])};
}

// Reads limit rows from offset, counted from the best score. Redis takes an inclusive last index,
// so offset 20 and limit 10 ask for 20 to 29. The limit must be at least 1, since an index of -1
// means the last row to Redis.
BoardPage RedisStore::GetPage(const std::string& board, int64_t offset, int64_t limit) {
  Lease c = Acquire();
  Reply reply = c->Script(PAGE_SCRIPT, c->pageDigest,
                          {BoardKey(board), std::to_string(offset), std::to_string(offset + limit - 1)});
  // Two leading numbers and then id and score pairs make the count even. A page past the end has
  // just the two numbers and gives no entries.
  if (reply->type != REDIS_REPLY_ARRAY || reply->elements < 2 || reply->elements % 2 != 0) {
    throw StoreError("unexpected reply from Redis");
  }
  BoardPage page;
  page.players = ParseInteger(reply->element[0]);
  int64_t firstRank = ParseInteger(reply->element[1]);
  for (std::size_t i = 2; i + 1 < reply->elements; i += 2) {
    const redisReply* id = reply->element[i];
    if (id->type != REDIS_REPLY_STRING) throw StoreError("unexpected reply from Redis");
    BoardRow row{0, std::string(id->str, id->len), ParseInteger(reply->element[i + 1])};
    // Ranks count the players with a higher score, so ties share one. At offset 10 with 8 players
    // above and scores 50, 50, 40, the ranks are 8, 8 and 12: the first comes from the script, the
    // second is copied, the third is its position.
    if (page.entries.empty()) {
      row.rank = firstRank;
    } else if (row.score == page.entries.back().score) {
      row.rank = page.entries.back().rank;
    } else {
      row.rank = offset + static_cast<int64_t>(page.entries.size());
    }
    page.entries.push_back(std::move(row));
  }
  return page;
}

void RedisStore::AppendEvent(const std::string& playerId, const std::string& name, const std::string& paramsJson) {
  Lease c = Acquire();
  // The "*" lets Redis choose the stream entry's id.
  c->Command({"XADD", EVENTS_KEY, "*", "player", playerId, "name", name, "params", paramsJson, "at", NowText()});
}

void RedisStore::AppendReview(const std::string& playerId, int stars, const std::string& comment) {
  Lease c = Acquire();
  c->Command({"XADD", REVIEWS_KEY, "*", "player", playerId, "stars", std::to_string(stars), "comment", comment, "at",
              NowText()});
}

int64_t RedisStore::CountPlayers() {
  Lease c = Acquire();
  Reply reply = c->Command({"GET", PLAYERS_KEY});
  // The key does not exist before the first player is created, which counts as 0.
  return reply->type == REDIS_REPLY_NIL ? 0 : ParseInteger(reply.get());
}

int64_t RedisStore::CountEntries(const std::string& board) {
  Lease c = Acquire();
  return ParseInteger(c->Command({"ZCARD", BoardKey(board)}).get());
}

// Writes a key instead of sending PING, because a read-only replica answers PING too. Failure
// throws StoreError; the key expires after a minute.
void RedisStore::CheckWritable() {
  Lease c = Acquire();
  c->Command({"SET", READY_KEY, NowText(), "EX", "60"});
}

// Gives only host, port and database; the user name and password stay out of the text.
std::string RedisStore::Describe() const {
  return "redis " + _address.host + ":" + std::to_string(_address.port) + "/" + std::to_string(_address.database);
}

}  // namespace aimwell::server
