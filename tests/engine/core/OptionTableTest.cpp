// The option table: splitting a command line, the help's columns, the manual page.

#include "engine/core/OptionTable.h"

#include <gtest/gtest.h>

namespace {

using engine::OptionTable;

// One table shared by the tests, built on first use. A row gives the long name, the value's name
// (empty for a flag), the help text and the short spelling, then whether the value is optional and
// whether the option is hidden.
const OptionTable& Table() {
  static const OptionTable table({
      {"--help", "", "show this help", "-h"},
      {"--mode", "NAME", "a mode"},
      {"--export-stats", "FILE", "write the records", "", true},
      {"--a-very-long-option-name", "VALUE", "first line\nsecond line"},
      {"--secret", "", "not shown", "", false, true},
  });
  return table;
}

TEST(OptionTableTest, SplitsOptionsAndValuesInBothSpellings) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> expected;  // name=value, name (no value) per option
  };
  const std::vector<Case> cases = {
      {{"--mode", "Flicking"}, {"--mode=Flicking"}},
      {{"--mode=Flicking"}, {"--mode=Flicking"}},
      // After '=' everything is the value: empty, another '=', a leading "--".
      {{"--mode="}, {"--mode="}},
      {{"--mode=a=b"}, {"--mode=a=b"}},
      {{"--mode=--help"}, {"--mode=--help"}},
      // A following option is not taken as a value; neither is nothing.
      {{"--mode", "--help"}, {"--mode", "--help"}},
      {{"--mode"}, {"--mode"}},
      // A value may start with one dash (a negative number).
      {{"--mode", "-5"}, {"--mode=-5"}},
      {{"--export-stats"}, {"--export-stats"}},
      {{"--export-stats", "out.json", "-h"}, {"--export-stats=out.json", "--help"}},
      {{"--secret"}, {"--secret"}},
  };
  for (const Case& c : cases) {
    engine::OptionScan scan = Table().Scan(c.args);
    ASSERT_TRUE(scan.error.empty()) << c.args[0] << ": " << scan.error;
    std::vector<std::string> got;
    // row->name is the long spelling, so "-h" comes back as "--help". hasValue tells "--mode=",
    // which has an empty value, from "--mode", which has none. A missing value is not a scan
    // error, so whoever uses the result has to check hasValue.
    for (const engine::OptionArg& a : scan.args) got.push_back(a.row->name + (a.hasValue ? "=" + a.value : ""));
    EXPECT_EQ(got, c.expected) << c.args[0];
  }
}

TEST(OptionTableTest, RefusesUnknownOptionsStrayWordsAndValuesOnFlags) {
  // A long option is cut at '=' before lookup, so the message for "--bogus=1" names only
  // "--bogus". A short one is not cut, and "-h=yes" is quoted whole.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--bogus"}, "unknown option '--bogus' (see --help)"},
      {{"--bogus=1"}, "unknown option '--bogus' (see --help)"},
      {{"--help", "stray"}, "unknown option 'stray' (see --help)"},
      {{"--help=yes"}, "--help takes no value"},
      {{"-h=yes"}, "unknown option '-h=yes' (see --help)"},
  };
  for (const auto& [args, error] : cases) EXPECT_EQ(Table().Scan(args).error, error) << args[0];
}

TEST(OptionTableTest, HelpAlignsDescriptionsAndLeavesHiddenOptionsOut) {
  // Descriptions start at column 25: two spaces of indent, the 21 characters of "--export-stats
  // [FILE]" and a gap of two. The 31 characters of the long option don't fit, so its description
  // starts on the next line. Each further line of a description is indented to the same column.
  EXPECT_EQ(Table().HelpText(),
            "  --help                 show this help\n"
            "  --mode NAME            a mode\n"
            "  --export-stats [FILE]  write the records\n"
            "  --a-very-long-option-name VALUE\n"
            "                         first line\n"
            "                         second line\n");
}

TEST(OptionTableTest, ManualPageListsEveryShownOptionInRoff) {
  OptionTable::ManPage page;
  page.program = "aimwell";
  page.section = "6";
  page.version = "aimwell 1.0";
  page.manual = "Games Manual";
  page.summary = "first-person aim trainer";
  page.synopsis = "aimwell [--mode NAME]\naimwell --help";
  // A blank line separates paragraphs. A dot at the start of a line would be read as a roff
  // request and a backslash as an escape, so they must come out as "\&." and "\e".
  page.sectionsBefore = {{"DESCRIPTION", "One paragraph.\n.dot starts this line\n\nA back\\slash."}};
  // An unindented line followed by an indented one becomes a tagged entry, with the first line as
  // its bold tag.
  page.sectionsAfter = {{"FILES", "~/.local/state/aimwell/aimwell.log\n  The log."}};
  const std::string man = Table().ManText(page);
  // The header has to be the very start of the page, with the program name in capitals there and
  // unchanged under NAME.
  EXPECT_EQ(
      man.rfind(
          ".TH AIMWELL 6 \"\" \"aimwell 1.0\" \"Games Manual\"\n.SH NAME\naimwell \\- first\\-person aim trainer\n", 0),
      0u)
      << man;
  // Each fragment is searched for on its own, so this loop says nothing about their order; the
  // section order is checked at the end.
  for (const char* expected :
       {".SH SYNOPSIS\naimwell [\\-\\-mode NAME]\n.br\naimwell \\-\\-help\n",
        ".TP\n\\fB\\-h\\fR, \\fB\\-\\-help\\fR\nshow this help\n", ".TP\n\\fB\\-\\-mode\\fR \\fINAME\\fR\na mode\n",
        "\\fB\\-\\-export\\-stats\\fR [\\fIFILE\\fR]\n", "first line\nsecond line\n",
        ".SH DESCRIPTION\n.PP\nOne paragraph.\n\\&.dot starts this line\n.PP\nA back\\eslash.\n",
        ".SH FILES\n.TP\n\\fB~/.local/state/aimwell/aimwell.log\\fR\nThe log.\n"})
    EXPECT_NE(man.find(expected), std::string::npos) << expected << "\n---\n" << man;
  // Hidden options are left out of the manual too, although Scan still accepts them.
  EXPECT_EQ(man.find("secret"), std::string::npos);
  EXPECT_LT(man.find(".SH DESCRIPTION"), man.find(".SH OPTIONS"));
  EXPECT_LT(man.find(".SH OPTIONS"), man.find(".SH FILES"));
}

}  // namespace
