// The web build's files served by the real server (--web DIR): content types, gzip,
// ETags, the isolation headers, and no way out of the folder.
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>

#include "RawClient.h"
#include "ServiceFixture.h"

namespace aimwell::server::test {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Unpacks a whole gzip stream, 64 KiB of output at a time. The 16 added to the window bits makes
// zlib expect a gzip header and trailer, not its own format. Corrupt or cut-off data ends the loop
// with another code than Z_STREAM_END and gives an empty string, so it cannot pass for a match
// with a non-empty file.
std::string Gunzip(const std::string& data) {
  z_stream stream{};
  if (inflateInit2(&stream, 15 + 16) != Z_OK) return {};
  std::string out;
  char chunk[65536];
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  int result = Z_OK;
  while (result == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(chunk);
    stream.avail_out = sizeof chunk;
    result = inflate(&stream, Z_NO_FLUSH);
    // avail_out is what inflate left unused: with 65000 of the 65536 bytes free, 536 are appended.
    out.append(chunk, sizeof chunk - stream.avail_out);
  }
  inflateEnd(&stream);
  return result == Z_STREAM_END ? out : std::string();
}

void Write(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

class StaticFilesTest : public ServiceTest {
 protected:
  // The base SetUp has made the directory and started a server without --web; once the files are
  // there, StartServer replaces that server with one that serves them.
  void SetUp() override {
    ServiceTest::SetUp();
    if (HasFatalFailure()) return;
    web = fs::path(dir) / "web";
    fs::create_directories(web / "sub");
    html = "<!doctype html><title>Aimwell</title>" + std::string(400, ' ');
    script.clear();
    // These 2000 near-identical lines let gzip shrink the script far below the quarter that the
    // gzip test demands.
    for (int i = 0; i < 2000; ++i)
      script += "function f" + std::to_string(i) + "() { return " + std::to_string(i) + "; }\n";
    Write(web / "aimwell.html", html);
    Write(web / "aimwell.js", script);
    // The explicit length keeps the bytes after the leading NUL; without it the string would end
    // there and be empty.
    Write(web / "aimwell.wasm", std::string("\0asm\1\0\0\0", 8) + std::string(1000, '\0'));
    Write(web / "icon.png", "\x89PNG not really");
    Write(web / "sub" / "style.css", "body { color: red; }");
    Write(web / ".hidden.json", "{}");
    Write(web / "notes.txt", "not a web build file");
    Write(fs::path(dir) / "outside.json", "{\"secret\": true}");
    // One link leads out of the folder and one stays within it: the tests expect the first to be
    // refused and the second served.
    fs::create_symlink(fs::path(dir) / "outside.json", web / "link.json");
    fs::create_symlink(web / "sub" / "style.css", web / "inside.css");
    StartServer({"--web", web.string()});
  }

  // GET of a raw target (sent as it is, no client normalising it).
  std::optional<RawAnswer> Get(const std::string& target, const std::string& headers = "",
                               const std::string& method = "GET") {
    RawClient client(port);
    // Each header passed in must end with its own CRLF, since only the blank line that ends the
    // request is added here.
    if (!client.Send(method + " " + target + " HTTP/1.1\r\nHost: x\r\n" + headers + "\r\n")) return std::nullopt;
    return client.Read(10s, method == "HEAD");
  }

  fs::path web;
  std::string html;
  std::string script;
};

TEST_P(StaticFilesTest, TheGameIsServedWithItsTypesAndTheIsolationHeaders) {
  struct Case {
    std::string target;
    std::string type;
    std::string body;
  };
  // An empty body in a row leaves the content unchecked, as for the wasm file. The last row shows
  // that a query is not part of the file name.
  for (const Case& c : std::vector<Case>{{"/", "text/html; charset=utf-8", html},
                                         {"/aimwell.html", "text/html; charset=utf-8", html},
                                         {"/aimwell.js", "text/javascript; charset=utf-8", script},
                                         {"/aimwell.wasm", "application/wasm", ""},
                                         {"/icon.png", "image/png", "\x89PNG not really"},
                                         {"/sub/style.css", "text/css; charset=utf-8", "body { color: red; }"},
                                         {"/inside.css", "text/css; charset=utf-8", "body { color: red; }"},
                                         {"/aimwell.js?v=2", "text/javascript; charset=utf-8", script}}) {
    SCOPED_TRACE(c.target);
    std::optional<RawAnswer> answer = Get(c.target, "Range: bytes=0-10\r\n");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->Header("content-type"), c.type);
    if (!c.body.empty()) {
      EXPECT_EQ(answer->body, c.body);  // whole: Range is ignored
    }
    EXPECT_EQ(answer->Header("content-encoding"), "");
    // Browsers grant a page cross-origin isolation, which SharedArrayBuffer needs, only with the
    // first two of these headers together.
    EXPECT_EQ(answer->Header("cross-origin-opener-policy"), "same-origin");
    EXPECT_EQ(answer->Header("cross-origin-embedder-policy"), "require-corp");
    EXPECT_EQ(answer->Header("cross-origin-resource-policy"), "same-origin");
    // no-cache lets a browser keep the file but makes it ask again before each use, which is what
    // the tag is for.
    EXPECT_EQ(answer->Header("cache-control"), "no-cache");
    EXPECT_FALSE(answer->Header("etag").empty());
  }
  // The API beside it, on the same origin.
  std::optional<RawAnswer> health = Get("/healthz");
  ASSERT_TRUE(health);
  EXPECT_EQ(health->body, R"({"status":"ok"})");
  std::optional<RawAnswer> head = Get("/aimwell.js", "", "HEAD");
  ASSERT_TRUE(head);
  EXPECT_EQ(head->Header("content-length"), std::to_string(script.size()));
}

TEST_P(StaticFilesTest, GzipIsSentToClientsThatTakeItAndTagsRevalidate) {
  std::optional<RawAnswer> zipped = Get("/aimwell.js", "Accept-Encoding: br, gzip;q=0.8\r\n");
  ASSERT_TRUE(zipped);
  EXPECT_EQ(zipped->Header("content-encoding"), "gzip");
  EXPECT_EQ(zipped->Header("vary"), "Accept-Encoding");
  EXPECT_LT(zipped->body.size(), script.size() / 4);
  EXPECT_EQ(Gunzip(zipped->body), script);
  for (const char* refuses : {"Accept-Encoding: gzip;q=0\r\n", "Accept-Encoding: identity\r\n", ""}) {
    std::optional<RawAnswer> plain = Get("/aimwell.js", refuses);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->Header("content-encoding"), "") << refuses;
    EXPECT_EQ(plain->body, script) << refuses;
    // The packed and plain forms are different bytes, so they need different tags, or a cache
    // could confirm the wrong one.
    EXPECT_NE(plain->Header("etag"), zipped->Header("etag"));
  }
  // Tiny or already compressed files go as they are.
  EXPECT_EQ(Get("/icon.png", "Accept-Encoding: gzip\r\n")->Header("content-encoding"), "");

  // A matching tag is answered 304 without a body, with the same headers.
  std::string etag = Get("/")->Header("etag");
  // The current tag alone, in a list, marked weak, and the wildcard: If-None-Match compares
  // weakly, so the W/ prefix makes no difference.
  for (const std::string& tags : {etag, "\"other\", " + etag, "W/" + etag, std::string("*")}) {
    std::optional<RawAnswer> same = Get("/", "If-None-Match: " + tags + "\r\n");
    ASSERT_TRUE(same);
    EXPECT_EQ(same->status, 304) << tags;
    EXPECT_TRUE(same->body.empty());
    EXPECT_EQ(same->Header("cross-origin-embedder-policy"), "require-corp");
  }
  EXPECT_EQ(Get("/", "If-None-Match: \"other\"\r\n")->status, 200);
  // A new build on disk: a new tag, and the new content.
  Write(web / "aimwell.html", "<!doctype html><title>Aimwell 2</title>");
  // Sends the old tag to the same running server, so a 200 proves that it looked at the file
  // again.
  std::optional<RawAnswer> changed = Get("/", "If-None-Match: " + etag + "\r\n");
  ASSERT_TRUE(changed);
  EXPECT_EQ(changed->status, 200);
  EXPECT_EQ(changed->body, "<!doctype html><title>Aimwell 2</title>");
  EXPECT_NE(changed->Header("etag"), etag);
}

TEST_P(StaticFilesTest, NothingOutsideTheFolderOrOfAnotherKindIsServed) {
  for (const char* target :
       {"/../outside.json", "/%2e%2e/outside.json", "/sub/../../outside.json", "/sub/%2E%2E/%2e%2e/outside.json",
        "//outside.json", "/link.json", "/.hidden.json", "/notes.txt", "/sub", "/sub/", "/sub/.", "/nothing.js",
        "/aimwell.js%00.png", "/%2fetc%2fpasswd.json", "/sub\\..\\..\\outside.json"}) {
    std::optional<RawAnswer> answer = Get(target);
    ASSERT_TRUE(answer) << target;
    // Accepts 400 or 404: a 400 is compared with itself, and anything else must be 404, so a 200
    // or 403 fails.
    EXPECT_EQ(answer->status, answer->status == 400 ? 400 : 404) << target;
    EXPECT_EQ(answer->body.find("secret"), std::string::npos) << target;
  }
  std::optional<RawAnswer> post = Get("/", "Content-Length: 0\r\n", "POST");
  ASSERT_TRUE(post);
  EXPECT_EQ(post->status, 405);
  EXPECT_EQ(post->Header("allow"), "GET, HEAD");
}

TEST_P(StaticFilesTest, AFolderThatIsNotThereIsABadOption) {
  KillServer();
  ChildProcess server;
  std::string error;
  ASSERT_TRUE(server.Start(AIMWELL_SERVER_BINARY,
                           {"--port", "0", "--db", dir + "/other.sqlite3", "--web", dir + "/no-such-folder"}, error));
  // Signal 0 ends no process, so the status is that of the server leaving by itself.
  int status = server.StopWith(0);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

// Only the Sqlite backend is listed, so these tests start no redis-server.
INSTANTIATE_TEST_SUITE_P(Backends, StaticFilesTest, ::testing::Values(Backend::Sqlite), BackendName);

}  // namespace

}  // namespace aimwell::server::test
