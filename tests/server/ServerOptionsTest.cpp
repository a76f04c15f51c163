// aimwell-server's command line: both spellings of a value, the checks of each value,
// and the manual page written from the same table as the usage text.

#include "ServerOptions.h"

#include <gtest/gtest.h>

namespace {

using aimwell::server::ParseServerOptions;

TEST(ServerOptionsTest, ValuesAfterASpaceOrAnEqualsSign) {
  const auto spaced = ParseServerOptions({"--port", "0", "--db", "a.sqlite3", "--board", "X", "--access-log"});
  const auto joined = ParseServerOptions({"--port=0", "--db=a.sqlite3", "--board=X", "--access-log"});
  // Both spellings must give the same options. The flag --access-log takes no value, so it is
  // written alike in both.
  for (const auto* parsed : {&spaced, &joined}) {
    ASSERT_EQ(parsed->error, "");
    EXPECT_EQ(parsed->options.port, 0);
    EXPECT_EQ(parsed->options.db, "a.sqlite3");
    EXPECT_EQ(parsed->options.boards, std::vector<std::string>{"X"});
    EXPECT_TRUE(parsed->options.accessLog);
  }
  // The default board applies only when none is given: above, --board X replaces it and is not
  // added to it.
  EXPECT_EQ(ParseServerOptions({}).options.boards, std::vector<std::string>{aimwell::server::DEFAULT_BOARD});
  EXPECT_TRUE(ParseServerOptions({"-h"}).options.help);
}

TEST(ServerOptionsTest, BadCommandLinesSayWhat) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--bogus"}, "unknown option '--bogus' (see --help)"},
      {{"--port"}, "--port needs a value"},
      {{"--port="}, "--port needs a value"},
      // An option is not taken as the previous option's value.
      {{"--db", "--port", "1"}, "--db needs a value"},
      {{"--port=x"}, "--port needs a whole number"},
      {{"--port", "70000"}, "--port must be 0..65535"},
      {{"--access-log=yes"}, "--access-log takes no value"},
      {{"--sync=fast"}, "--sync takes normal or full"},
  };
  // The whole message is compared, so a change of wording in the parser needs a change here.
  // args[0] names the failing case, so no case may have an empty argument list.
  for (const auto& [args, error] : cases) EXPECT_EQ(ParseServerOptions(args).error, error) << args[0];
}

TEST(ServerOptionsTest, ManualPageListsWhatTheUsageLists) {
  const std::string usage = aimwell::server::ServerUsage();
  const std::string man = aimwell::server::ServerManualPage("1.2.3");
  EXPECT_EQ(man.rfind(".TH AIMWELL\\-SERVER 8 \"\" \"aimwell\\-server 1.2.3\"", 0), 0u) << man.substr(0, 80);
  std::size_t listed = 0;
  // An option's line in the usage starts with a line break and two spaces, so its name begins at
  // offset 3 and runs to the next space or line end. The manual page writes hyphens escaped and
  // names in bold: --port is looked up as \fB\-\-port\fR.
  for (std::size_t at = usage.find("\n  --"); at != std::string::npos; at = usage.find("\n  --", at + 1)) {
    const std::string name = usage.substr(at + 3, usage.find_first_of(" \n", at + 3) - at - 3);
    std::string escaped;
    for (char c : name) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
    EXPECT_NE(man.find("\\fB" + escaped + "\\fR"), std::string::npos) << name;
    ++listed;
  }
  // Without this the test would pass with nothing compared if the usage layout changed and the
  // search found no options.
  EXPECT_GT(listed, 10u);
  EXPECT_EQ(usage.find("--man"), std::string::npos);
}

}  // namespace
