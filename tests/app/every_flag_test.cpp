// A flag lives in several places: the parser, the usage text, the README's
// lists, the manual page (tests/install/man_page.sh) and the page's choice of
// the flags it takes. These tests name the place a new flag is still missing
// from.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.hpp"

namespace tavek {
namespace {

// Every flag, a value it takes (empty for a switch), and whether a page in
// the browser takes it. A page has no files, no window and no headless run,
// so the flags for those are refused there on purpose.
struct FlagCase {
  std::string flag;
  std::string value;
  bool on_page;
};

const std::vector<FlagCase>& every_flag() {
  static const std::vector<FlagCase> flags = {
      {"--headless", "", false},
      {"--game-dir", "g", true},
      {"--keys", "k.txt", false},
      {"--seed", "7", true},
      {"--clock", "12:00:00", true},
      {"--shot-on-exit", "s.png", false},
      {"--sound-log", "t.log", false},
      {"--record", "r.txt", false},
      {"--frames", "f/%05d.png", false},
      {"--frames-from", "18.5", false},
      {"--sound-wav", "s.wav", false},
      {"--replace-shots", "", false},
      {"--aspect", "square", false},
      {"--fullscreen", "", false},
      {"--window", "", false},
      {"--volume", "30", true},
      {"--mute", "", true},
      {"--scale", "3", false},
      {"--palette", "clear", true},
      {"--check-data", "", false},
      {"--help", "", false},
      {"--version", "", false},
  };
  return flags;
}

std::string file_text(const std::string& path_in_source) {
  std::ifstream in(std::string(TAVEK_SOURCE_DIR) + "/" + path_in_source, std::ios::binary);
  EXPECT_TRUE(in) << "cannot read " << path_in_source;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> flags_in(const std::string& text) {
  static const std::regex flag(R"(--[a-z][a-z-]*[a-z])");
  std::set<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), flag); it != std::sregex_iterator();
       ++it) {
    found.insert(it->str());
  }
  return found;
}

// The quoted flags the parser compares with, as its source spells them.
std::set<std::string> flags_the_parser_reads() {
  const std::string source = file_text("src/app/options.cpp");
  static const std::regex quoted("\"(--[a-z][a-z-]*[a-z])\"");
  std::set<std::string> found;
  for (auto it = std::sregex_iterator(source.begin(), source.end(), quoted);
       it != std::sregex_iterator(); ++it) {
    found.insert((*it)[1].str());
  }
  return found;
}

TEST(EveryFlag, TheUsageTextAndThisTableListWhatTheParserReads) {
  const std::set<std::string> usage = flags_in(usage_text());
  std::set<std::string> table;
  for (const FlagCase& c : every_flag()) table.insert(c.flag);
  for (const std::string& flag : flags_the_parser_reads()) {
    EXPECT_TRUE(usage.count(flag)) << flag << ": src/app/options.cpp reads it; add it to "
                                   << "usage_text() in the same file";
  }
  for (const std::string& flag : usage) {
    EXPECT_TRUE(table.count(flag))
        << flag << ": add it to every_flag() in tests/app/every_flag_test.cpp, with a value "
        << "it takes and whether a page in the browser takes it";
  }
  for (const std::string& flag : table) {
    EXPECT_TRUE(usage.count(flag)) << flag << ": in this test's table but not in usage_text()";
  }
}

TEST(EveryFlag, TheParserTakesEachWithItsValue) {
  for (const FlagCase& c : every_flag()) {
    std::vector<std::string> args = {c.flag};
    if (!c.value.empty()) args.push_back(c.value);
    std::string error;
    EXPECT_TRUE(parse_options(args, error)) << c.flag << " " << c.value << ": " << error;
  }
}

// A flag given without its value says what the value is: what_it_takes in
// src/app/options.cpp has a line for each.
TEST(EveryFlag, AFlagWithoutItsValueSaysWhatItTakes) {
  for (const FlagCase& c : every_flag()) {
    if (c.value.empty()) continue;
    std::string error;
    EXPECT_FALSE(parse_options({c.flag}, error)) << c.flag;
    EXPECT_EQ(error.rfind(c.flag + " needs ", 0), 0u) << error;
    EXPECT_EQ(error.find("needs a value"), std::string::npos)
        << c.flag << ": add what it takes to what_it_takes() in src/app/options.cpp";
  }
}

// The README lists every flag in "Headless runs" or "Flags for the window",
// so a player finds each without reading the code.
TEST(EveryFlag, TheReadmeNamesEach) {
  const std::set<std::string> readme = flags_in(file_text("README.md"));
  for (const FlagCase& c : every_flag()) {
    EXPECT_TRUE(readme.count(c.flag))
        << c.flag << ": add it to the README, under \"Flags for the window\" or in the "
        << "synopsis of \"Headless runs\"";
  }
}

// A page reads its address with the command line's parser and then keeps
// only the flags parse_page_options lets through; every other flag is
// refused with "no flag ... on a page".
TEST(EveryFlag, ThePageTakesOrRefusesEachOnPurpose) {
  for (const FlagCase& c : every_flag()) {
    std::vector<std::string> args = {c.flag};
    if (!c.value.empty()) args.push_back(c.value);
    std::string error;
    const bool taken = parse_page_options(args, error).has_value();
    if (c.on_page) {
      EXPECT_TRUE(taken) << c.flag << ": a page should take it, but " << error
                         << "; add it to the flags parse_page_options lets through";
    } else {
      EXPECT_FALSE(taken) << c.flag << ": a page takes it; mark it on_page in every_flag()";
      if (!taken) {
        EXPECT_EQ(error, "no flag \"" + c.flag + "\" on a page");
      }
    }
  }
}

}  // namespace
}  // namespace tavek
