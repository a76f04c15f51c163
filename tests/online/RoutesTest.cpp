// The API's paths: what the clients build is what the server matches.
#include <gtest/gtest.h>

#include "online/Routes.h"

namespace aimwell::online {

namespace {

TEST(RoutesTest, BuiltPathsMatchTheirEndpoint) {
  auto entry = MatchRoute(BoardEntryPath("Weekly-1"));
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->endpoint, Endpoint::BoardEntry);
  EXPECT_EQ(entry->board, "Weekly-1");
  std::string page = BoardPagePath("GlobalRank", 20, 10);
  EXPECT_EQ(page, "/v1/leaderboards/GlobalRank?offset=20&limit=10");
  // The route is matched on the path alone, so the query is cut off at the question mark first.
  auto pageMatch = MatchRoute(page.substr(0, page.find('?')));
  ASSERT_TRUE(pageMatch);
  EXPECT_EQ(pageMatch->endpoint, Endpoint::BoardPage);
  EXPECT_EQ(pageMatch->board, "GlobalRank");
  // Units keep to unreserved characters on the wire.
  EXPECT_EQ(InterstitialPath("ca-app-pub-1234/5678"), "/v1/ads/interstitial?unit=ca-app-pub-1234%2F5678");
}

TEST(RoutesTest, PathsOutsideTheApiMatchNothingAndMethodsAreListed) {
  // Matching is exact: an empty board name, an extra segment, an unknown last segment and a
  // trailing slash each lead to no route.
  for (const char* path : {"/", "/v1", "/v1/leaderboards/", "/v1/leaderboards//me", "/v1/leaderboards/a/b/me",
                           "/v1/leaderboards/a/you", "/healthz/", "/v1/players/x"}) {
    EXPECT_FALSE(MatchRoute(path)) << path;
  }
  struct Case {
    std::string_view path;
    Endpoint endpoint;
    const char* allowed;
  };
  // Endpoints that answer GET list HEAD as well, and those that only take data list POST alone.
  for (const Case& c : std::vector<Case>{{HEALTH_PATH, Endpoint::Health, "GET, HEAD"},
                                         {READY_PATH, Endpoint::Ready, "GET, HEAD"},
                                         {PLAYERS_PATH, Endpoint::Players, "POST"},
                                         {"/v1/leaderboards/b/me", Endpoint::BoardEntry, "GET, HEAD, PUT"},
                                         {EVENTS_PATH, Endpoint::Events, "POST"},
                                         {INTERSTITIAL_PATH, Endpoint::Interstitial, "GET, HEAD"}}) {
    auto match = MatchRoute(c.path);
    ASSERT_TRUE(match) << c.path;
    EXPECT_EQ(match->endpoint, c.endpoint) << c.path;
    // The allowed methods are C strings, so EXPECT_STREQ compares their text where EXPECT_EQ would
    // compare pointers.
    EXPECT_STREQ(AllowedMethods(c.endpoint), c.allowed);
  }
  EXPECT_TRUE(IsAllowed(Endpoint::BoardEntry, "PUT"));
  EXPECT_TRUE(IsAllowed(Endpoint::BoardEntry, "HEAD"));
  EXPECT_FALSE(IsAllowed(Endpoint::BoardEntry, "DELETE"));
  // "GE" is part of the text "GET, HEAD, PUT", so a plain substring search would accept it. Only a
  // whole method name may match.
  EXPECT_FALSE(IsAllowed(Endpoint::BoardEntry, "GE"));
  EXPECT_FALSE(IsAllowed(Endpoint::Players, "GET"));
}

}  // namespace

}  // namespace aimwell::online
