// The HTTP layer as an attacker meets it: every limit is enforced while the request is read,
// before routing and before any token is looked at, on the real server over loopback.
#include <sys/wait.h>

#include <thread>

#include "RawClient.h"
#include "ServiceFixture.h"

namespace aimwell::server::test {

namespace {

using namespace std::chrono_literals;

// Adds raw connections to the service fixture, since a regular HTTP client would not send the
// malformed, endless or unfinished requests needed here.
class HttpLimitsTest : public ServiceTest {
 protected:
  std::unique_ptr<RawClient> Connect() {
    // Uses the port at the time of the call, so a test that starts its own server must do that
    // before connecting. A failed connection is recorded as a test failure, but the client is
    // still returned.
    auto client = std::make_unique<RawClient>(port);
    EXPECT_TRUE(client->Connected());
    return client;
  }
  // A fresh client is answered (the server is not stalled by what the test does beside it).
  void ExpectHealthy() {
    auto result = Client().Get("/healthz");
    // A fatal assertion leaves only this helper. The calling test goes on with the failure
    // recorded.
    ASSERT_TRUE(result) << "/healthz did not answer";
    EXPECT_EQ(result->status, 200);
  }
};

std::string Repeat(std::string_view piece, std::size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// One request (or several pipelined), one answer: the status, and whether the server closes.
TEST_P(HttpLimitsTest, MalformedAndOversizedRequestsAreRefusedAsTheyAreRead) {
  // Has no Authorization header and no blank line at its end: each case adds its own headers and
  // ends the block. Since no token is sent, an answer of 413 or 415 instead of 401 shows that the
  // limits come before the token check.
  const std::string put = "PUT /v1/leaderboards/GlobalRank/me HTTP/1.1\r\nHost: x\r\n";
  struct Case {
    const char* what;
    std::string request;
    int status;
    bool closes;
    // The expected Allow header, filled in for the 405 cases. For the others the answer must not
    // carry one.
    std::string allow = "";
  };
  // The sizes sit just past a limit: 0x5000 is 20480 bytes in one chunk, 17 chunks of 0x400 make
  // 17408, and 16385 is one byte over 16 KiB. The five X-Part lines are each below the 8 KiB line
  // limit but together exceed 16 KiB. Content-Length beside chunked is tried in both orders, and a
  // repeated length is refused even when both values agree.
  const std::vector<Case> cases{
      {"chunked body of 20 KiB",
       put + "Transfer-Encoding: chunked\r\n\r\n5000\r\n" + std::string(0x5000, 'x') + "\r\n0\r\n\r\n", 413, true},
      {"many small chunks above 16 KiB",
       put + "Transfer-Encoding: chunked\r\n\r\n" + Repeat("400\r\n" + std::string(0x400, 'y') + "\r\n", 17) +
           "0\r\n\r\n",
       413, true},
      {"Content-Length above 16 KiB, no body sent", put + "Content-Length: 16385\r\n\r\n", 413, true},
      {"br body, unknown path", "POST /nothing HTTP/1.1\r\nContent-Encoding: br\r\nContent-Length: 4\r\n\r\nabcd", 415,
       true},
      {"gzip body", put + "Content-Encoding: gzip\r\nContent-Length: 4\r\n\r\nabcd", 415, true},
      {"request line above 8 KiB", "GET /" + std::string(9000, 'a') + " HTTP/1.1\r\n\r\n", 414, true},
      {"header line above 8 KiB", "GET /healthz HTTP/1.1\r\nX-Long: " + std::string(9000, 'h') + "\r\n\r\n", 431, true},
      {"header block above 16 KiB",
       "GET /healthz HTTP/1.1\r\n" + Repeat("X-Part: " + std::string(4000, 'p') + "\r\n", 5) + "\r\n", 431, true},
      {"101 headers", "GET /healthz HTTP/1.1\r\n" + Repeat("X-A: b\r\n", 101) + "\r\n", 431, true},
      {"two different Content-Lengths", put + "Content-Length: 2\r\nContent-Length: 14\r\n\r\n{}", 400, true},
      {"the same Content-Length twice", put + "Content-Length: 2\r\nContent-Length: 2\r\n\r\n{}", 400, true},
      {"a list as Content-Length", put + "Content-Length: 2, 2\r\n\r\n{}", 400, true},
      {"Content-Length and chunked", put + "Content-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 400,
       true},
      {"chunked and Content-Length", put + "Transfer-Encoding: chunked\r\nContent-Length: 3\r\n\r\n0\r\n\r\n", 400,
       true},
      {"gzip transfer coding", put + "Transfer-Encoding: gzip, chunked\r\n\r\n0\r\n\r\n", 501, true},
      {"unknown transfer coding", put + "Transfer-Encoding: x-custom\r\n\r\n", 501, true},
      {"not HTTP", "HELLO\r\n\r\n", 400, true},
      {"HTTP/2 preface", "PRI * HTTP/2.0\r\n\r\nSM\r\n\r\n", 505, true},
      {"HTTP/1.2", "GET /healthz HTTP/1.2\r\n\r\n", 505, true},
      {"bad escape in the path", "GET /v1/leaderboards/%zz HTTP/1.1\r\n\r\n", 400, false},
      {"DELETE of an entry", "DELETE /v1/leaderboards/GlobalRank/me HTTP/1.1\r\n\r\n", 405, false, "GET, HEAD, PUT"},
      {"POST to the health check", "POST /healthz HTTP/1.1\r\nContent-Length: 0\r\n\r\n", 405, false, "GET, HEAD"},
      {"GET of sign-up", "GET /v1/players HTTP/1.1\r\n\r\n", 405, false, "POST"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto client = Connect();
    // The callback hands over the request once and then an empty string, which means there is
    // nothing more to send. The flag lives in the lambda, so each case starts afresh.
    client->SendUntilAnswered([&, sent = false]() mutable {
      if (sent) return std::string();
      sent = true;
      return c.request;
    });
    std::optional<RawAnswer> answer = client->Read();
    ASSERT_TRUE(answer) << "no answer";
    EXPECT_EQ(answer->status, c.status) << answer->body;
    EXPECT_NE(answer->body.find("\"error\""), std::string::npos) << answer->body;
    EXPECT_EQ(answer->Header("allow"), c.allow);
    if (c.closes) {
      // After these refusals the server must both announce the close and carry it out.
      EXPECT_EQ(answer->Header("connection"), "close");
      EXPECT_TRUE(client->ClosedWithin(5s));
    } else {
      // The connection stays usable.
      ASSERT_TRUE(client->Send("GET /healthz HTTP/1.1\r\n\r\n"));
      std::optional<RawAnswer> next = client->Read();
      ASSERT_TRUE(next);
      EXPECT_EQ(next->status, 200);
    }
  }
  // Nothing of the refused uploads reached a board.
  EXPECT_EQ(Body(Client().Get("/v1/leaderboards/GlobalRank"))["players"], 0);
}

TEST_P(HttpLimitsTest, EndlessInputIsCutOffAtTheLimitAndMemoryStaysFlat) {
  // Taken before the first case, so the check at the end covers the growth over all of them
  // together.
  int64_t before = ServerRssKiB();
  struct Case {
    const char* what;
    std::string start;
    std::string repeat;  // sent again and again (up to 100 MiB) until the server answers
    int status;
  };
  // Each repeated piece is 64 KiB: 0x10000 bytes of chunk data, 65536 letters, or 8192 header
  // lines of 8 bytes.
  const std::vector<Case> cases{
      {"chunked PUT of 100 MiB", "PUT /v1/leaderboards/GlobalRank/me HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n",
       "10000\r\n" + std::string(0x10000, 'z') + "\r\n", 413},
      {"a request line without a line break", "GET /", std::string(65536, 'a'), 414},
      {"a header line without a line break", "GET /healthz HTTP/1.1\r\nX-Endless: ", std::string(65536, 'b'), 431},
      {"a million headers", "GET /healthz HTTP/1.1\r\n", Repeat("X-H: v\r\n", 8192), 431},
  };
  // 100 MiB, or 1600 pieces of 64 KiB. It only ends the loop if the server does not answer: a
  // passing case stops below 8 MiB, which leaves room for data already on its way in socket
  // buffers.
  constexpr std::size_t MAX_SENT = 100u << 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto client = Connect();
    std::size_t total = 0;
    bool first = true;
    // Sends the start of the request once, then the same piece until an answer arrives or the cap
    // is reached. total leaves out the start and, for the chunked case, counts the chunk framing.
    std::size_t sent = client->SendUntilAnswered([&] {
      if (first) {
        first = false;
        return c.start;
      }
      if (total >= MAX_SENT) return std::string();
      total += c.repeat.size();
      return c.repeat;
    });
    std::optional<RawAnswer> answer = client->Read();
    ASSERT_TRUE(answer) << "no answer after " << sent << " bytes";
    EXPECT_EQ(answer->status, c.status);
    // Refused at the limit, not after reading everything.
    EXPECT_LT(sent, std::size_t{8} << 20);
    EXPECT_TRUE(client->ClosedWithin(5s));
    ExpectHealthy();
  }
  // The server holds no more than a little above what it held at the start.
  EXPECT_LT(ServerRssKiB() - before, 32 * 1024) << "RSS before " << before << " KiB";
}

TEST_P(HttpLimitsTest, APostWithoutALengthHasNoBodyAndWhatFollowsIsTheNextRequest) {
  auto client = Connect();
  // Without Content-Length or chunked, a request has no body: the server answers at once
  // (401: no token) and reads the rest as the next request, which is no request at all.
  ASSERT_TRUE(client->Send("POST /v1/events HTTP/1.1\r\nHost: x\r\n\r\n" + std::string(100000, 'x')));
  std::optional<RawAnswer> first = client->Read();
  ASSERT_TRUE(first);
  // The token is checked even though there is no body, so the answer does not wait for the bytes
  // behind the headers.
  EXPECT_EQ(first->status, 401);
  std::optional<RawAnswer> second = client->Read();
  ASSERT_TRUE(second);
  // The exact status is left open: 100000 letters without a line break are no valid request line
  // and are also longer than one may be.
  EXPECT_GE(second->status, 400);
  EXPECT_TRUE(client->ClosedWithin(5s));
}

TEST_P(HttpLimitsTest, PipelinedRequestsAreAnsweredInOrderAndRangeIsIgnored) {
  Player a = NewPlayer();
  std::string auth = "Authorization: Bearer " + a.token + "\r\n";
  std::string upload = R"({"score": 321})";
  auto client = Connect();
  // Five requests go out in one send, so the server has to find each boundary itself from the
  // blank lines and the Content-Length of the upload.
  ASSERT_TRUE(
      client->Send("GET /healthz HTTP/1.1\r\n\r\n"
                   "PUT /v1/leaderboards/GlobalRank/me HTTP/1.1\r\n" +
                   auth + "Content-Length: " + std::to_string(upload.size()) + "\r\n\r\n" + upload +
                   "GET /v1/leaderboards/GlobalRank/me HTTP/1.1\r\n" + auth +
                   "\r\n"
                   "HEAD /healthz HTTP/1.1\r\n\r\n"
                   "GET /metrics HTTP/1.1\r\nRange: bytes=" +
                   Repeat("0-,", 2700) + "0-\r\n\r\n"));
  std::optional<RawAnswer> health = client->Read();
  ASSERT_TRUE(health);
  EXPECT_EQ(health->body, R"({"status":"ok"})");
  std::optional<RawAnswer> put = client->Read();
  ASSERT_TRUE(put);
  EXPECT_EQ(put->status, 200);
  std::optional<RawAnswer> get = client->Read();
  ASSERT_TRUE(get);
  // The score uploaded one request earlier is already visible, so the upload was finished before
  // this request was handled.
  EXPECT_EQ(nlohmann::json::parse(get->body)["score"], 321);
  // A HEAD answer names a length but has no body. The second argument is set for such answers, so
  // that the bytes of the next answer are not taken for a body.
  std::optional<RawAnswer> head = client->Read(10s, true);
  ASSERT_TRUE(head);
  EXPECT_EQ(head->status, 200);
  // The length of {"status":"ok"}, the same as for the GET above.
  EXPECT_EQ(head->Header("content-length"), "15");
  std::optional<RawAnswer> metrics = client->Read();
  ASSERT_TRUE(metrics);
  EXPECT_EQ(metrics->status, 200);
  EXPECT_EQ(metrics->Header("content-range"), "");
  EXPECT_EQ(metrics->body.find("multipart"), std::string::npos);
  // The Range header asks for the whole page 2701 times, yet at about 8100 bytes it still fits the
  // 8 KiB line limit. Honouring it would give a multipart answer of thousands of copies, far above
  // this bound.
  EXPECT_LT(metrics->body.size(), 64u * 1024);
}

TEST_P(HttpLimitsTest, AnExpectedContinueIsGrantedBeforeTheBodyIsSent) {
  auto client = Connect();
  // Only the headers go out. The two promised bytes are held back until the interim answer has
  // been read.
  ASSERT_TRUE(client->Send("POST /v1/players HTTP/1.1\r\nContent-Length: 2\r\nExpect: 100-continue\r\n\r\n"));
  // An interim answer has no body either, hence the same argument as for HEAD.
  std::optional<RawAnswer> interim = client->Read(10s, true);
  ASSERT_TRUE(interim);
  EXPECT_EQ(interim->status, 100);
  ASSERT_TRUE(client->Send("{}"));
  std::optional<RawAnswer> answer = client->Read();
  ASSERT_TRUE(answer);
  // The final answer comes on the same connection, after the body sent in the meantime.
  EXPECT_EQ(answer->status, 200);
}

TEST_P(HttpLimitsTest, SlowRequestsEndAtTheDeadlineWhileOthersAreAnswered) {
  // Short times keep the test quick. The first limits how long a request may take to arrive, the
  // second how long a connection may sit between requests.
  StartServer({"--request-timeout", "2", "--idle-timeout", "1"});
  struct Case {
    const char* what;
    std::string start;
    std::string drip;  // one byte of it a second
  };
  // Neither request can complete in time: the first lacks the blank line that ends its headers,
  // and the second promises 100 bytes of which only a few are sent before the deadline.
  const std::vector<Case> cases{
      {"slow headers", "GET /healthz HTTP/1.1\r\n", "X-Slow: aaaaaaaaaaaaaaaaaaaaaaaa"},
      {"slow body", "POST /v1/events HTTP/1.1\r\nContent-Length: 100\r\n\r\n", std::string(100, 'b')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::unique_ptr<RawClient>> slow;
    for (int i = 0; i < 20; ++i) {
      slow.push_back(Connect());
      ASSERT_TRUE(slow.back()->Send(c.start));
    }
    auto started = std::chrono::steady_clock::now();
    bool cut = false;
    for (std::size_t i = 0; i < c.drip.size() && !cut; ++i) {
      // Send stands before the || so that every connection gets its byte, even after one of them
      // has already failed.
      for (auto& client : slow) cut = !client->Send(c.drip.substr(i, 1)) || cut;
      // Asked in each round while twenty slow requests are open, so they must not hold up other
      // clients.
      ExpectHealthy();
      std::this_thread::sleep_for(500ms);
      // Ends the dripping after 4 s, twice the deadline, even if no send has failed: a send can
      // still succeed when the other side has already closed.
      cut = cut || std::chrono::steady_clock::now() - started > 4s;
    }
    // The deadline (2 s from the first byte) has closed every slow connection.
    for (auto& client : slow) EXPECT_TRUE(client->ClosedWithin(5s));
  }
  // An idle keep-alive connection is closed after the idle timeout.
  auto idle = Connect();
  ASSERT_TRUE(idle->Send("GET /healthz HTTP/1.1\r\n\r\n"));
  // Once this answer is read no request is pending, so only the idle timeout can close the
  // connection.
  ASSERT_TRUE(idle->Read());
  EXPECT_TRUE(idle->ClosedWithin(5s));
}

TEST_P(HttpLimitsTest, OpenConnectionsAreLimitedPerAddressAndIdleOnesCostNoThread) {
  // With 2 threads, a server that tied a thread to each connection would have none left for the
  // health check. The limit of 600 leaves room for the 500 idle connections and that check.
  StartServer({"--max-connections-per-address", "600", "--threads", "2"});
  // 500 idle connections, and a fresh client is still answered at once.
  std::vector<std::unique_ptr<RawClient>> idle;
  for (int i = 0; i < 500; ++i) idle.push_back(Connect());
  ExpectHealthy();
  std::this_thread::sleep_for(200ms);  // the health check's own connection is closed
  // Brings the open connections to exactly 600, so the next one is the first past the limit.
  for (int i = 0; i < 100; ++i) idle.push_back(Connect());
  // Past the limit: 503 with Retry-After, and the connection closed.
  auto refused = Connect();
  // Nothing has been sent on this connection: the refusal comes on connecting, without waiting for
  // a request.
  std::optional<RawAnswer> answer = refused->Read();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 503);
  EXPECT_EQ(answer->Header("retry-after"), "1");
  EXPECT_TRUE(refused->ClosedWithin(5s));
  // Room again once some close.
  idle.resize(550);
  // Gives the server time to notice the 50 closed connections before a new one is opened.
  std::this_thread::sleep_for(200ms);
  ExpectHealthy();
}

TEST_P(HttpLimitsTest, SigtermWithSlowClientsOpenExitsZeroWithinTheDrainTime) {
  // The drain time is set well below the request deadline, so it is what has to end the unfinished
  // requests.
  StartServer({"--drain-seconds", "2"});
  std::vector<std::unique_ptr<RawClient>> open;
  for (int i = 0; i < 20; ++i) {
    open.push_back(Connect());
    // Half of the clients stop in the middle of a header line, the other half stay connected
    // without sending anything, so the stop has to deal with both.
    if (i % 2 == 0) {
      ASSERT_TRUE(open.back()->Send("GET /healthz HTTP/1.1\r\nX-Slow: "));  // never finished
    }
  }
  ExpectHealthy();
  auto started = std::chrono::steady_clock::now();
  int status = TerminateServer();
  auto took = std::chrono::steady_clock::now() - started;
  // A server killed by a signal would not count as exited, so this together with the exit code
  // shows an orderly end.
  EXPECT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // Two seconds of draining and the exit; well short of the ten the request deadline gives.
  EXPECT_LT(took, 8s);
}

// The HTTP limits are checked on both backends too, although most of these requests are refused
// before the store is needed.
INSTANTIATE_TEST_SUITE_P(Backends, HttpLimitsTest, ::testing::Values(Backend::Sqlite, Backend::Redis), BackendName);

}  // namespace

}  // namespace aimwell::server::test
