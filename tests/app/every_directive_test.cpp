// A key-script directive lives in several places: its parser in the table of
// platform/key_script.cpp, the ScriptPlayer's case for its kind of step, the
// usage text, the README's "Headless runs" and the manual page's KEY
// SCRIPTS. These tests name the place a new directive is still missing from;
// a kind of step the player does not handle stops the build
// (platform/script_player.cpp makes a missing case an error).

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <string_view>

#include "app/options.hpp"
#include "platform/key_script.hpp"

namespace tavek {
namespace {

std::string file_text(const std::string& path_in_source) {
  std::ifstream in(std::string(TAVEK_SOURCE_DIR) + "/" + path_in_source, std::ios::binary);
  EXPECT_TRUE(in) << "cannot read " << path_in_source;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The part of `text` from the line that starts with `start` to the next that
// starts with `end` (or to its end).
std::string part_of(const std::string& text, const std::string& start, const std::string& end) {
  const std::size_t from = text.find("\n" + start);
  if (from == std::string::npos) return "";
  const std::size_t to = text.find("\n" + end, from + start.size() + 1);
  return text.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

// The README's key-script block: the code block after "A key script has".
std::string readme_scripts() {
  const std::string headless = part_of(file_text("README.md"), "## Headless runs", "## ");
  const std::size_t block = headless.find("A key script has");
  const std::size_t open = headless.find("```", block);
  const std::size_t close = headless.find("```", open + 3);
  if (block == std::string::npos || open == std::string::npos || close == std::string::npos) {
    return "";
  }
  return headless.substr(open, close - open);
}

std::string man_scripts() { return part_of(file_text("dist/tavek.6"), ".SH KEY SCRIPTS", ".SH "); }

bool has_line(const std::string& text, const std::string& pattern) {
  return std::regex_search(text, std::regex(pattern, std::regex::multiline));
}

bool names_word(const std::string& text, const std::string& word) {
  return std::regex_search(text, std::regex("(^|[^A-Za-z0-9])" + word + "([^A-Za-z0-9]|$)"));
}

TEST(EveryDirective, ItsParserTakesItsOwnExample) {
  for (const KeyScriptDirective& d : key_script_directives()) {
    EXPECT_NO_THROW(parse_key_script(std::string(d.example) + "\n"))
        << d.word << ": the example of its row in key_script.cpp's table does not parse";
    EXPECT_TRUE(std::string_view(d.example).starts_with(std::string(d.word) + " "))
        << d.word << ": its row's example begins with another word";
  }
}

TEST(EveryDirective, TheUsageListsIt) {
  const std::string usage = usage_text();
  for (const KeyScriptDirective& d : key_script_directives()) {
    EXPECT_TRUE(has_line(usage, "^  " + std::string(d.example) + " +\\S"))
        << d.word << ": usage_text() (src/app/options.cpp) does not list it";
  }
}

TEST(EveryDirective, TheReadmeListsIt) {
  const std::string block = readme_scripts();
  ASSERT_FALSE(block.empty()) << "README.md: no key-script block under \"Headless runs\"";
  for (const KeyScriptDirective& d : key_script_directives()) {
    EXPECT_TRUE(has_line(block, "^" + std::string(d.word) + " "))
        << d.word << ": add a line for it to the README's key-script block (\"Headless runs\")";
  }
}

TEST(EveryDirective, TheManualPageListsIt) {
  const std::string section = man_scripts();
  ASSERT_FALSE(section.empty()) << "dist/tavek.6 has no KEY SCRIPTS section";
  for (const KeyScriptDirective& d : key_script_directives()) {
    EXPECT_TRUE(has_line(section, "^\\.BI? \"?" + std::string(d.word) + "( |\"|$)"))
        << d.word << ": add a .TP entry for it under KEY SCRIPTS in dist/tavek.6";
  }
}

// Every key `key` takes by name, Hash among them, which recordings write for
// "#"; the README and the manual page write the function keys as a range.
TEST(EveryDirective, EveryKeyNameIsDocumented) {
  const std::string readme = readme_scripts();
  const std::string man = man_scripts();
  const std::regex function_key("F[0-9]+");
  for (const std::string& name : key_names()) {
    if (std::regex_match(name, function_key)) {
      EXPECT_TRUE(readme.find("F1..F12") != std::string::npos) << name << ": README";
      EXPECT_TRUE(names_word(man, "F1") && names_word(man, "F12")) << name << ": dist/tavek.6";
      continue;
    }
    EXPECT_TRUE(names_word(readme, name))
        << "key " << name << ": name it in the README's key-script block";
    EXPECT_TRUE(names_word(man, name)) << "key " << name << ": name it under KEY SCRIPTS in "
                                       << "dist/tavek.6";
  }
}

}  // namespace
}  // namespace tavek
