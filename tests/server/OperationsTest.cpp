// What an operator relies on: readiness that follows the store, a store it cannot write
// refused at start, the log (escaped, summarised, no token), file modes, secrets off the
// command line, and the limits on fake players.
#include <hiredis/hiredis.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "RawClient.h"
#include "ServiceFixture.h"

namespace aimwell::server::test {

namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// Every test here runs once per backend and branches on GetParam() where SQLite and Redis need
// different means to bring about the same condition. The helpers return plain values (a status, a
// text, a wait status) so that a failed call shows up as a mismatch in the test's own comparison.
class OperationsTest : public ServiceTest {
 protected:
  // Gives 0 when no HTTP answer came at all, so a dead server fails the comparison instead of
  // dereferencing an empty result.
  int Ready() {
    auto result = Client().Get("/readyz");
    return result ? result->status : 0;
  }
  std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // One command on the test's redis-server; the reply as text (or integer as text).
  std::string Redis(std::vector<std::string> args, const std::string& password = "") {
    redisContext* context = redisConnect("127.0.0.1", RedisPort());
    if (!context || context->err) return "no connection";
    // Logs in on this same connection, since Redis keeps authentication per connection. The AUTH
    // reply is not looked at: after a wrong password the command below returns Redis's error text.
    if (!password.empty()) freeReplyObject(redisCommand(context, "AUTH %s", password.c_str()));
    // Passing pointers with lengths skips hiredis's format parsing, so an argument with spaces, or
    // an empty one as in CONFIG SET requirepass "", arrives as exactly one argument. The pointers
    // lead into args, which must stay unchanged until the command is sent.
    std::vector<const char*> argv;
    std::vector<std::size_t> lengths;
    for (const std::string& arg : args) {
      argv.push_back(arg.c_str());
      lengths.push_back(arg.size());
    }
    auto* reply =
        static_cast<redisReply*>(redisCommandArgv(context, static_cast<int>(argv.size()), argv.data(), lengths.data()));
    // Integer replies carry no str, so a TTL of -1 becomes "-1". Status and error replies give
    // their text, such as "OK"; nil and array replies give "". The text is copied before the reply
    // is freed.
    std::string text = !reply                               ? "no reply"
                       : reply->type == REDIS_REPLY_INTEGER ? std::to_string(reply->integer)
                       : reply->str                         ? std::string(reply->str, reply->len)
                                                            : "";
    if (reply) freeReplyObject(reply);
    redisFree(context);
    return text;
  }
  // Runs the server to its end with args and returns the exit status (it must end by itself).
  int RunToExit(const std::string& program, const std::vector<std::string>& args) {
    ChildProcess child;
    std::string error;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros work only in functions returning
    // void. What is returned below is a raw wait status, to be taken apart with WIFEXITED and
    // WEXITSTATUS.
    EXPECT_TRUE(child.Start(program, args, error, dir + "/exit.log")) << error;
    return child.StopWith(0);
  }
};

// Makes the store fail under a running server, by stopping Redis or by filling the SQLite file,
// and expects /readyz to turn 503 while /healthz stays 200. Only the Redis branch also checks the
// way back to 200.
TEST_P(OperationsTest, ReadinessFollowsWhetherTheStoreCanWriteWhileLivenessStays) {
  EXPECT_EQ(Ready(), 200);
  if (GetParam() == Backend::Redis) {
    StopRedis();
    // 1.1 s outlasts a probe result of up to one second; asked sooner, Ready() could still see the
    // earlier answer.
    std::this_thread::sleep_for(1100ms);  // a probe a second at most
    EXPECT_EQ(Ready(), 503);
    EXPECT_EQ(Client().Get("/healthz")->status, 200);
    RestartRedis();
    std::this_thread::sleep_for(1100ms);
    EXPECT_EQ(Ready(), 200);
    return;
  }
  // A full disk: the server runs under a file-size limit, so the database stops growing.
  KillServer();
  ChildProcess limited;
  std::string error;
  // The shell sets the limit and then replaces itself by exec, so signals sent to this child reach
  // the server and not a shell around it. After -c the first argument becomes $0, the binary, and
  // the rest "$@". POSIX counts ulimit -f in 512-byte blocks: 256 of them are 128 KiB. The signup
  // rate is 0 because a 429 would end the loop below before the file is full.
  ASSERT_TRUE(limited.Start("sh",
                            {"-c", "ulimit -f 256 && exec \"$0\" \"$@\"", AIMWELL_SERVER_BINARY, "--port", "0", "--db",
                             dir + "/full.sqlite3", "--signup-rate", "0"},
                            error, dir + "/full.log"))
      << error;
  std::optional<std::string> line = limited.ReadLineContaining("listening on", 30s);
  ASSERT_TRUE(line);
  // With --port 0 the system picks the port, so the log line is the only source for it. Storing it
  // in the fixture's port points Client() at this server instead of the killed one.
  port = std::stoi(line->substr(line->rfind(':') + 1));
  int status = 200;
  // Each signup adds data until one is refused. The cap of 2000 keeps the test finite if the limit
  // has no effect; status is then still 200 and the check below fails.
  for (int i = 0; i < 2000 && status == 200; ++i) {
    auto result = Client().Post("/v1/players", "", "application/json");
    ASSERT_TRUE(result);
    status = result->status;
  }
  EXPECT_EQ(status, 503) << "the database never filled up";
  std::this_thread::sleep_for(1100ms);
  EXPECT_EQ(Ready(), 503);
  EXPECT_EQ(Client().Get("/healthz")->status, 200);
  limited.StopWith(SIGKILL);
}

TEST_P(OperationsTest, AStoreThatCannotBeWrittenAtStartEndsTheServerWithExit1) {
  if (GetParam() == Backend::Redis) {
    // A Redis that refuses writes (here: a replica) is no store to start on.
    ASSERT_EQ(Redis({"REPLICAOF", "127.0.0.1", "1"}), "OK");
    KillServer();
    int status = RunToExit(AIMWELL_SERVER_BINARY,
                           {"--port", "0", "--redis", "redis://127.0.0.1:" + std::to_string(RedisPort())});
    // The exit code means something only if the process ended by itself, not by a signal, so this
    // is checked as well.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    // Makes the Redis a writable master again before the test leaves.
    Redis({"REPLICAOF", "NO", "ONE"});
    return;
  }
  ASSERT_EQ(TerminateServer(), 0);
  // The database belongs to another user and only they may write it: opened, but read-only.
  std::string db = dir + "/service.sqlite3";
  // Others may now enter the directory and read the database, but neither write it nor create
  // files beside it.
  ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
  ASSERT_EQ(chmod(db.c_str(), 0644), 0);
  // Permission bits do not stop root, so a run as root starts the server through setpriv under
  // another user id. Any other user takes the write permission from itself instead; the comma
  // operator makes both chmod calls happen before the server runs.
  int status = geteuid() == 0 ? RunToExit("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups",
                                                      AIMWELL_SERVER_BINARY, "--port", "0", "--db", db})
                              : (chmod(db.c_str(), 0444), chmod(dir.c_str(), 0555),
                                 RunToExit(AIMWELL_SERVER_BINARY, {"--port", "0", "--db", db}));
  // Gives the owner write access back, without which the files in the directory could not be
  // removed.
  chmod(dir.c_str(), 0700);
  EXPECT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 1) << ReadFile(dir + "/exit.log");
  // The prefix shows that the server reported the error itself and did not end silently.
  EXPECT_NE(ReadFile(dir + "/exit.log").find("aimwell-server: "), std::string::npos);
}

TEST_P(OperationsTest, TheServersFilesAreForItsUserOnly) {
  if (GetParam() == Backend::Redis) GTEST_SKIP() << "the Redis store writes no file of its own";
  Player a = NewPlayer();
  // The upload comes first and the server keeps running, because SQLite's -wal and -shm files
  // exist while a WAL database is in use and normally go when its last connection closes.
  ASSERT_EQ(PutScore(a.token, {{"score", 5}})->status, 200);
  for (const char* suffix : {"", "-wal", "-shm"}) {
    struct stat info {};
    std::string file = dir + "/service.sqlite3" + suffix;
    ASSERT_EQ(stat(file.c_str(), &info), 0) << file;
    EXPECT_EQ(info.st_mode & 0777, 0600u) << file;
  }
}

TEST_P(OperationsTest, TheAccessLogEscapesRequestTextAndRepeatedFailuresAreSummarised) {
  serverStderr = dir + "/server.log";
  StartServer({"--access-log"});
  Player a = NewPlayer();
  // The path decodes to a line break, an escape character and a backslash. Written raw, the break
  // would start a log line of its own with "forged 200". The space is escaped too, so the path
  // stays one field of the log line.
  EXPECT_EQ(Client().Get("/v1/x%0aforged 200%1b[31m%5cx")->status, 404);
  ASSERT_EQ(GetEntry(a.token)->status, 404);
  int failures = 0;
  if (GetParam() == Backend::Redis) {
    StopRedis();
    // 200 failures must give two log lines: the first one as it happens and a summary for the
    // other 199.
    for (int i = 0; i < 200; ++i) failures += GetEntry(a.token)->status == 503;
    EXPECT_EQ(failures, 200);
  }
  ASSERT_EQ(TerminateServer(), 0);
  std::string log = ReadFile(serverStderr);
  EXPECT_NE(log.find("GET /v1/x\\x0aforged\\x20200\\x1b[31m\\x5cx 404 "), std::string::npos) << log.substr(0, 2000);
  std::istringstream lines(log);
  int storageLines = 0;
  bool summary = false;
  for (std::string line; std::getline(lines, line);) {
    // rfind with position 0 matches only at the start of the line, so the escaped text inside the
    // real entry does not count.
    EXPECT_NE(line.rfind("forged", 0), 0u) << "a forged line: " << line;
    EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
    if (line.find("storage error on get_entry") != std::string::npos) ++storageLines;
    if (line.find("storage error on get_entry ... 199 more in the last 10 s") != std::string::npos) summary = true;
  }
  EXPECT_EQ(log.find(a.token), std::string::npos) << "a token in the log";
  if (GetParam() == Backend::Redis) {
    EXPECT_EQ(storageLines, 2) << log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
    EXPECT_TRUE(summary);
  }
}

TEST_P(OperationsTest, NewPlayersAreLimitedPerAddress) {
  StartServer({"--signup-rate", "1"});  // one a minute, a burst of 4
  std::vector<int> statuses;
  for (int i = 0; i < 6; ++i) {
    auto result = Client().Post("/v1/players", "", "application/json");
    ASSERT_TRUE(result);
    statuses.push_back(result->status);
    if (result->status == 429) {
      // A missing header reads as an empty string, which atoi turns into 0, so this also checks
      // that the header is there.
      EXPECT_GE(std::atoi(result->get_header_value("Retry-After").c_str()), 1);
    }
  }
  // The burst covers four requests; the next token is a minute away, long after the loop has
  // ended.
  EXPECT_EQ(statuses, (std::vector<int>{200, 200, 200, 200, 429, 429}));
}

TEST_P(OperationsTest, PlayersThatNeverUploadedExpire) {
  Player idle = NewPlayer();
  Player active = NewPlayer();
  ASSERT_EQ(PutScore(active.token, {{"score", 7}})->status, 200);
  if (GetParam() == Backend::Redis) {
    // Token keys expire with the player unless it has uploaded.
    StartServer({"--idle-player-days", "2"});
    // Both players sign up after the restart, so that their token keys are made under the two-day
    // setting.
    Player fresh = NewPlayer();
    Player uploader = NewPlayer();
    ASSERT_EQ(PutScore(uploader.token, {{"score", 9}})->status, 200);
    // The keys are named by the token's hash; find them by their player.
    std::string freshTtl = "none";
    std::string uploaderTtl = "none";
    redisContext* context = redisConnect("127.0.0.1", RedisPort());
    ASSERT_TRUE(context && !context->err);
    auto* reply = static_cast<redisReply*>(redisCommand(context, "KEYS aimwell:token:*"));
    for (std::size_t i = 0; reply && i < reply->elements; ++i) {
      std::string key(reply->element[i]->str, reply->element[i]->len);
      std::string owner = Redis({"GET", key});
      if (owner == fresh.playerId) freshTtl = Redis({"TTL", key});
      if (owner == uploader.playerId) uploaderTtl = Redis({"TTL", key});
    }
    if (reply) freeReplyObject(reply);
    redisFree(context);
    // "none" means no key was found for the player; stoll would throw on it, hence the ASSERT
    // before the conversions.
    ASSERT_NE(freshTtl, "none");
    // Two days are 172800 s. The TTL may have run down by less than a minute since the signup, so
    // 172741 to 172800 passes.
    EXPECT_GT(std::stoll(freshTtl), 2 * 86400 - 60);
    EXPECT_LE(std::stoll(freshTtl), 2 * 86400);
    // Redis answers -1 for a key that exists without an expiry, and -2 for one that does not
    // exist.
    EXPECT_EQ(uploaderTtl, "-1");
    return;
  }
  ASSERT_EQ(TerminateServer(), 0);
  // Both signed up 40 days ago; only one has uploaded since.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir + "/service.sqlite3").c_str(), &db), SQLITE_OK);
  ASSERT_EQ(
      sqlite3_exec(db, "UPDATE players SET created_at = strftime('%s', 'now') - 40 * 86400", nullptr, nullptr, nullptr),
      SQLITE_OK);
  sqlite3_close(db);
  StartServer({"--idle-player-days", "30"});
  // 401 means the token is no longer known. A player who is still there but has no entry gets 404,
  // as checked for the recent one below.
  EXPECT_EQ(GetEntry(idle.token)->status, 401);
  EXPECT_EQ(Body(GetEntry(active.token))["score"], 7);
  // Within the period nothing goes: a new idle player stays.
  Player recent = NewPlayer();
  StartServer({"--idle-player-days", "30"});
  EXPECT_EQ(GetEntry(recent.token)->status, 404);
}

TEST_P(OperationsTest, TheRedisPasswordComesFromAFileOrTheEnvironment) {
  if (GetParam() == Backend::Sqlite) GTEST_SKIP() << "a Redis setting";
  KillServer();
  ASSERT_EQ(Redis({"CONFIG", "SET", "requirepass", "s3cret-word"}), "OK");
  std::string url = "redis://127.0.0.1:" + std::to_string(RedisPort());
  {
    std::ofstream file(dir + "/redis-password");
    // The file ends in a line break, which must not count as part of the password.
    file << "s3cret-word\n";
  }
  // Without it the server cannot start.
  int status = RunToExit(AIMWELL_SERVER_BINARY, {"--port", "0", "--redis", url});
  EXPECT_EQ(WEXITSTATUS(status), 1);
  ChildProcess server;
  std::string error;
  ASSERT_TRUE(server.Start(AIMWELL_SERVER_BINARY,
                           {"--port", "0", "--redis", url, "--redis-password-file", dir + "/redis-password"}, error));
  EXPECT_TRUE(server.ReadLineContaining("listening on", 30s));
  server.StopWith(SIGTERM);
  // REDIS_URL in the environment, when neither --redis nor --db is given.
  setenv("REDIS_URL", ("redis://:s3cret-word@127.0.0.1:" + std::to_string(RedisPort())).c_str(), 1);
  ChildProcess fromEnvironment;
  bool started = fromEnvironment.Start(AIMWELL_SERVER_BINARY, {"--port", "0"}, error, dir + "/env.log");
  // The child got its copy of the environment at its start. The variable goes before the ASSERT,
  // which may leave the test, so that servers started later do not inherit it.
  unsetenv("REDIS_URL");
  ASSERT_TRUE(started) << error;
  std::optional<std::string> line = fromEnvironment.ReadLineContaining("listening on", 30s);
  fromEnvironment.StopWith(SIGTERM);
  // Clearing the password needs the password itself. It is done before the next ASSERT, so a
  // failure there does not leave Redis locked.
  Redis({"CONFIG", "SET", "requirepass", ""}, "s3cret-word");
  ASSERT_TRUE(line) << ReadFile(dir + "/env.log");
  EXPECT_NE(line->find("(redis 127.0.0.1:"), std::string::npos) << *line;
  EXPECT_EQ(line->find("s3cret"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Backends, OperationsTest, ::testing::Values(Backend::Sqlite, Backend::Redis), BackendName);

}  // namespace

}  // namespace aimwell::server::test
