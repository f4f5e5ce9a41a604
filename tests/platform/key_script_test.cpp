/*
 * Checks how the text of a key script becomes steps, and how it is written back. A parse yields an
 * optional seed and clock for the whole run, then the steps in the order of the text; the bytes a
 * step types are fetched through the script that holds it. Key names and key bytes must convert
 * both ways, bad input must raise an error that names its line, and a long recorded pause must
 * survive being written and parsed again.
 */
#include "platform/key_script.hpp"

#include <gtest/gtest.h>

#include "platform/pc.hpp"
#include "screen/screen.hpp"

namespace tavek {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies the span into a vector so that it can be compared whole; at() makes a missing step throw
// instead of reading past the end.
Bytes keys_of(const KeyScript& script, std::size_t step) {
  const std::span<const std::uint8_t> keys = script.keys(script.steps.at(step));
  return Bytes(keys.begin(), keys.end());
}

TEST(KeyScript, ReadsEveryDirective) {
  const KeyScript script = parse_key_script(
      "# a comment line\n"
      "seed 1234\n"
      "clock 23:59:58.50\n"
      "key Enter   # trailing comment\n"
      "key a\n"
      "key Up\n"
      "key f10\n"
      "text HELLO WORLD     # one key a character\n"
      "text a#b\n"
      "wait 2.5\n"
      "shot title.png\n"
      "\n");
  ASSERT_TRUE(script.seed);
  EXPECT_EQ(*script.seed, 1234.0f);
  ASSERT_TRUE(script.clock_s);
  // 23 * 3600 + 59 * 60 + 58.5 seconds after midnight.
  EXPECT_DOUBLE_EQ(*script.clock_s, 86398.5);
  // Four keys, two texts, the wait and the shot: seed and clock set values of the script and add
  // no step.
  ASSERT_EQ(script.steps.size(), 8u);
  EXPECT_EQ(keys_of(script, 0), Bytes{13});
  EXPECT_EQ(keys_of(script, 1), Bytes{'a'});
  EXPECT_EQ(keys_of(script, 2), (Bytes{0, 72}));
  EXPECT_EQ(keys_of(script, 3), (Bytes{0, 68}));
  const std::string typed = "HELLO WORLD";
  // The blank between the words is typed, those before the trailing comment are not. In a#b below,
  // no blank stands before the #, so it is typed too.
  EXPECT_EQ(keys_of(script, 4), Bytes(typed.begin(), typed.end()));
  EXPECT_EQ(keys_of(script, 5), (Bytes{'a', '#', 'b'}));
  EXPECT_EQ(script.steps[6].kind, ScriptStep::Kind::Wait);
  EXPECT_DOUBLE_EQ(script.steps[6].seconds, 2.5);
  EXPECT_EQ(script.steps[7].kind, ScriptStep::Kind::Shot);
  EXPECT_EQ(script.file(script.steps[7]), "title.png");
  EXPECT_EQ(script.steps[7].line, 11);
}

TEST(KeyScript, KeyNamesCoverTheKeyboard) {
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"Esc", {27}},     {"Backspace", {8}}, {"Space", {32}},   {"Tab", {9}},     {"Down", {0, 80}},
      {"Left", {0, 75}}, {"Right", {0, 77}}, {"Home", {0, 71}}, {"End", {0, 79}}, {"PgUp", {0, 73}},
      {"PgDn", {0, 81}}, {"Ins", {0, 82}},   {"Del", {0, 83}},  {"F1", {0, 59}},  {"F12", {0, 134}},
      {"8", {'8'}},      {"%", {'%'}},       {"Hash", {'#'}},
  };
  for (const auto& c : cases) {
    const auto bytes = key_bytes(c.name);
    ASSERT_TRUE(bytes) << c.name;
    EXPECT_EQ(*bytes, c.bytes) << c.name;
    std::size_t used = 0;
    // Only the bytes must survive the round trip, not the spelling of the name. key_name reports
    // in used how many bytes the key took: 1 for a plain key, 2 for one that starts with 0.
    EXPECT_EQ(key_bytes(key_name(c.bytes, 0, used)), c.bytes) << "round trip of " << c.name;
    EXPECT_EQ(used, c.bytes.size());
  }
}

TEST(KeyScript, ErrorsNameTheLine) {
  std::string days_of_waiting;  // as long as the clock can count, a day at a time
  for (int day = 0; day < 11574; ++day) days_of_waiting += "wait 86400\n";
  const struct {
    std::string script;
    std::string message;
  } cases[] = {
      {"key Enter\nkey Banana\n", "line 2: unknown key name"},
      {"\n\npress a\n", "line 3: unknown directive"},
      {"wait soon\n", "line 1: wait needs"},
      {"wait -1\n", "line 1: wait needs"},
      {"key a\nwait 1e308\n", "line 2: wait needs at most 86400 seconds (a day)"},
      {"wait 86400.5\n", "line 1: wait needs at most 86400 seconds"},
      {days_of_waiting + "key a\nwait 86400\n", "line 11576: the script waits longer"},
      {"key " + std::string(5000, 'B') + "\n",
       "line 1: unknown key name \"" + std::string(40, 'B') + "\" (cut short)"},
      {"key Ba\x1b[2Jnana\n", "line 1: unknown key name \"Ba?[2Jnana\""},
      {std::string(100, 'x') + "\n", "line 1: unknown directive \"" + std::string(40, 'x') + "\""},
      {"clock 25:00:00\n", "line 1: clock needs"},
      {"clock 12:00\n", "line 1: clock needs"},
      {"clock +1:-0:00\n", "line 1: clock needs"},
      {"seed x\n", "line 1: seed needs"},
      {"seed 1e39\n", "line 1: seed needs"},  // beyond a single-precision real
      {"key\n", "line 1: unknown key name"},
      {"text\n", "line 1: text needs"},
      {"shot\n", "line 1: shot needs"},
  };
  for (const auto& c : cases) {
    try {
      parse_key_script(c.script);
      ADD_FAILURE() << "accepted: " << c.script;
    } catch (const KeyScriptError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace tavek

namespace tavek {
namespace {

// A recording in which the player left the game alone for more than a day
// still reads: the pause is written as waits of at most a day each.
TEST(KeyScript, ARecordedPauseLongerThanADayReadsBackWhole) {
  // The pause before b lasts 200000.25 s, so it needs at least three waits: two full days and
  // 27200.25 s.
  const std::string written =
      write_key_script(1.0f, 0.0, {{0.5, {'a'}}, {200000.75, {'b'}}, {200001.0, {'c'}}});
  const KeyScript script = parse_key_script(written);
  std::vector<double> key_times;
  double due_s = 0.0;
  for (const ScriptStep& step : script.steps) {
    if (step.kind == ScriptStep::Kind::Wait) {
      EXPECT_LE(step.seconds, kLongestScriptWait_s);
      due_s += step.seconds;
    } else {
      // A key falls due at the sum of all waits before it, however many waits a pause was split
      // into.
      key_times.push_back(due_s);
    }
  }
  ASSERT_EQ(key_times.size(), 3u);
  EXPECT_NEAR(key_times[0], 0.5, 1e-9);
  EXPECT_NEAR(key_times[1], 200000.75, 1e-6);
  EXPECT_NEAR(key_times[2], 200001.0, 1e-6);
}

}  // namespace
}  // namespace tavek
