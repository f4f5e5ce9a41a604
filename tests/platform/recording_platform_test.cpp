/*
 * Checks that a recorder placed between a platform and the device passes the keys on and can give
 * them back as a key script. Keys typed into the headless platform at set times reach the device
 * through the recorder as the game polls; the recorder's script is then parsed and compared with
 * what was typed. With recording off, the game must read the same keys while the script stays
 * without any.
 */
#include "platform/recording_platform.hpp"

#include <gtest/gtest.h>

#include "platform/headless/headless_platform.hpp"
#include "services/device.hpp"
#include "services/game_folder.hpp"
#include "services/keys.hpp"

namespace tavek {
namespace {

TEST(RecordingPlatform, WritesAScriptThatTypesTheSameKeysAtTheSameTimes) {
  HeadlessPlatform::Options options;
  options.end_when_script_used_up = false;
  // 1.75 s before midnight, so the keys typed at 2.0 s fall on the next day: the recorded waits
  // must not follow the clock back to zero.
  options.clock_s = 23 * 3600 + 59 * 60 + 58.25;
  HeadlessPlatform headless(options);
  headless.type_at(0.5, {'h', 'i'});
  headless.type_at(2.0, {0, scan::kUp, 13, 27, ' ', '#'});
  RecordingPlatform recorder(headless, Recording::On);
  // Polling is also what moves the headless clock on, so the loop below ends.
  Device device(recorder, GameFolder("."));
  while (headless.monotonic_s() < 3.0) device.poll_key();

  const KeyScript script = parse_key_script(recorder.script(42.5f, options.clock_s));
  ASSERT_TRUE(script.seed);
  EXPECT_EQ(*script.seed, 42.5f);
  ASSERT_TRUE(script.clock_s);
  EXPECT_DOUBLE_EQ(*script.clock_s, options.clock_s);

  std::vector<std::uint8_t> keys;
  double due_s = 0.0;
  std::vector<double> key_times;
  for (const ScriptStep& step : script.steps) {
    if (step.kind == ScriptStep::Kind::Wait) due_s += step.seconds;
    for (std::uint8_t k : script.keys(step)) {
      // Each byte gets its own time, so back() is the time of the final '#'.
      keys.push_back(k);
      key_times.push_back(due_s);
    }
  }
  EXPECT_EQ(keys, (std::vector<std::uint8_t>{'h', 'i', 0, scan::kUp, 13, 27, ' ', '#'}));
  EXPECT_NEAR(key_times.front(), 0.5, 0.002);
  EXPECT_NEAR(key_times.back(), 2.0, 0.002);
}

TEST(RecordingPlatform, KeepsNoKeysWhenNotRecording) {
  HeadlessPlatform::Options options;
  options.end_when_script_used_up = false;
  HeadlessPlatform headless(options);
  headless.type_at(0.5, {'h', 'i', 0, scan::kUp});
  RecordingPlatform recorder(headless, Recording::Off);
  Device device(recorder, GameFolder("."));
  std::vector<Key> read;
  while (headless.monotonic_s() < 1.0) {
    // An empty key means none was waiting. The bytes 0 and scan::kUp arrive as one key, so four
    // typed bytes give three keys.
    if (const Key key = device.poll_key(); !key.empty()) read.push_back(key);
  }
  EXPECT_EQ(read, (std::vector<Key>{"h", "i", kCursorUp})) << "the game still gets its keys";
  const KeyScript recorded = parse_key_script(recorder.script(1.0f, 0.0));
  EXPECT_TRUE(recorded.typed.empty());
}

TEST(RecordingPlatform, FormatsTheClockAsTheScriptReadsIt) {
  const struct {
    double clock_s;
    const char* text;
  } cases[] = {{0.0, "00:00:00.00"}, {45296.78, "12:34:56.78"}, {86399.99, "23:59:59.99"}};
  for (const auto& c : cases) {
    EXPECT_EQ(format_clock(c.clock_s), c.text);
    // Half a hundredth of a second, as the text holds only hundredths.
    EXPECT_NEAR(*parse_clock(c.text), c.clock_s, 0.005);
  }
}

}  // namespace
}  // namespace tavek
