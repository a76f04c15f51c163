// The /v1 API against the real server, once on each backend.
#include <regex>

#include "ServiceFixture.h"

namespace aimwell::server::test {

namespace {

using nlohmann::json;

// Parameterised fixture: GetParam-style values from the instantiation at the end pick the backend,
// so every TEST_P here runs once per store. Tests that need other limits or boards call
// StartServer with their own flags before they sign anyone in.
class ApiTest : public ServiceTest {};

TEST_P(ApiTest, SignInGivesDistinctPlayersWithLongRandomTokens) {
  Player a = NewPlayer();
  Player b = NewPlayer();
  // regex_match has to match the whole string, so these patterns fix the exact length as well as
  // the alphabet: 32 lowercase hex digits carry 128 bits, 64 carry 256.
  EXPECT_TRUE(std::regex_match(a.playerId, std::regex("[0-9a-f]{32}"))) << a.playerId;
  EXPECT_TRUE(std::regex_match(a.token, std::regex("[0-9a-f]{64}"))) << a.token;
  EXPECT_NE(a.playerId, b.playerId);
  EXPECT_NE(a.token, b.token);
  // A fresh player has no entry yet.
  auto result = GetEntry(a.token);
  // The result converts to false when no HTTP answer arrived at all. That is asserted first
  // because reading status through an empty result is not allowed.
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 404);
  EXPECT_TRUE(Body(result).contains("error"));
}

TEST_P(ApiTest, RankCountsStrictlyHigherScoresAndTiesShareARank) {
  // The default maximum is 10000000, so the two largest cases below would be refused with 400
  // without this flag.
  StartServer({"--max-score", "2147483647"});
  struct Case {
    int64_t score;
    // Zero-based: the number of players with a strictly higher score. 100 has 2147483647,
    // 1073741824 and both 300s above it, so its rank is 4. The two 300s share rank 2, and no one
    // holds rank 3.
    int64_t rank;  // after every upload below
  };
  // Scores at the edges of the score range and around powers of two.
  const std::vector<Case> cases{{100, 4}, {300, 2},        {300, 2},        {50, 6},
                                {0, 7},   {2147483647, 0}, {1073741824, 1}, {99, 5}};
  std::vector<Player> players;
  for (const Case& c : cases) {
    players.push_back(NewPlayer());
    auto result = PutScore(players.back().token, {{"score", c.score}});
    ASSERT_TRUE(result);
    ASSERT_EQ(result->status, 200) << result->body;
    EXPECT_EQ(Body(result)["score"], c.score);
    // Each round signs up a new player, so the board grows by one entry per upload, the second 300
    // included.
    EXPECT_EQ(Body(result)["players"], players.size());
  }
  // Ranks are read only after the last upload because later scores push earlier ones down: the
  // first player starts at rank 0 with 100 and ends at 4.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    json entry = Body(GetEntry(players[i].token));
    EXPECT_EQ(entry["rank"], cases[i].rank) << "score " << cases[i].score;
    EXPECT_EQ(entry["score"], cases[i].score);
    EXPECT_EQ(entry["players"], cases.size());
  }
  // The board view: best first, each row with the same rank as the player's own entry,
  // also when a page starts in the middle of a tie.
  for (auto [offset, limit] : {std::pair{0, 100}, {2, 2}, {3, 3}, {7, 10}, {8, 5}}) {
    auto result = Client().Get("/v1/leaderboards/GlobalRank?offset=" + std::to_string(offset) +
                               "&limit=" + std::to_string(limit));
    ASSERT_TRUE(result);
    ASSERT_EQ(result->status, 200) << result->body;
    json page = Body(result);
    EXPECT_EQ(page["players"], cases.size());
    // The inner min keeps the unsigned subtraction from wrapping when offset lies past the end.
    // Offset 7 with limit 10 leaves 8 - 7 = 1 row, and offset 8 leaves none.
    std::size_t expected = std::min<std::size_t>(limit, cases.size() - std::min<std::size_t>(offset, cases.size()));
    ASSERT_EQ(page["entries"].size(), expected) << "offset " << offset;
    // Starts at the largest value so that the first row of a page passes the order check whatever
    // its score.
    int64_t previous = INT64_MAX;
    for (const json& row : page["entries"]) {
      int64_t score = row["score"];
      // Less or equal, not strictly less, because tied players stand on neighbouring rows.
      EXPECT_LE(score, previous);
      previous = score;
      auto owner =
          std::find_if(players.begin(), players.end(), [&](const Player& p) { return p.playerId == row["playerId"]; });
      // Must hold before the next line, which turns the iterator into an index.
      ASSERT_NE(owner, players.end());
      // players and cases run in parallel, so the owner's position gives the expected rank. The
      // page at offset 3 opens on the second 300, whose rank is still 2 and not its position 3.
      EXPECT_EQ(row["rank"], cases[owner - players.begin()].rank);
    }
  }
  // Default limit 10; a limit above 100 is taken as 100.
  EXPECT_EQ(Body(Client().Get("/v1/leaderboards/GlobalRank"))["entries"].size(), cases.size());
  EXPECT_EQ(Client().Get("/v1/leaderboards/GlobalRank?limit=1000")->status, 200);
}

TEST_P(ApiTest, ALowerUploadKeepsTheBestScore) {
  Player a = NewPlayer();
  Player b = NewPlayer();
  // b goes first with 700 and a follows with 800, so a leads when the lower upload arrives.
  ASSERT_EQ(PutScore(b.token, {{"score", 700}})->status, 200);
  ASSERT_EQ(PutScore(a.token, {{"score", 800}})->status, 200);
  json lower = Body(PutScore(a.token, {{"score", 500}}));
  // The answer carries the stored best and not the 500 just sent. The rank stays 0 since b has
  // only 700.
  EXPECT_EQ(lower, (json{{"rank", 0}, {"score", 800}, {"players", 2}}));
  json higher = Body(PutScore(b.token, {{"score", 900}}));
  EXPECT_EQ(higher, (json{{"rank", 0}, {"score", 900}, {"players", 2}}));
  // b's 900 has overtaken a, which moves a to rank 1 without any upload of its own. The count is
  // still 2 after four uploads, because a repeated upload updates the player's entry and adds
  // none.
  EXPECT_EQ(Body(GetEntry(a.token)), (json{{"rank", 1}, {"score", 800}, {"players", 2}}));
}

TEST_P(ApiTest, BoardsAreCheckedAndKeptApart) {
  // The flag is repeated once per board, and a name outside the configured set is answered with
  // 404 below.
  StartServer({"--board", "GlobalRank", "--board", "Weekly-1"});
  Player a = NewPlayer();
  ASSERT_EQ(PutScore(a.token, {{"score", 10}}, "Weekly-1")->status, 200);
  // The player is known and has a score on Weekly-1 only, so a 404 here shows that entries do not
  // leak between boards.
  EXPECT_EQ(GetEntry(a.token, "GlobalRank")->status, 404);
  EXPECT_EQ(Body(GetEntry(a.token, "Weekly-1"))["score"], 10);
  struct Case {
    std::string board;
    int status;
  };
  // Well-formed names of unconfigured boards give 404, malformed ones 400. The length limit lies
  // between the two long names: 64 characters are still well formed, 65 are not. The escapes stand
  // for a space and for a two-byte UTF-8 letter.
  for (const Case& c : std::vector<Case>{{"Unknown", 404},
                                         {std::string(64, 'b'), 404},
                                         {std::string(65, 'b'), 400},
                                         {"bad.name", 400},
                                         {"bad%20name", 400},
                                         {"%C3%A4", 400}}) {
    // The token and the body are both valid here, so the status depends on the board name alone.
    // Upload, own entry and board view have to agree on it.
    EXPECT_EQ(PutScore(a.token, {{"score", 1}}, c.board)->status, c.status) << c.board;
    EXPECT_EQ(GetEntry(a.token, c.board)->status, c.status) << c.board;
    auto page = Client().Get("/v1/leaderboards/" + c.board);
    EXPECT_EQ(page->status, c.status) << c.board;
    EXPECT_TRUE(Body(page).contains("error")) << c.board;
  }
}

TEST_P(ApiTest, MissingOrBadTokensAre401) {
  Player a = NewPlayer();
  // Stores a low score first. The 99999 sent below is higher and within the default range, so it
  // would replace the 10 if one of the refused uploads got through.
  ASSERT_EQ(PutScore(a.token, {{"score", 10}})->status, 200);
  // Has the right length and alphabet but was not handed out, so it can only fail in the lookup.
  std::string unknown(64, 'a');
  std::string upper = a.token;
  for (char& c : upper) c = static_cast<char>(std::toupper(c));
  // Covers no header at all (the empty string), a scheme without a token, another scheme, an
  // unknown token, a token one digit short, one digit long, and one in upper case. Tokens are
  // therefore compared with their case, unlike the scheme name.
  for (const std::string& header :
       std::vector<std::string>{"", "Bearer", "Bearer ", "Basic " + a.token, "Bearer " + unknown,
                                "Bearer " + a.token.substr(1), "Bearer " + a.token + "0", "Bearer " + upper}) {
    httplib::Headers headers;
    // The empty case sends no Authorization header instead of one with an empty value.
    if (!header.empty()) headers.emplace("Authorization", header);
    auto client = Client();
    auto put = client.Put("/v1/leaderboards/GlobalRank/me", headers, R"({"score": 99999})", "application/json");
    ASSERT_TRUE(put);
    EXPECT_EQ(put->status, 401) << "'" << header << "'";
    EXPECT_TRUE(Body(put).contains("error"));
    EXPECT_EQ(client.Get("/v1/leaderboards/GlobalRank/me", headers)->status, 401) << header;
    EXPECT_EQ(client.Post("/v1/events", headers, R"({"name": "x"})", "application/json")->status, 401) << header;
    EXPECT_EQ(client.Post("/v1/reviews", headers, R"({"stars": 5})", "application/json")->status, 401) << header;
  }
  // Nothing of the refused uploads reached the board.
  EXPECT_EQ(Body(GetEntry(a.token))["score"], 10);
  // "bearer" in any case is the same scheme.
  EXPECT_EQ(Client().Get("/v1/leaderboards/GlobalRank/me", {{"Authorization", "bearer " + a.token}})->status, 200);
}

TEST_P(ApiTest, BadScoreUploadsAre400AndChangeNothing) {
  Player a = NewPlayer();
  ASSERT_EQ(PutScore(a.token, {{"score", 10}})->status, 200);
  // Numbers must be written as integers: 100.0 and 1e3 are whole in value but parse as floating
  // point, so they are refused. 10000001 is one above the default maximum, 18446744073709551615
  // fits only an unsigned 64-bit integer, and the 25-digit number fits no 64-bit integer. The last
  // body is not valid UTF-8.
  for (const std::string body : {"",
                                 "{",
                                 "not json",
                                 "[1]",
                                 "42",
                                 "null",
                                 R"({"score": "500"})",
                                 R"({"score": 1.5})",
                                 R"({"score": 100.0})",
                                 R"({"score": 1e3})",
                                 R"({"score": -1})",
                                 R"({"score": 10000001})",
                                 R"({"score": 18446744073709551615})",
                                 R"({"score": 1000000000000000000000000})",
                                 R"({"score": true})",
                                 R"({"score": null})",
                                 R"({"points": 5})",
                                 R"({"score": [5]})",
                                 "{\"score\": 5} trailing",
                                 "\xff\xfe"}) {
    // Sends the bytes as they are, since several of these bodies are not JSON and could not be
    // passed to PutScore as a json value.
    auto result = Client().Put("/v1/leaderboards/GlobalRank/me", {{"Authorization", "Bearer " + a.token}}, body,
                               "application/json");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 400) << body;
    EXPECT_TRUE(Body(result).contains("error")) << body;
  }
  // The edges of the default range are accepted.
  EXPECT_EQ(Body(PutScore(a.token, {{"score", 0}}))["score"], 10);
  // 10000000 is the highest score accepted by default, one below the value refused above. The
  // upload of 0 before it is accepted too but answers 10, the best so far, which also shows that
  // no refused body raised the score.
  EXPECT_EQ(Body(PutScore(a.token, {{"score", 10000000}}))["score"], 10000000);
}

TEST_P(ApiTest, TheConfiguredMaximumScoreHolds) {
  StartServer({"--max-score", "1000"});
  Player a = NewPlayer();
  // The bound is inclusive: 1001 is refused and 1000 is stored.
  EXPECT_EQ(PutScore(a.token, {{"score", 1001}})->status, 400);
  EXPECT_EQ(PutScore(a.token, {{"score", 1000}})->status, 200);
}

TEST_P(ApiTest, OversizedRequestsAre413) {
  Player a = NewPlayer();
  // Well-formed JSON with 17 KiB of text, above the 16 KiB body limit. The text is also longer
  // than an event parameter may be, which alone would give 400, so the 413 shows that size is
  // judged first.
  std::string big = R"({"name": "big", "params": {"text": ")" + std::string(17 * 1024, 'x') + "\"}}";
  auto result = Client().Post("/v1/events", {{"Authorization", "Bearer " + a.token}}, big, "application/json");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 413);
  EXPECT_TRUE(Body(result).contains("error"));
  // Whitespace after a JSON value is allowed, so only the size is wrong: 12 bytes of JSON and
  // 16384 spaces make 16396 bytes, 12 over the limit.
  std::string padded = R"({"score": 5})" + std::string(16 * 1024, ' ');
  auto put = Client().Put("/v1/leaderboards/GlobalRank/me", {{"Authorization", "Bearer " + a.token}}, padded,
                          "application/json");
  ASSERT_TRUE(put);
  EXPECT_EQ(put->status, 413);
  // The player still has no entry, so the padded score was not stored.
  EXPECT_EQ(GetEntry(a.token)->status, 404);
}

TEST_P(ApiTest, EventsAndReviewsAreValidated) {
  Player a = NewPlayer();
  struct Case {
    const char* path;
    std::string body;
    int status;
  };
  const std::string longText(1000, 'x');
  // Together with longText this tells characters from bytes: both have 1000 characters, but this
  // one takes 2000 bytes.
  const std::string longUtf8 = [] {
    std::string s;
    for (int i = 0; i < 1000; ++i) s += "\xc3\xa4";  // 1000 characters, 2000 bytes
    return s;
  }();
  // Each 400 breaks one rule. Event names may have 64 characters at most (65 fail), parameters are
  // flat strings, numbers or booleans, and a text of 257 characters is too long. Stars are
  // integers from 1 to 5. The comment limit counts characters: 2000 bytes of two-byte letters
  // pass, while 1001 ASCII characters do not.
  const std::vector<Case> cases{
      {"/v1/events", R"({"name": "completed_all_modes", "params": {"FTUE": 100}})", 204},
      {"/v1/events", R"({"name": "Menu_Play", "params": {"FTUE": 100.0, "mode": "Flicking", "first": true}})", 204},
      {"/v1/events", R"({"name": "no_params"})", 204},
      {"/v1/events", R"({"params": {"FTUE": 100}})", 400},
      {"/v1/events", R"({"name": ""})", 400},
      {"/v1/events", R"({"name": "has space"})", 400},
      {"/v1/events", R"({"name": 5})", 400},
      {"/v1/events", "{\"name\": \"" + std::string(65, 'n') + "\"}", 400},
      {"/v1/events", R"({"name": "x", "params": [1]})", 400},
      {"/v1/events", R"({"name": "x", "params": {"bad key": 1}})", 400},
      {"/v1/events", R"({"name": "x", "params": {"nested": {"a": 1}}})", 400},
      {"/v1/events", R"({"name": "x", "params": {"list": [1]}})", 400},
      {"/v1/events", "{\"name\": \"x\", \"params\": {\"t\": \"" + std::string(257, 't') + "\"}}", 400},
      {"/v1/events", "not json", 400},
      {"/v1/reviews", R"({"stars": 5, "comment": "Great trainer"})", 204},
      {"/v1/reviews", R"({"stars": 1})", 204},
      {"/v1/reviews", "{\"stars\": 3, \"comment\": \"" + longText + "\"}", 204},
      {"/v1/reviews", "{\"stars\": 3, \"comment\": \"" + longUtf8 + "\"}", 204},
      {"/v1/reviews", "{\"stars\": 3, \"comment\": \"" + longText + "x\"}", 400},
      {"/v1/reviews", R"({"stars": 0})", 400},
      {"/v1/reviews", R"({"stars": 6})", 400},
      {"/v1/reviews", R"({"stars": 4.5})", 400},
      {"/v1/reviews", R"({"stars": "5"})", 400},
      {"/v1/reviews", R"({"comment": "no stars"})", 400},
      {"/v1/reviews", R"({"stars": 5, "comment": 7})", 400},
  };
  for (const Case& c : cases) {
    auto result = Client().Post(c.path, {{"Authorization", "Bearer " + a.token}}, c.body, "application/json");
    ASSERT_TRUE(result);
    // Only the first 80 bytes go into the failure message, which keeps the long bodies out of the
    // log.
    EXPECT_EQ(result->status, c.status) << c.path << " " << c.body.substr(0, 80);
    // A 204 has no body, so an error object is expected from the refusals only.
    if (c.status != 204) {
      EXPECT_TRUE(Body(result).contains("error")) << c.body.substr(0, 80);
    }
  }
}

TEST_P(ApiTest, InterstitialsComeFromTheBuiltInSetOrTheOperatorsFile) {
  auto first = Client().Get("/v1/ads/interstitial?unit=ca-app-pub-1234/5678");
  ASSERT_TRUE(first);
  ASSERT_EQ(first->status, 200);
  json ad = Body(first);
  for (const char* field : {"id", "title", "body", "color", "url"}) {
    // contains comes first because operator[] on a json object that is not const inserts a null
    // for a missing key.
    ASSERT_TRUE(ad.contains(field) && ad[field].is_string()) << field;
  }
  // Creatives take turns.
  EXPECT_NE(Body(Client().Get("/v1/ads/interstitial?unit=ca-app-pub-1234/5678"))["id"], ad["id"]);
  // The unit is mandatory and its characters are checked: a missing one and one with a space both
  // give 400.
  EXPECT_EQ(Client().Get("/v1/ads/interstitial")->status, 400);
  EXPECT_EQ(Client().Get("/v1/ads/interstitial?unit=bad%20unit")->status, 400);

  std::string file = dir + "/creatives.json";
  std::FILE* out = std::fopen(file.c_str(), "w");
  ASSERT_NE(out, nullptr);
  // A single creative, limited to unit-a, makes the outcome certain for both units asked for
  // below.
  std::fputs(R"({"creatives": [{"id": "only-one", "title": "T", "body": "B", "color": "#102030",
                 "url": "https://example.org/", "units": ["unit-a"]}]})",
             out);
  // Closing flushes the buffered text, so this has to come before the server is started with the
  // file.
  std::fclose(out);
  StartServer({"--creatives", file});
  // The whole object is compared, so the units list from the file must not appear in the answer.
  EXPECT_EQ(
      Body(Client().Get("/v1/ads/interstitial?unit=unit-a")),
      (json{{"id", "only-one"}, {"title", "T"}, {"body", "B"}, {"color", "#102030"}, {"url", "https://example.org/"}}));
  auto none = Client().Get("/v1/ads/interstitial?unit=unit-b");
  ASSERT_TRUE(none);
  // A valid unit without a matching creative is not an error: it gives 204 and an empty body, not
  // 404.
  EXPECT_EQ(none->status, 204);
  EXPECT_TRUE(none->body.empty());
}

TEST_P(ApiTest, UnknownPathsAnswerJson404AndHealthAndMetricsAnswer) {
  auto missing = Client().Get("/v1/nothing");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 404);
  EXPECT_TRUE(Body(missing).contains("error"));
  EXPECT_EQ(Client().Get("/healthz")->status, 200);

  Player a = NewPlayer();
  // This player signs up but uploads nothing, which makes the player count (2) differ from the
  // number of board entries (1) below.
  NewPlayer();
  ASSERT_EQ(PutScore(a.token, {{"score", 5}})->status, 200);
  // Refused with 400. The route put_entry thus has two requests: one 200 and one 400, the latter
  // also counted as an error.
  PutScore(a.token, {{"score", -5}});
  auto metrics = Client().Get("/metrics");
  ASSERT_TRUE(metrics);
  ASSERT_EQ(metrics->status, 200);
  const std::string& text = metrics->body;
  // The line break at the end of each searched text pins the value: without it, " 1" would also
  // match 10 or 17.
  EXPECT_NE(text.find("aimwell_http_requests_total{route=\"put_entry\",status=\"200\"} 1\n"), std::string::npos);
  EXPECT_NE(text.find("aimwell_http_requests_total{route=\"put_entry\",status=\"400\"} 1\n"), std::string::npos);
  EXPECT_NE(text.find("aimwell_http_errors_total{route=\"put_entry\"} 1\n"), std::string::npos);
  EXPECT_NE(text.find("aimwell_http_request_duration_seconds_count{route=\"put_entry\"} 2\n"), std::string::npos);
  // Histogram buckets are cumulative, so the +Inf bucket has to equal the count of 2.
  EXPECT_NE(text.find("aimwell_http_request_duration_seconds_bucket{route=\"put_entry\",le=\"+Inf\"} 2\n"),
            std::string::npos);
  EXPECT_NE(text.find("aimwell_players 2\n"), std::string::npos);
  EXPECT_NE(text.find("aimwell_board_entries{board=\"GlobalRank\"} 1\n"), std::string::npos);
  // The metrics never carry a token.
  EXPECT_EQ(text.find(a.token), std::string::npos);
}

TEST_P(ApiTest, RateLimitsAnswer429WithRetryAfter) {
  // Per token: a burst of 2 x 1, then refused; another player is not affected.
  StartServer({"--token-rate", "1"});
  Player a = NewPlayer();
  Player b = NewPlayer();
  int refused = 0;
  for (int i = 0; i < 6; ++i) {
    auto result = GetEntry(a.token);
    ASSERT_TRUE(result);
    if (result->status == 429) {
      ++refused;
      // atoi gives 0 for a missing or non-numeric header, so this checks that the header is there
      // and asks for at least one second.
      EXPECT_GE(std::atoi(result->get_header_value("Retry-After").c_str()), 1);
      EXPECT_TRUE(Body(result).contains("error"));
    }
  }
  // Six quick calls against a burst of 2 leave 4 refused. Asking for 3 allows one token to be
  // refilled while the loop runs.
  EXPECT_GE(refused, 3);
  // 404 is the normal answer for a player without an entry, so b's own allowance is untouched by
  // a's refusals.
  EXPECT_EQ(GetEntry(b.token)->status, 404);

  // Per address, before anything else is looked at.
  StartServer({"--address-rate", "2"});
  // Counts afresh for the second server, where sign-ups without any token are limited by address.
  refused = 0;
  for (int i = 0; i < 10; ++i) {
    auto result = Client().Post("/v1/players", "", "application/json");
    if (result->status == 429) {
      ++refused;
      EXPECT_FALSE(result->get_header_value("Retry-After").empty());
    }
  }
  EXPECT_GE(refused, 5);
  // Health checks are never limited.
  EXPECT_EQ(Client().Get("/healthz")->status, 200);
}

// The names of the two backends, made by BackendName, end up in the test names, so a failure tells
// which store it belongs to.
INSTANTIATE_TEST_SUITE_P(Backends, ApiTest, ::testing::Values(Backend::Sqlite, Backend::Redis), BackendName);

}  // namespace

}  // namespace aimwell::server::test
