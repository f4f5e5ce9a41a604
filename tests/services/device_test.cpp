/*
 * Checks the device's keyboard, speaker, clock, random numbers and fatal errors against a headless
 * platform that keeps its own time. Each test builds a fresh HeadlessDevice, schedules keys at
 * given seconds or feeds it a script, calls the device, then reads monotonic_s() to see how long
 * the call took. Keys have to be scheduled before the call that waits for them. The last tests go
 * through run_program, which turns an error or a ProgramEnd into an exit status.
 */
#include "services/device.hpp"

#include <gtest/gtest.h>

#include "app/run_program.hpp"
#include "platform/headless/headless_platform.hpp"
#include "services/errors.hpp"
#include "support/headless_device.hpp"
#include "support/screen_reader.hpp"

namespace tavek {
namespace {

using testing::HeadlessDevice;
using testing::row_text;

const Key kUpArrow = {'\0', static_cast<char>(scan::kUp)};

TEST(Keyboard, PollKeyReturnsAtOnceAndGivesExtendedKeysWhole) {
  HeadlessDevice d;
  EXPECT_EQ(d.device.poll_key(), "");
  d.platform.type_at(0.0, {0, scan::kUp, 'a'});
  // The keys due at 0.0 are let in here; the first poll then takes the 0 and its scan code
  // together and leaves 'a' for the second.
  d.device.idle();
  EXPECT_EQ(d.device.poll_key(), kUpArrow);
  EXPECT_EQ(d.device.poll_key(), "a");
  EXPECT_EQ(d.device.poll_key(), "");
}

TEST(Keyboard, WaitKeyDeliversAnExtendedKeyAsTwoCharacters) {
  HeadlessDevice d;
  d.platform.type_at(1.5, {0, scan::kUp});
  // The length is given because a plain "\0" literal would make an empty string, which is how
  // poll_key says that no key is there.
  EXPECT_EQ(d.device.wait_key(), std::string(1, '\0'));
  EXPECT_NEAR(d.platform.monotonic_s(), 1.5, 0.002) << "waits until the key comes";
  EXPECT_EQ(d.device.wait_key(), std::string(1, static_cast<char>(scan::kUp)));
}

TEST(Keyboard, SleepSecondsEndsOnAKeyAndLeavesItInTheBuffer) {
  HeadlessDevice d;
  d.platform.type_at(7.0, {'x'});
  // Zero sets no time limit: only the key at 7.0 ends this sleep.
  d.device.sleep_seconds(0);
  EXPECT_NEAR(d.platform.monotonic_s(), 7.0, 0.002);
  EXPECT_EQ(d.device.poll_key(), "x");

  // The poll above emptied the buffer, so this sleep runs its full length, from 7.0 to 9.0.
  d.device.sleep_seconds(2);
  EXPECT_NEAR(d.platform.monotonic_s(), 9.0, 0.1) << "no key: two seconds";
}

TEST(Keyboard, AScriptedKeyWaitsUntilEarlierKeysAreRead) {
  HeadlessDevice d(HeadlessDevice::script_options("key a\nwait 2\nkey Up\nshot s.vkd\n"));
  EXPECT_EQ(d.device.poll_key(), "a");
  EXPECT_EQ(d.device.wait_key(), std::string(1, '\0'));
  EXPECT_NEAR(d.platform.monotonic_s(), 2.0, 0.002);
  // wait_key took only the leading NUL, so poll_key finds the scan code alone instead of a whole
  // extended key.
  EXPECT_EQ(d.device.poll_key(), std::string(1, static_cast<char>(scan::kUp)));
  EXPECT_THROW(d.device.poll_key(), ProgramEnd) << "the script is used up";
  EXPECT_TRUE(std::filesystem::exists(d.folder.path() / "s.vkd"));
}

TEST(Speaker, BeepsQueueOneAfterAnother) {
  HeadlessDevice d;
  d.device.beep(400, 1);
  d.device.beep(500, 2);
  d.device.beep(600, 4);
  const std::vector<ToneRecord>& tones = d.platform.tones();
  ASSERT_EQ(tones.size(), 3u);
  EXPECT_EQ(tones[0].start_s, 0.0);
  // Lengths are in ticks of 1/18.2 s: the second tone starts after 1 tick, the third after 1 + 2 =
  // 3, about 0.165 s.
  EXPECT_NEAR(tones[1].start_s, 1 / 18.2, 0.0011);
  EXPECT_NEAR(tones[2].start_s, 3 / 18.2, 0.0021);
  EXPECT_EQ(tones[2].frequency_hz, 600);
  EXPECT_NEAR(tones[2].duration_ticks, 4, 1e-9);
  EXPECT_NEAR(d.platform.monotonic_s(), 3 / 18.2, 0.0021) << "the last beep returns as it starts";
  EXPECT_EQ(d.platform.tone_log().substr(0, 12), "0.000 400 1\n");
}

TEST(Clock, CountsInTicksFromTheTimeOfDay) {
  HeadlessPlatform::Options options = HeadlessDevice::quiet_options();
  options.clock_s = 3600.0;
  HeadlessDevice d(options);
  EXPECT_EQ(d.device.clock_seconds(), 3600.0f);
  std::vector<float> readings;
  for (int i = 0; i < 500; ++i) {
    const float now = d.device.clock_seconds();
    // Keeps a reading only when it changes, so neighbours in the list are one clock step apart.
    if (readings.empty() || now != readings.back()) readings.push_back(now);
    d.device.idle();
  }
  ASSERT_GE(readings.size(), 9u);
  // Starts at 2 to leave the step away from the first reading unchecked.
  for (std::size_t i = 2; i < readings.size(); ++i) {
    EXPECT_NEAR(readings[i] - readings[i - 1], 1 / 18.2, 0.011) << "one tick a step";
  }
}

TEST(Clock, DelaySecondsEndsAfterItsTimeAlsoAcrossMidnight) {
  // The last two cases pass the day's 86400 seconds: 86399 + 5 ends 4 seconds into the next day.
  // Elapsed time is therefore checked on monotonic_s(), not on the time of day.
  const struct {
    double clock_s, delay_s;
  } cases[] = {{12 * 3600.0, 0.0}, {12 * 3600.0, 3.0}, {86399.0, 5.0}, {86400.0 - 0.3, 1.0}};
  for (const auto& c : cases) {
    HeadlessPlatform::Options options = HeadlessDevice::quiet_options();
    options.clock_s = c.clock_s;
    HeadlessDevice d(options);
    d.device.delay_seconds(c.delay_s);
    EXPECT_NEAR(d.platform.monotonic_s(), c.delay_s, 0.06) << "from " << c.clock_s;
  }
}

TEST(Clock, WaitRetraceKeepsSeventyFramesASecond) {
  HeadlessDevice d;
  d.device.idle();  // off the frame schedule first
  for (int i = 0; i < 350; ++i) d.device.wait_retrace();
  // 350 frames at 70 a second make 5 seconds, give or take one frame.
  EXPECT_NEAR(d.platform.monotonic_s(), 5.0, 1.0 / 70);
  EXPECT_EQ(d.platform.frames_waited(), 350);
}

TEST(Random, StaysInTheUnitIntervalAndRepeatsForASeed) {
  HeadlessDevice d;
  d.device.seed_random(1234.5f);
  std::vector<float> first;
  first.reserve(1000);
  for (int i = 0; i < 1000; ++i) first.push_back(d.device.random_unit());
  d.device.seed_random(1234.5f);
  for (float value : first) {
    EXPECT_EQ(d.device.random_unit(), value);
    EXPECT_GE(value, 0.0f);
    EXPECT_LT(value, 1.0f);
  }
  d.device.seed_random(1234.6f);
  EXPECT_NE(d.device.random_unit(), first[0]);
}

TEST(FatalErrors, IllegalCallsStopTheGame) {
  HeadlessDevice d;
  Sprite sprite;
  // Covers columns 0 to 10, so putting it at x 315 below would cross the right edge of the screen.
  d.device.grab_sprite(0, 0, 10, 10, sprite);
  const std::vector<std::function<void()>> calls = {
      [&] { d.device.move_text_cursor(26, 1); },
      [&] { d.device.move_text_cursor(1, 41); },
      [&] { d.device.move_text_cursor(0, 5); },
      [&] { d.device.put_sprite(315, 0, sprite, PixelAction::Xor); },
      [&] { d.device.draw_circle(50, 50, -1, 1); },
  };
  for (const auto& call : calls) {
    try {
      call();
      // Records the failure without leaving the loop, so the remaining calls are still tried.
      ADD_FAILURE() << "no error";
    } catch (const FatalError& error) {
      EXPECT_EQ(error.message(), fatal::kIllegalFunctionCall);
    }
  }
}

TEST(FatalErrors, ShowTheMessageWaitForAKeyAndEndWithStatusOne) {
  HeadlessDevice d;
  d.platform.type_at(0.0, {'q'});  // typed before the error: discarded
  d.platform.type_at(3.0, {'k'});
  d.device.set_graphics_mode();
  d.device.move_text_cursor(5, 10);
  // Leaves the cursor in the middle of row 5; the message is expected to start on a fresh line,
  // row 6.
  d.device.print_text("half a line", LineEnd::None);
  const int status = run_program(d.device, [&] {
    // Lets the 'q' arrive before the error, so that there is an early key to discard.
    d.device.idle();
    d.device.load_picture("nowhere.vkd");
  });
  EXPECT_EQ(status, 1);
  // The message wraps over as many rows as the folder's name needs.
  const std::string message =
      "File not found in load_picture \"nowhere.vkd\" (looked in " + d.folder.path().string() + ")";
  // Rounds up to whole rows of 40: 40 characters give 1 row, 41 give 2.
  const int rows = (static_cast<int>(message.size()) + 39) / 40;
  std::string shown;
  for (int r = 6; r < 6 + rows; ++r) {
    std::string row = row_text(d.device.screen(), r);
    // Pads each row but the last back to 40, so a space that falls at the end of a row still
    // counts in the comparison.
    if (r < 5 + rows) row.resize(40, ' ');
    shown += row;
  }
  EXPECT_EQ(shown, message);
  EXPECT_EQ(row_text(d.device.screen(), 6 + rows), "Hit any key to return to system");
  EXPECT_NEAR(d.platform.monotonic_s(), 3.0, 0.002) << "waited for the key typed later";
}

TEST(FatalErrors, AScriptUsedUpAtTheErrorsKeyWaitStillEndsWithStatusOne) {
  HeadlessDevice d(HeadlessDevice::script_options("key a\n"));
  // The error's status 1 holds even when the script runs out during its key wait; a ProgramEnd
  // thrown by the program itself gives its own status, here 0.
  EXPECT_EQ(run_program(d.device, [&] { d.device.load_picture("gone.vkd"); }), 1);
  EXPECT_EQ(run_program(d.device, [&] { throw ProgramEnd{0}; }), 0);
}

}  // namespace
}  // namespace tavek
