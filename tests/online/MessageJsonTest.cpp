// Each body of the API read back as it was written (what the game sends is what the server
// reads, and the other way round), and what each reader refuses.
#include <gtest/gtest.h>

#include "online/MessageJson.h"

namespace aimwell::online {

namespace {

TEST(MessageJsonTest, EveryBodyReadsBackAsItWasWritten) {
  SignUpAnswer player{std::string(32, 'a'), std::string(64, 'b')};
  Parsed<SignUpAnswer> playerBack = ParseSignUpAnswer(ToJson(player));
  ASSERT_TRUE(playerBack.ok()) << playerBack.error;
  EXPECT_EQ(playerBack.value->playerId, player.playerId);
  EXPECT_EQ(playerBack.value->token, player.token);

  // The last score equals the maximum passed to the reader, so the upper bound is inclusive, as is
  // the lower bound of 0.
  for (int64_t score : {int64_t{0}, int64_t{800}, int64_t{2147483647}}) {
    Parsed<ScoreUpload> upload = ParseScoreUpload(ToJson(ScoreUpload{score}), 2147483647);
    ASSERT_TRUE(upload.ok()) << upload.error;
    EXPECT_EQ(upload.value->score, score);
  }

  BoardEntry entry{3, 900, 1'000'000};
  Parsed<BoardEntry> entryBack = ParseBoardEntry(ToJson(entry));
  ASSERT_TRUE(entryBack.ok()) << entryBack.error;
  EXPECT_EQ(entryBack.value->rank, 3);
  EXPECT_EQ(entryBack.value->score, 900);
  EXPECT_EQ(entryBack.value->players, 1'000'000);

  // Ranks start at 0, and equal scores share one: both players with 800 have rank 1.
  BoardPage page{{{0, "p1", 900}, {1, "p2", 800}, {1, "p3", 800}}, 3};
  Parsed<BoardPage> pageBack = ParseBoardPage(ToJson(page));
  ASSERT_TRUE(pageBack.ok()) << pageBack.error;
  ASSERT_EQ(pageBack.value->entries.size(), 3u);
  EXPECT_EQ(pageBack.value->entries[2].playerId, "p3");
  EXPECT_EQ(pageBack.value->entries[2].rank, 1);
  EXPECT_EQ(pageBack.value->players, 3);
  // A page without entries is a valid answer and not an error.
  EXPECT_EQ(ParseBoardPage(ToJson(BoardPage{})).value->entries.size(), 0u);

  // Parameters keep their kind: a whole number stays whole, a fraction a fraction.
  Event event{"Menu_Play",
              {{"FTUE", 100.0}, {"count", int64_t{-3}}, {"first", true}, {"mode", std::string("Fl\xc3\xa4")}}};
  Parsed<Event> eventBack = ParseEvent(ToJson(event));
  ASSERT_TRUE(eventBack.ok()) << eventBack.error;
  EXPECT_EQ(eventBack.value->name, "Menu_Play");
  // The comparison covers the kind as well as the value, so 100.0 coming back as the integer 100
  // would fail here.
  EXPECT_EQ(eventBack.value->params, event.params);
  EXPECT_EQ(ParamsJson(*eventBack.value), R"({"FTUE":100.0,"count":-3,"first":true,"mode":"Flä"})");
  // An event without parameters gives an empty object, not null or an empty text.
  EXPECT_EQ(ParamsJson(Event{"x", {}}), "{}");

  // Both ends of the star range are covered, and an empty comment is accepted.
  for (const Review& review : {Review{5, "Great trainer"}, Review{1, ""}}) {
    Parsed<Review> back = ParseReview(ToJson(review));
    ASSERT_TRUE(back.ok()) << back.error;
    EXPECT_EQ(back.value->stars, review.stars);
    EXPECT_EQ(back.value->comment, review.comment);
  }

  Interstitial ad{"mode-tracking", "Tracking", "Keep your crosshair on it.", "#2E86DE", "aimwell://mode/Tracking"};
  Parsed<Interstitial> adBack = ParseInterstitial(ToJson(ad));
  ASSERT_TRUE(adBack.ok()) << adBack.error;
  EXPECT_EQ(adBack.value->color, "#2E86DE");
  EXPECT_EQ(adBack.value->url, ad.url);

  EXPECT_EQ(ParseErrorBody(ToJson(ErrorBody{"storage unavailable"})).value->error, "storage unavailable");
}

TEST(MessageJsonTest, TextThatIsNotUtf8IsWrittenWithReplacementsNotAThrow) {
  // The byte ff never occurs in valid UTF-8, so it cannot be copied into JSON text as it is.
  std::string written = ToJson(Review{3, "bad \xff byte"});
  Parsed<Review> back = ParseReview(written);
  ASSERT_TRUE(back.ok()) << back.error;
  // ef bf bd is the UTF-8 form of U+FFFD, the replacement character. Only the bad byte changes,
  // and the text around it survives.
  EXPECT_EQ(back.value->comment, "bad \xef\xbf\xbd byte");
}

TEST(MessageJsonTest, RequestReadersRefuseWhatTheServerMustNotStore) {
  struct Case {
    std::string body;
    std::string error;
  };
  // The cases go from the outside in: valid JSON, an object, the field present, a whole number,
  // then the range. 100.0 and 1e3 are refused although their values are whole, because the way
  // they are written makes them floating-point numbers. 18446744073709551615 is 2^64 - 1, too
  // large for int64_t, and must be reported as out of range instead of wrapping to -1.
  for (const Case& c : std::vector<Case>{{"", "body is not valid JSON"},
                                         {"[1]", "body must be a JSON object"},
                                         {R"({"points": 5})", "\"score\" is missing"},
                                         {R"({"score": 100.0})", "\"score\" must be a whole number"},
                                         {R"({"score": 1e3})", "\"score\" must be a whole number"},
                                         {R"({"score": -1})", "\"score\" must be from 0 to 1000"},
                                         {R"({"score": 1001})", "\"score\" must be from 0 to 1000"},
                                         {R"({"score": 18446744073709551615})", "\"score\" must be from 0 to 1000"}}) {
    // With a maximum of 1000, the cases -1 and 1001 lie just outside the two ends.
    Parsed<ScoreUpload> parsed = ParseScoreUpload(c.body, 1000);
    EXPECT_FALSE(parsed.ok()) << c.body;
    EXPECT_EQ(parsed.error, c.error) << c.body;
  }
  // In order: an empty name, a parameter that is itself an object, a key with a space, and
  // parameters given as an array instead of an object.
  for (const char* body : {R"({"name": ""})", R"({"name": "x", "params": {"nested": {"a": 1}}})",
                           R"({"name": "x", "params": {"bad key": 1}})", R"({"name": "x", "params": [1]})"}) {
    EXPECT_FALSE(ParseEvent(body).ok()) << body;
  }
  std::string seventeen = R"({"name": "x", "params": {)";
  // Adds p0 to p16, one more than the 16 allowed, with a comma before each but the first. The two
  // closing braces are added in the call below.
  for (int i = 0; i < 17; ++i) seventeen += (i ? "," : "") + std::string("\"p") + std::to_string(i) + "\": 1";
  EXPECT_EQ(ParseEvent(seventeen + "}}").error, "at most 16 \"params\"");
  // Stars must be whole numbers from 1 to 5, and a comment, when present, must be a string.
  for (const char* body :
       {R"({"stars": 0})", R"({"stars": 6})", R"({"stars": 4.5})", R"({"stars": 5, "comment": 7})"}) {
    EXPECT_FALSE(ParseReview(body).ok()) << body;
  }
  // One character over the limit. Since x takes a single byte, this case is the same whether bytes
  // or characters are counted.
  EXPECT_EQ(ParseReview("{\"stars\": 3, \"comment\": \"" + std::string(1001, 'x') + "\"}").error,
            "\"comment\" has at most 1000 characters");
}

TEST(MessageJsonTest, AnswerReadersSayWhatIsWrongWithTheServersAnswer) {
  struct Case {
    const char* body;
    const char* error;
  };
  // A fraction, a string and a negative number all get the same message. The last two bodies have
  // no score either, yet the error names the rank, so the rank is reported first.
  for (const Case& c :
       std::vector<Case>{{"<html>oops</html>", "the server's answer is not JSON"},
                         {"[]", "the server's answer is not a leaderboard entry"},
                         {R"({"rank": 1.5, "score": 800})", "the server's answer has no whole-number rank"},
                         {R"({"rank": "1"})", "the server's answer has no whole-number rank"},
                         {R"({"rank": -1})", "the server's answer has no whole-number rank"}}) {
    EXPECT_EQ(ParseBoardEntry(c.body).error, c.error) << c.body;
  }
  // The token is missing, and a player id alone is not enough to sign up.
  EXPECT_FALSE(ParseSignUpAnswer(R"({"playerId": "a"})").ok());
  // One incomplete entry refuses the whole page; the reader does not return the page with that
  // entry left out.
  EXPECT_FALSE(ParseBoardPage(R"({"entries": [{"rank": 0}], "players": 1})").ok());
  // An empty title counts as missing. "#00000g" has the right length and the leading sign, but g
  // is not a hexadecimal digit, so the digits are checked as well as the shape.
  for (const Case& c :
       std::vector<Case>{{"{\"id\":", "the creative is not JSON"},
                         {R"({"id":"a","title":"","color":"#000000"})", "the creative has no valid \"title\""},
                         {R"({"id":"a","title":"t","color":"blue"})", "the creative's \"color\" is not #RRGGBB"},
                         {R"({"id":"a","title":"t","color":"#00000g"})", "the creative's \"color\" is not #RRGGBB"}}) {
    EXPECT_EQ(ParseInterstitial(c.body).error, c.error) << c.body;
  }
}

}  // namespace

}  // namespace aimwell::online
