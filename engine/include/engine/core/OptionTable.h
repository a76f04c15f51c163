#pragma once
// A program's command-line options as one table: the table splits the command line
// into options and values (`--opt value` and `--opt=value`), prints the --help text and
// writes the manual page, so the three never disagree. What a value means is checked
// by the program that reads the options.

#include <string>
#include <utility>
#include <vector>

namespace engine {

struct OptionRow {
  OptionRow(std::string name_, std::string value_, std::string help_, std::string alias_ = "",
            bool valueOptional_ = false, bool hidden_ = false)
      : name(std::move(name_)),
        value(std::move(value_)),
        help(std::move(help_)),
        alias(std::move(alias_)),
        valueOptional(valueOptional_),
        hidden(hidden_) {}
  std::string name;            // "--data-dir"
  std::string value;           // what the value is called in the help ("DIR"); empty: a flag
  std::string help;            // one or more lines ('\n' between them)
  std::string alias;           // another spelling ("-h"), or empty
  bool valueOptional = false;  // the value may be left out (`--export-stats [FILE]`)
  bool hidden = false;         // accepted, but in neither the help nor the manual page
};

/// One option as given on the command line.
struct OptionArg {
  const OptionRow* row = nullptr;
  std::string value;
  bool hasValue = false;  // false: a flag, or a value option given without its value
};

struct OptionScan {
  std::vector<OptionArg> args;
  std::string error;  // non-empty: a one-line message (an unknown option, a value on a flag)
};

class OptionTable {
 public:
  explicit OptionTable(std::vector<OptionRow> rows) : _rows(std::move(rows)) {}

  /// Splits the command line. `--opt=value` always takes the text after '=' as the
  /// value; `--opt value` takes the next word unless it starts with "--" (then, as for
  /// a missing last word, the option has no value and the program says what it needed).
  OptionScan Scan(const std::vector<std::string>& args) const;

  /// The option lines of --help: each option with its value's name, its help beside it.
  std::string HelpText() const;

  /// A manual page (man(7) macros): the sections are given as (title, body) pairs;
  /// "OPTIONS" is written from the table after `sectionsBefore`.
  struct ManPage {
    std::string program;                                              // "aimwell"
    std::string section;                                              // "6"
    std::string version;                                              // "aimwell 0.1.0"
    std::string manual;                                               // "Games Manual"
    std::string summary;                                              // the NAME line's text after the dash
    std::string synopsis;                                             // one line per form
    std::vector<std::pair<std::string, std::string>> sectionsBefore;  // after SYNOPSIS
    std::vector<std::pair<std::string, std::string>> sectionsAfter;   // after OPTIONS
  };
  std::string ManText(const ManPage& page) const;

  const std::vector<OptionRow>& rows() const { return _rows; }

 private:
  const OptionRow* Find(const std::string& name) const;
  std::vector<OptionRow> _rows;
};

/// Text for a roff document: backslashes and hyphens escaped, a line that would
/// start with a control character made safe.
std::string RoffEscape(const std::string& text);

}  // namespace engine
