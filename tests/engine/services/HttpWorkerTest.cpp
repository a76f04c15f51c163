// The HTTP worker against a real httplib server on loopback: answers come back on
// the main thread in order, faults become transport errors, the frame loop never
// waits for the network.

#include <httplib.h>

#include <any>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "engine/services/HttpWorker.h"
#include "support/EngineFixture.h"

namespace {

using engine::HttpRequest;
using engine::HttpResponse;
using engine::HttpWorker;
using engine::HttpWorkerOptions;
using engine::Task;

// Each instance has its own port and thread. Handlers run on the server's threads, not on the
// test's. Declare it before the worker, so that the worker is destroyed first and the server
// outlives its requests.
class LoopbackServer {
 public:
  LoopbackServer() {
    // Binding happens before the thread starts, so `port` is known to url() without any waiting or
    // locking.
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LoopbackServer() {
    // Handlers that wait for `release` have to be let go before the join, or the listening thread
    // would not finish and the destructor would hang.
    release = true;
    server.stop();
    thread.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port); }

  httplib::Server server;
  int port = 0;
  std::thread thread;
  std::atomic<bool> release{false};
};

class HttpWorkerTest : public testsupport::EngineTest {
 protected:
  // Steps frames until the task completes; returns how many it took.
  int StepUntil(const Task<HttpResponse>& task, int maxFrames = 2000) {
    // With a 2 ms sleep per frame, 2000 frames give at least 4 seconds. At the limit the loop just
    // ends, so callers have to check IsCompleted before they read the result.
    int frames = 0;
    while (!task.IsCompleted() && frames < maxFrames) {
      host.Step();
      ++frames;
      // Frames alone take almost no time, so without this pause the limit could be used up before
      // the network had a chance to answer.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return frames;
  }
  HttpWorkerOptions Options(const std::string& url) {
    HttpWorkerOptions o;
    o.baseUrl = url;
    // Both limits are far below the 4 seconds StepUntil waits by default, so a timeout is reported
    // before the frames run out.
    o.connectTimeout = std::chrono::milliseconds(500);
    o.readTimeout = std::chrono::milliseconds(300);
    return o;
  }
};

TEST_F(HttpWorkerTest, AnswersArriveOnTheMainThreadInOrderWithTokenAndBody) {
  LoopbackServer s;
  // The handler writes these on a server thread. The test reads them only after the answer has
  // come back, so the two do not overlap.
  std::string seenAuth, seenBody;
  s.server.Post("/echo", [&](const httplib::Request& req, httplib::Response& res) {
    seenAuth = req.get_header_value("Authorization");
    seenBody = req.body;
    res.set_content(req.body, "application/json");
  });
  s.server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
    // An error status is still an answer: the task completes with a response that did not succeed,
    // not with a transport error.
    res.status = 404;
    res.set_content(R"({"error":"no entry for this player"})", "application/json");
  });
  HttpWorker worker(Options(s.url()));
  std::vector<int> order;
  const std::thread::id mainThread = std::this_thread::get_id();
  Task<HttpResponse> first = worker.Send({"POST", "/echo", R"({"a":1})", "tok"});
  Task<HttpResponse> second = worker.Send({"GET", "/missing", "", ""});
  // Both callbacks are attached before the first frame is stepped, and `order` is touched only
  // from the main thread.
  first.Then([&](const HttpResponse&) { order.push_back(1); });
  second.Then([&](const HttpResponse& r) {
    order.push_back(2);
    EXPECT_EQ(std::this_thread::get_id(), mainThread);
    // The text joins the status with the "error" field of the JSON body.
    EXPECT_EQ(r.Describe(), "HTTP 404: no entry for this player");
  });
  // Waiting for the second is enough, since answers come in the order of sending: the first has to
  // be complete by then.
  StepUntil(second);
  ASSERT_TRUE(first.IsCompleted());
  EXPECT_EQ(first.result().status, 200);
  EXPECT_EQ(first.result().body, R"({"a":1})");
  EXPECT_EQ(seenAuth, "Bearer tok");
  EXPECT_EQ(seenBody, R"({"a":1})");
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_FALSE(second.result().Succeeded());
}

TEST_F(HttpWorkerTest, NoServerIsATransportError) {
  int port = 0;
  {
    LoopbackServer gone;  // a port that was free a moment ago and is closed now
    port = gone.port;
  }
  HttpWorker worker(Options("http://127.0.0.1:" + std::to_string(port)));
  Task<HttpResponse> task = worker.Send({"GET", "/healthz", "", ""});
  StepUntil(task);
  ASSERT_TRUE(task.IsCompleted());
  // Answered() separates "no reply at all" from a reply with an error status, such as the 404 in
  // the test above.
  EXPECT_FALSE(task.result().Answered());
  EXPECT_EQ(task.result().Describe(), "cannot connect to the server");
}

TEST_F(HttpWorkerTest, ASlowServerTimesOutWhileFramesGoOn) {
  LoopbackServer s;
  // The handler holds its answer back until `release`, so the 300 ms read timeout is what ends the
  // request.
  s.server.Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
    while (!s.release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    res.set_content("{}", "application/json");
  });
  HttpWorker worker(Options(s.url()));
  Task<HttpResponse> task = worker.Send({"GET", "/slow", "", ""});
  long long before = engine::Time::frameCount();
  int frames = StepUntil(task);
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_GT(frames, 1);  // frames ran while the request waited
  // Each step has to count as exactly one frame, also while the worker is blocked on the network.
  EXPECT_EQ(engine::Time::frameCount() - before, frames);
  EXPECT_FALSE(task.result().Answered());
  EXPECT_NE(task.result().transportError.find("could not be read"), std::string::npos);
  s.release = true;
}

TEST_F(HttpWorkerTest, StoppingCompletesEveryWaitingRequest) {
  LoopbackServer s;
  s.server.Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
    while (!s.release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    res.set_content("{}", "application/json");
  });
  // The tasks are declared outside the block because they are read after the worker has been
  // destroyed.
  std::vector<Task<HttpResponse>> tasks;
  {
    HttpWorkerOptions o = Options(s.url());
    // Five seconds keep the read timeout from ending the held request before the worker is
    // stopped.
    o.readTimeout = std::chrono::milliseconds(5000);
    o.maxQueued = 3;
    HttpWorker worker(o);
    for (int i = 0; i < 5; ++i) tasks.push_back(worker.Send({"GET", "/slow", "", ""}));
    host.Step();
    // Letting the handler go before the block ends allows the request in flight to be answered
    // while the worker shuts down.
    s.release = true;
  }
  // The worker is gone here, yet after this frame no task may be left waiting, or its owner would
  // wait forever.
  host.Step();
  for (const auto& t : tasks) ASSERT_TRUE(t.IsCompleted());
  // One in flight (answered or cut), three queued and stopped, one refused.
  int stopped = 0, refused = 0;
  for (const auto& t : tasks) {
    if (t.result().transportError == "stopped") ++stopped;
    if (t.result().transportError == "too many requests waiting") ++refused;
  }
  // The counts depend on when the worker takes the first request. Taken at once: one in flight,
  // three queued, the fifth refused. Taken only after all sends: three queued and two refused,
  // then one goes in flight and two are stopped. So the checks are lower bounds.
  EXPECT_GE(stopped, 2);
  EXPECT_GE(refused, 1);
}

// Answers no server should give: each ends the request with a clear transport
// error while frames go on, and nothing of them is kept beyond the bound.
TEST_F(HttpWorkerTest, OversizedEndlessAndTricklingAnswersAreCutOff) {
  // `answer` gets the server as well, so that it can watch `release` and stop sending. `bodySize`
  // is read only for a case without an error.
  struct Case {
    const char* name;
    std::function<void(httplib::Response&, LoopbackServer&)> answer;
    const char* error;  // in the transport error; nullptr: accepted
    std::size_t bodySize = 0;
  };
  // httplib calls the provider again and again until it returns false, here on `release` or when
  // the write fails. No length is declared, so the worker can notice the excess only by counting
  // what arrives.
  const auto endless = [](httplib::Response& res, LoopbackServer& s) {
    res.set_chunked_content_provider("application/json", [&s](std::size_t, httplib::DataSink& sink) {
      const std::string chunk(16 * 1024, ' ');
      return !s.release && sink.write(chunk.data(), chunk.size());
    });
  };
  const Case cases[] = {
      {"JustUnderTheBound",
       [](httplib::Response& res, LoopbackServer&) {
         // Exactly 64 KiB, 65536 bytes, is still accepted. The case with one byte more marks the
         // other side of the bound.
         res.set_content(std::string(64 * 1024, ' '), "application/json");
       },
       nullptr, 64 * 1024},
      {"DeclaredTooLarge",
       [](httplib::Response& res, LoopbackServer& s) {
         // The header announces 300 * 2^20 = 314572800 bytes, while the body comes in pieces of 16
         // KiB.
         res.set_content_provider(300u << 20, "application/json",
                                  [&s](std::size_t, std::size_t, httplib::DataSink& sink) {
                                    const std::string chunk(16 * 1024, ' ');
                                    return !s.release && sink.write(chunk.data(), chunk.size());
                                  });
       },
       "too large"},
      {"OneByteOver",
       [](httplib::Response& res, LoopbackServer&) {
         res.set_content(std::string(64 * 1024 + 1, ' '), "application/json");
       },
       "too large"},
      {"EndlessChunks", endless, "too large"},
      {"OneByteAtATime",
       [](httplib::Response& res, LoopbackServer& s) {
         res.set_chunked_content_provider("application/json", [&s](std::size_t, httplib::DataSink& sink) {
           // A byte every 50 ms makes about 16 bytes in 800 ms: far too few for the size bound,
           // and each one arrives well within the 5 second read timeout.
           std::this_thread::sleep_for(std::chrono::milliseconds(50));  // within the read timeout
           return !s.release && sink.write(" ", 1);
         });
       },
       "did not answer within 800 ms"},
      {"AnswersAfterTheDeadline",
       [](httplib::Response& res, LoopbackServer& s) {
         // The wait lasts up to 300 * 10 ms = 3 seconds, past the 800 ms deadline but short of the
         // read timeout, so the deadline has to end it. `release` cuts the wait short.
         for (int i = 0; i < 300 && !s.release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
         res.set_content("{}", "application/json");
       },
       "did not answer within 800 ms"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackServer s;
    // The handler refers to `c` and `s`, which both live until the end of this round. The server's
    // destructor joins its thread before they go.
    s.server.Get("/answer", [&](const httplib::Request&, httplib::Response& res) { c.answer(res, s); });
    s.server.Get("/next",
                 [](const httplib::Request&, httplib::Response& res) { res.set_content("{}", "application/json"); });
    HttpWorkerOptions o = Options(s.url());
    o.readTimeout = std::chrono::milliseconds(5000);  // only the deadline can end a trickle
    o.deadline = std::chrono::milliseconds(800);
    HttpWorker worker(o);
    Task<HttpResponse> task = worker.Send({"GET", "/answer", "", ""});
    // 5000 frames of at least 2 ms give 10 seconds or more, above both the deadline and the read
    // timeout.
    const int frames = StepUntil(task, 5000);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_GT(frames, 1);  // the frames went on meanwhile
    if (c.error) {
      EXPECT_FALSE(task.result().Answered());
      EXPECT_NE(task.result().transportError.find(c.error), std::string::npos) << task.result().transportError;
      // What had arrived before the cut is dropped, so a caller never gets half an answer.
      EXPECT_TRUE(task.result().body.empty());
    } else {
      EXPECT_EQ(task.result().status, 200) << task.result().Describe();
      EXPECT_EQ(task.result().body.size(), c.bodySize);
    }
    // The worker is free for the next request at once.
    s.release = true;
    // The same worker is used again, so the aborted answer must neither block it nor leak into
    // this response.
    Task<HttpResponse> next = worker.Send({"GET", "/next", "", ""});
    StepUntil(next);
    ASSERT_TRUE(next.IsCompleted());
    EXPECT_EQ(next.result().status, 200) << next.result().Describe();
  }
}

TEST_F(HttpWorkerTest, AnAnswerIsDecodedOnTheWorkerThread) {
  LoopbackServer s;
  s.server.Get("/data", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"rank":3})", "application/json");
  });
  HttpWorker worker(Options(s.url()));
  // The decoder runs on another thread and may be copied with the request, so it shares this id by
  // pointer. The id starts as the default one, which stands for no thread.
  auto decodedOn = std::make_shared<std::thread::id>();
  HttpRequest request{"GET", "/data", "", ""};
  request.decode = [decodedOn](const std::string& body) {
    *decodedOn = std::this_thread::get_id();
    // The decoded value is the length of the body, 10 for {"rank":3}, which the last check
    // compares.
    return std::any(body.size());
  };
  Task<HttpResponse> task = worker.Send(std::move(request));
  StepUntil(task);
  ASSERT_TRUE(task.IsCompleted());
  HttpResponse response = task.result();
  EXPECT_NE(*decodedOn, std::this_thread::get_id());
  // The check above would also pass if the decoder had never run, since the default id differs
  // from every running thread. This one rules that out.
  EXPECT_EQ(*decodedOn == std::thread::id(), false);
  // The function passed here returns 0, so a result of 10 shows that the value decoded on the
  // worker was taken.
  EXPECT_EQ(engine::TakeDecoded<std::size_t>(response, [](const std::string&) { return std::size_t{0}; }), 10u);
}

TEST(ServerUrl, OptionBeatsEnvironmentAndTrailingSlashGoes) {
  ::setenv("AIMWELL_SERVER", "http://env:1/", 1);
  EXPECT_EQ(engine::ResolveServerUrl("http://opt:2/"), "http://opt:2");
  // An empty option counts as not given, so the environment decides. With neither, the result is
  // an empty string.
  EXPECT_EQ(engine::ResolveServerUrl(""), "http://env:1");
  ::unsetenv("AIMWELL_SERVER");
  EXPECT_EQ(engine::ResolveServerUrl(""), "");
}

TEST(ServerUrl, BadAddressesAreExplained) {
  // The written form has scheme and host in lower case and the port without leading zeros, so
  // 00080 becomes 80. Ports run from 1 to 65535, and an IPv6 address keeps its brackets. A path, a
  // query, a user name or a zone in the address is refused.
  struct Case {
    const char* url;
    const char* written;  // the address in its written form; nullptr: refused
  } cases[] = {{"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
               {"https://aimwell.example", "https://aimwell.example"},
               {"HTTP://Aimwell.Example:8080", "http://aimwell.example:8080"},
               {"http://[::1]:8080", "http://[::1]:8080"},
               {"http://[::1]", "http://[::1]"},
               {"http://[fe80::1%25eth0]:80", nullptr},
               {"http://h:65535", "http://h:65535"},
               {"http://h:00080", "http://h:80"},
               {"127.0.0.1:8080", nullptr},
               {"ftp://x", nullptr},
               {"http://", nullptr},
               {"http://h:0", nullptr},
               {"http://h:99999", nullptr},
               {"http://h:", nullptr},
               {"http://h:80/v1", nullptr},
               {"http://h:x", nullptr},
               {"http://h?x=1", nullptr},
               {"http://user@h", nullptr},
               {"http://h h", nullptr},
               {"http://[::1]:abc", nullptr},
               {"http://[::1]:99999", nullptr},
               {"http://[::1]x", nullptr},
               {"http://[::1", nullptr},
               {"http://[]:9", nullptr},
               {"http://[h]:9", nullptr},
               {"http://]:9", nullptr},
               {"http://:9", nullptr}};
  for (const Case& c : cases) {
    engine::Result<engine::ServerUrl> parsed = engine::ParseServerUrl(c.url);
    EXPECT_EQ(parsed.ok(), c.written != nullptr) << c.url;
    // CheckServerUrl returns an empty text for a good address, and has to agree with
    // ParseServerUrl on each case.
    EXPECT_EQ(engine::CheckServerUrl(c.url).empty(), c.written != nullptr) << c.url;
    if (parsed.ok() && c.written) {
      EXPECT_EQ(parsed->Text(), c.written) << c.url;
    } else if (!parsed.ok()) {
      // A refusal has to carry a reason that can be shown.
      EXPECT_FALSE(parsed.error().empty()) << c.url;
    }
  }
  // What the game is given is used in its written form.
  EXPECT_EQ(engine::ResolveServerUrl("HTTPS://Example.org:443/"), "https://example.org:443");
}

}  // namespace
