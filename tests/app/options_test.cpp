/*
 * Feeds lists of command-line words to parse_options and checks both ways it can end: options with
 * a value, or no value and a message in the caller's error string. The options tests hold the
 * accepted spellings and ranges against the refused ones. That message then goes through
 * bad_flags_text to become what the player reads. The help text is checked by itself, against
 * place names chosen per system at build time.
 */
#include "app/options.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavek {
namespace {

TEST(Options, ReadsEveryFlagOfTheHeadlessContract) {
  std::string error;
  const auto options = parse_options({"--headless",    "--game-dir",     "g",     "--keys",
                                      "k.txt",         "--seed",         "1234",  "--clock",
                                      "08:30:00.50",   "--shot-on-exit", "s.png", "--sound-log",
                                      "t.log",         "--record",       "r.txt", "--frames",
                                      "film/%05d.png", "--frames-from",  "18.25", "--sound-wav",
                                      "run.wav",       "--replace-shots"},
                                     error);
  ASSERT_TRUE(options) << error;
  EXPECT_TRUE(options->headless);
  EXPECT_EQ(options->game_dir, "g");
  EXPECT_EQ(options->keys_file, "k.txt");
  EXPECT_EQ(options->seed, 1234.0f);
  // The part after the dot counts hundredths: 08:30:00.50 is 28800 + 1800 + 0.5 = 30600.5 seconds
  // since midnight.
  EXPECT_DOUBLE_EQ(*options->clock_s, 8 * 3600 + 30 * 60 + 0.5);
  EXPECT_EQ(options->shot_on_exit, "s.png");
  EXPECT_EQ(options->sound_log, "t.log");
  EXPECT_EQ(options->record_file, "r.txt");
  EXPECT_EQ(options->frames, "film/%05d.png");
  EXPECT_DOUBLE_EQ(options->frames_from_s, 18.25);
  EXPECT_EQ(options->sound_wav, "run.wav");
  EXPECT_TRUE(options->replace_shots);
  // The result is read without a check, so this line also relies on --headless alone being a
  // complete command line.
  EXPECT_FALSE(parse_options({"--headless"}, error)->replace_shots);
}

TEST(Options, RefusesWhatItCannotRead) {
  // Each inner list is one whole command line. -1e39 is a well-formed number but lies beyond a
  // float, whose limit is about 3.4e38, and 86401 is one more than the 86400 seconds of a day.
  const std::vector<std::vector<std::string>> cases = {
      {"--fast"},
      {"--seed"},
      {"--seed", "soon"},
      {"--seed", "-1e39"},
      {"--clock", "noon"},
      // The clock is two digits a field, as every other number here is read.
      {"--clock", "+1:00:00"},
      {"--clock", " 1: 2: 3"},
      {"--clock", "12:00:00.+5"},
      {"--clock", "12:00:00.5 "},
      {"--clock", "12:00:0x"},
      {"--clock", "24:00:00"},
      {"--clock", "12:60:00"},
      {"--clock", "12-00-00"},
      {"--clock", "12:00:00,50"},
      {"--keys"},
      {"--frames-from", "-1"},
      {"--frames-from", "soon"},
      {"--frames-from", "nan"},
      {"--frames-from", "86401"},
      {"--frames-from", "1.5s"},
      {"extra"}};
  for (const auto& args : cases) {
    // Made anew for each case, so a message left by the case before cannot satisfy the check that
    // error is filled.
    std::string error;
    EXPECT_FALSE(parse_options(args, error)) << args[0] << " " << (args.size() > 1 ? args[1] : "");
    EXPECT_FALSE(error.empty());
  }
}

// An error names the flag and what it takes, in one line, so that a player
// needs no usage text to mend it.
TEST(Options, AnErrorNamesTheFlagAndWhatItTakes) {
  const struct {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"--volume", "loud"}, "--volume needs a whole number from 0 to 100, not \"loud\""},
      {{"--scale", "0"}, "--scale needs a whole number from 1 to 10, not \"0\""},
      {{"--aspect", "wide"}, "--aspect needs crt or square, not \"wide\""},
      {{"--clock", "noon"}, "--clock needs HH:MM:SS or HH:MM:SS.CC, not \"noon\""},
      {{"--headless", "--game-dir"}, "--game-dir needs a folder"},
      {{"--keys"}, "--keys needs a key script to play"},
      {{"--fast"}, "unknown flag \"--fast\""},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(parse_options(c.args, error));
    // The whole message is compared, so a change of wording or of a range in the parser has to be
    // made here too.
    EXPECT_EQ(error, c.error);
    const std::string text = bad_flags_text(error);
    // The message gains a prefix and a second line: unknown flag "--fast" becomes tavek: unknown
    // flag "--fast", then the pointer to --help, each ended by a newline.
    EXPECT_EQ(text, "tavek: " + c.error + "\nsee tavek --help for every flag\n");
  }
}

// The last hundredth before midnight is 86399.99; one more would be 24:00:00, which is refused.
// 09:05:07 gives 32400 + 300 + 7 = 32707, and its fields must be read as decimal: a reader that
// takes a leading 0 for octal would stop at the 9.
TEST(Options, ReadsTheClockAtEachEndOfTheDay) {
  const struct {
    const char* text;
    double seconds;
  } cases[] = {{"00:00:00", 0}, {"23:59:59.99", 86399.99}, {"09:05:07", 9 * 3600 + 5 * 60 + 7}};
  for (const auto& c : cases) {
    std::string error;
    const auto options = parse_options({"--clock", c.text}, error);
    ASSERT_TRUE(options) << c.text << ": " << error;
    EXPECT_DOUBLE_EQ(*options->clock_s, c.seconds) << c.text;
  }
}

// --help names the places where the game keeps its files as the system it
// runs on names them, and never another system's.
TEST(Options, TheHelpNamesThisSystemsOwnPlaces) {
  const std::string help = usage_text();
#ifdef _WIN32
  const std::vector<std::string> named = {"%APPDATA%\\tavek", "%APPDATA%\\tavek\\tavek.conf",
                                          "Pictures\\tavek", "tavek.conf beside tavek.exe"};
  const std::vector<std::string> foreign = {"XDG_", "~/.local", "~/.config"};
#else
  const std::vector<std::string> named = {"$XDG_DATA_HOME/tavek", "~/.local/share/tavek",
                                          "~/.config/tavek/tavek.conf", "~/Pictures"};
  // The last entry is a single backslash, so here the help may not contain one anywhere, not even
  // outside a path.
  const std::vector<std::string> foreign = {"%APPDATA%", "tavek.exe", "\\"};
#endif
  for (const std::string& place : named) {
    EXPECT_NE(help.find(place), std::string::npos) << place << " missing from:\n" << help;
  }
  for (const std::string& place : foreign) {
    EXPECT_EQ(help.find(place), std::string::npos) << place << " named in:\n" << help;
  }
}

}  // namespace
}  // namespace tavek
