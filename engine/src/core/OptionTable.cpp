/*
 * Keeps one table of option rows and uses it to scan command-line words, to lay out the help text
 * and to write a roff man page. A scan returns pointers into the table, so the rows must stay
 * alive and in place while its result is in use. The two text writers skip hidden rows, but Scan
 * still accepts them.
 */
#include "engine/core/OptionTable.h"

#include <sstream>

namespace engine {
namespace {
// The help column: options and their values to the left, what they do from here on.
constexpr std::size_t HELP_COLUMN = 25;

// A final newline adds no empty line, and empty text gives no lines at all.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

std::string ValueLabel(const OptionRow& row) {
  if (row.value.empty()) return "";
  return row.valueOptional ? " [" + row.value + "]" : " " + row.value;
}

// A paragraph of a section's body: "TERM\n  text..." is a tagged paragraph (the term
// in bold), anything else running text.
void WriteParagraph(std::string& out, const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  // rfind with position 0 tests only the start of the string. A tagged paragraph needs an
  // unindented first line and a second line indented by at least two spaces.
  const bool tagged = lines.size() > 1 && lines[0].rfind(' ', 0) != 0 && lines[1].rfind("  ", 0) == 0;
  std::size_t first = 0;
  if (tagged) {
    out += ".TP\n\\fB" + RoffEscape(lines[0]) + "\\fR\n";
    first = 1;
  } else {
    out += ".PP\n";
  }
  for (std::size_t i = first; i < lines.size(); ++i) {
    // Leading spaces are dropped because roff breaks the output line at an input line that begins
    // with a space.
    const std::size_t start = lines[i].find_first_not_of(' ');
    out += RoffEscape(start == std::string::npos ? "" : lines[i].substr(start)) + "\n";
  }
}

void WriteSection(std::string& out, const std::string& title, const std::string& body) {
  out += ".SH " + title + "\n";
  std::vector<std::string> paragraph;
  for (const std::string& line : SplitLines(body)) {
    // An empty line ends the paragraph. Several in a row do no harm, since WriteParagraph ignores
    // an empty list.
    if (line.empty()) {
      WriteParagraph(out, paragraph);
      paragraph.clear();
    } else {
      paragraph.push_back(line);
    }
  }
  // The last paragraph has no empty line after it, so it is written here.
  WriteParagraph(out, paragraph);
}
}  // namespace

// The check for a leading '.' or quote looks at the start of the text only, so text with several
// lines must be passed one line at a time. For example, ".x" becomes "\&.x".
std::string RoffEscape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";
    else
      out += c;
  }
  // A line starting with '.' or '\'' would be read as a request.
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

// Names match exactly. An empty alias means the row has none and must not match an empty word.
const OptionRow* OptionTable::Find(const std::string& name) const {
  for (const OptionRow& row : _rows)
    if (row.name == name || (!row.alias.empty() && row.alias == name)) return &row;
  return nullptr;
}

OptionScan OptionTable::Scan(const std::vector<std::string>& args) const {
  OptionScan scan;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    // Only words that start with "--" are split at '='. "--size=3" gives the name "--size" and the
    // value "3"; without a split, substr takes the whole word.
    const std::size_t equals = word.rfind("--", 0) == 0 ? word.find('=') : std::string::npos;
    const std::string name = word.substr(0, equals);
    const OptionRow* row = Find(name);
    if (!row) {
      // The first error ends the scan, and the arguments read before it stay in the result.
      scan.error = "unknown option '" + name + "' (see --help)";
      return scan;
    }
    OptionArg arg;
    arg.row = row;
    if (equals != std::string::npos) {
      if (row->value.empty()) {
        scan.error = row->name + " takes no value";
        return scan;
      }
      arg.value = word.substr(equals + 1);
      // "--size=" counts as having a value, an empty one, which hasValue tells apart from no value
      // given.
      arg.hasValue = true;
    } else if (!row->value.empty() && i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
      // The next word is consumed unless it starts with "--", so "-5" can be a value. With no word
      // to take, the option is still added with hasValue false, and the caller must check it.
      arg.value = args[++i];
      arg.hasValue = true;
    }
    scan.args.push_back(std::move(arg));
  }
  return scan;
}

std::string OptionTable::HelpText() const {
  std::string out;
  for (const OptionRow& row : _rows) {
    if (row.hidden) continue;
    std::string left = "  " + row.name + ValueLabel(row);
    const std::vector<std::string> lines = SplitLines(row.help);
    // One space must remain before the help column: a left part of 24 characters shares the line
    // with the help, while one of 25 gets its own line.
    if (left.size() + 1 > HELP_COLUMN) {
      out += left + "\n";
      left.clear();
    }
    // The i == 0 case prints the option even when its help is empty.
    for (std::size_t i = 0; i < lines.size() || i == 0; ++i) {
      left.resize(HELP_COLUMN, ' ');
      out += left + (i < lines.size() ? lines[i] : "") + "\n";
      left.clear();
    }
  }
  return out;
}

std::string OptionTable::ManText(const ManPage& page) const {
  std::string upper;
  for (char c : page.program) upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  std::string out;
  out += ".TH " + RoffEscape(upper) + " " + page.section + " \"\" \"" + RoffEscape(page.version) + "\" \"" +
         page.manual + "\"\n";
  out += ".SH NAME\n" + RoffEscape(page.program) + " \\- " + RoffEscape(page.summary) + "\n";
  out += ".SH SYNOPSIS\n";
  bool firstForm = true;
  for (const std::string& form : SplitLines(page.synopsis)) {
    // Roff would otherwise fill the synopsis forms into one running line.
    if (!firstForm) out += ".br\n";
    out += RoffEscape(form) + "\n";
    firstForm = false;
  }
  for (const auto& [title, body] : page.sectionsBefore) WriteSection(out, title, body);
  out += ".SH OPTIONS\n";
  for (const OptionRow& row : _rows) {
    if (row.hidden) continue;
    out += ".TP\n";
    if (!row.alias.empty()) out += "\\fB" + RoffEscape(row.alias) + "\\fR, ";
    out += "\\fB" + RoffEscape(row.name) + "\\fR";
    if (!row.value.empty()) {
      const std::string value = "\\fI" + RoffEscape(row.value) + "\\fR";
      out += row.valueOptional ? " [" + value + "]" : " " + value;
    }
    out += "\n";
    for (const std::string& line : SplitLines(row.help)) {
      const std::size_t start = line.find_first_not_of(' ');
      if (start != std::string::npos) out += RoffEscape(line.substr(start)) + "\n";
    }
  }
  for (const auto& [title, body] : page.sectionsAfter) WriteSection(out, title, body);
  return out;
}

}  // namespace engine
