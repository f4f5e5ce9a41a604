#include "platform/headless/headless_platform.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/headless_device.hpp"

namespace tavek {
namespace {

using testing::HeadlessDevice;

// A waiting game's clock moves on by whole milliseconds, and lands on the
// first millisecond at or after the moment anything it waits for happens:
// the moment is the same as if every millisecond had been a pass of its own,
// but the passes between are skipped. A pass is one idle().
TEST(HeadlessWaiting, EachWaitEndsOnItsMillisecondAndSkipsThePassesBetween) {
  const struct {
    const char* what;
    std::string script;
    std::function<void(HeadlessDevice&)> wait;
    double ends_at_s;
    long most_passes;
    long least_passes = 0;
  } cases[] = {
      // A game waiting for a key reads no clock, so none of the ticks
      // between matters to it: a day's wait costs what a second's does.
      {"a script's hour's wait", "wait 3600\nkey x\n",
       [](HeadlessDevice& d) { d.device.wait_key(); }, 3600.0, 10},
      {"a script's day's wait", "wait 86400\nkey x\n",
       [](HeadlessDevice& d) { d.device.wait_key(); }, 86400.0, 10},
      // A game that reads the clock as it waits sees every tick: an hour
      // holds 65,520.
      {"an hour polled on the clock", "wait 3600\nkey x\n",
       [](HeadlessDevice& d) {
         while (d.device.poll_key().empty()) d.device.clock_seconds();
       },
       3600.0, 2 * 65520 + 10, 65520},
      {"a script's wait off the millisecond", "wait 2.0004\nkey x\n",
       [](HeadlessDevice& d) { d.device.wait_key(); }, 2.001, 2 * 37 + 10},
      {"a key typed ahead", "",
       [](HeadlessDevice& d) {
         d.platform.type_at(10.0002, {'x'});
         d.device.wait_key();
       },
       10.001, 2 * 182 + 10},
      // The second beep waits for the first tone's end, 1/18.2 s on.
      {"a tone's end", "",
       [](HeadlessDevice& d) {
         d.device.beep(400, 1);
         d.device.beep(400, 1);
         d.device.beep(400, 1);
       },
       0.110, 10},
      // delay_seconds counts in the clock's ticks: two seconds from 12:00:00,
      // itself a tick, end on the 37th tick after it.
      {"a delay on the clock", "", [](HeadlessDevice& d) { d.device.delay_seconds(2.0); }, 2.033,
       2 * 37 + 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessPlatform::Options options = HeadlessDevice::quiet_options();
    options.script = parse_key_script(c.script);
    HeadlessDevice d(std::move(options));
    long passes = 0;
    d.platform.on_tick([&](double) { ++passes; });
    c.wait(d);
    EXPECT_NEAR(d.platform.monotonic_s(), c.ends_at_s, 1e-6);
    EXPECT_LE(passes, c.most_passes);
    EXPECT_GE(passes, c.least_passes);
  }
}

TEST(HeadlessWaiting, TonesAreKeptOnlyWhenAskedForAndStillTakeTheirTime) {
  for (const bool keep : {false, true}) {
    SCOPED_TRACE(keep ? "kept" : "not kept");
    HeadlessPlatform::Options options = HeadlessDevice::quiet_options();
    options.keep_tones = keep;
    HeadlessDevice d(std::move(options));
    d.device.beep(500, 2);
    d.device.beep(200, 1);
    EXPECT_NEAR(d.platform.monotonic_s(), 0.110, 1e-6) << "the second waited for the first";
    EXPECT_EQ(d.platform.tones().size(), keep ? 2u : 0u);
    EXPECT_EQ(d.platform.tone_log(), keep ? "0.000 500 2\n0.110 200 1\n" : "");
  }
}

}  // namespace
}  // namespace tavek
