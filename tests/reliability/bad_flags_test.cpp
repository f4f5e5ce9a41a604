// A bad command line, as the program itself answers it: the error and where
// to read more, in at most three lines and with the status of bad flags; the
// whole usage is for --help alone.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/options.hpp"
#include "reliability/child_process.hpp"

namespace tavek {
namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(BadFlags, TheProgramNamesTheFlagInAFewLinesAndPointsToHelp) {
  const std::vector<std::vector<std::string>> cases = {
      {"--headless", "--volume", "loud"},
      {"--headless", "--scale"},
      {"--fast"},
  };
  testing::ProcessLimits limits;
  limits.seconds = 30;
  for (const auto& args : cases) {
    const testing::ChildEnd end = testing::run_game_process(args, limits);
    EXPECT_EQ(end.status, 2) << args.back();
    const std::vector<std::string> lines = lines_of(end.errors);
    ASSERT_FALSE(lines.empty()) << args.back();
    EXPECT_LE(lines.size(), 3u) << end.errors;
    EXPECT_NE(lines.front().find(args.size() > 1 ? args[1] : args[0]), std::string::npos)
        << end.errors;
    EXPECT_NE(lines.back().find("--help"), std::string::npos) << end.errors;
    EXPECT_EQ(end.errors.find("usage:"), std::string::npos) << end.errors;
  }
}

}  // namespace
}  // namespace tavek
