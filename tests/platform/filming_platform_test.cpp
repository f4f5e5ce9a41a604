#include "platform/filming_platform.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "formats/regular_file.hpp"
#include "formats/whole_file.hpp"
#include "platform/frame_pattern.hpp"
#include "platform/headless/headless_platform.hpp"
#include "services/device.hpp"
#include "services/game_folder.hpp"
#include "support/headless_device.hpp"
#include "support/windows_skips.hpp"
#include "text/ascii.hpp"

namespace tavek {
namespace {

using testing::HeadlessDevice;
using testing::TempFolder;

TEST(FramePattern, NamesFramesByItsOneNumberField) {
  TempFolder folder;
  const std::string in = folder.path().string() + "/";
  const struct {
    std::string pattern;
    int number;
    std::string name;
  } cases[] = {
      {in + "%05d.png", 1, "00001.png"},          {in + "%05d.png", 1234567, "1234567.png"},
      {in + "take-%d.vkd", 42, "take-42.vkd"},    {in + "%02d.PNG", 3, "03.PNG"},
      {in + "100%%-%03d.png", 7, "100%-007.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    std::string problem;
    const std::optional<FramePattern> pattern = FramePattern::parse(c.pattern, problem);
    ASSERT_TRUE(pattern) << problem;
    EXPECT_EQ(pattern->file_name(c.number), c.name);
    EXPECT_EQ(pattern->folder(), folder.path());
    EXPECT_TRUE(pattern->names(c.name));
  }
  // What a film would write, for the check that it writes no game file.
  std::string problem_of_film;
  const std::optional<FramePattern> film =
      FramePattern::parse(in + "Take%03d.png", problem_of_film);
  ASSERT_TRUE(film) << problem_of_film;
  const struct {
    const char* name;
    bool named;
  } names[] = {
      {"Take001.png", true},  {"TAKE1234.PNG", true},  {"take01.png", false},
      {"Take000.png", false}, {"Take0001.png", false}, {"Take001.pngx", false},
      {"Take.png", false},    {"Take00a.png", false},
  };
  for (const auto& n : names) EXPECT_EQ(film->names(n.name), n.named) << n.name;
  std::string problem;
  const std::optional<FramePattern> here = FramePattern::parse("%d.png", problem);
  ASSERT_TRUE(here) << problem;
  EXPECT_EQ(here->folder(), ".");
  EXPECT_FALSE(here->one_file());
  // A name with no number field is the whole film in one animated PNG.
  const std::optional<FramePattern> one = FramePattern::parse(in + "Bridge.PNG", problem);
  ASSERT_TRUE(one) << problem;
  EXPECT_TRUE(one->one_file());
  EXPECT_EQ(one->file_name(1), "Bridge.PNG");
  EXPECT_EQ(one->file_name(7), "Bridge.PNG");
  EXPECT_TRUE(one->names("bridge.png"));
  EXPECT_FALSE(one->names("bridge1.png"));
}

TEST(FramePattern, RefusesWhatNamesNoFilmOfScreenFiles) {
  TempFolder folder;
  const std::string in = folder.path().string() + "/";
  const struct {
    std::string pattern;
    const char* says;
  } cases[] = {
      {in + "film.vkd", "no number field"},    {in + "%d-%03d.png", "more than one number field"},
      {in + "%5d.png", "no number field"},     {in + "%0d.png", "no number field"},
      {in + "%010d.png", "no number field"},   {in + "%s.png", "no number field"},
      {in + "%d%.png", "no number field"},     {in + "%d.gif", "must end in .png or .vkd"},
      {in + "%d", "must end in .png or .vkd"}, {in + "gone/%d.png", "folder that does not exist"},
      {in + "%d/1.png", "not in its folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    std::string problem;
    EXPECT_FALSE(FramePattern::parse(c.pattern, problem));
    EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
  }
}

// A device whose screen is filmed into a scratch folder as picture files.
struct FilmedDevice {
  FilmedDevice()
      : headless(HeadlessDevice::quiet_options()),
        filming(headless, pattern((film.path() / "%03d.vkd").string()),
                HeldFolder::open(film.path())),
        device(filming, GameFolder(film.path())) {}

  static FramePattern pattern(const std::string& text) {
    std::string problem;
    std::optional<FramePattern> parsed = FramePattern::parse(text, problem);
    EXPECT_TRUE(parsed) << problem;
    return *parsed;
  }

  // frames.txt, a line a frame: the file name and the time.
  std::vector<std::pair<std::string, double>> listed() const {
    std::vector<std::pair<std::string, double>> frames;
    const auto bytes = read_file_bytes(film.path() / "frames.txt");
    if (!bytes) return frames;
    for (const std::string& line : split_lines(std::string(bytes->begin(), bytes->end()))) {
      std::istringstream fields(line);
      std::string name;
      double at_s = -1;
      fields >> name >> at_s;
      frames.emplace_back(name, at_s);
    }
    return frames;
  }

  // The colour of pixel (x, y) in the frame file `name`.
  int pixel_of(const std::string& name, int x, int y) const {
    const auto bytes = read_file_bytes(film.path() / name);
    if (!bytes || bytes->size() != 7 + kScreenBytes) return -1;
    return (*bytes)[7 + static_cast<std::size_t>(y * kScreenWidth + x)];
  }

  void idle_until(double at_s) {
    while (headless.monotonic_s() < at_s) device.idle();
  }

  TempFolder film;
  HeadlessPlatform headless;
  FilmingPlatform filming;
  Device device;
};

TEST(FilmingPlatform, FilmsEachNewScreenAtMostOnceAFrame) {
  FilmedDevice f;
  f.device.idle();  // the black screen, at once
  // A change a millisecond later waits for the next 1/70 s.
  f.device.set_pixel(0, 0, 4);
  f.idle_until(0.1);
  // Nothing new: the same pixel drawn again, however often the game looks.
  f.device.set_pixel(0, 0, 4);
  f.idle_until(0.2);
  // An animation: a step each frame.
  const double animation_s = f.headless.monotonic_s();
  for (int x = 1; x <= 5; ++x) {
    f.device.set_pixel(x, 0, 15);
    f.device.wait_retrace();
  }
  // The end of the run takes the last screen, once in its 1/70 s.
  f.device.set_pixel(6, 0, 2);
  f.filming.finish(f.device.frame());
  f.device.set_pixel(7, 0, 2);
  f.filming.finish(f.device.frame());

  const auto frames = f.listed();
  ASSERT_EQ(frames.size(), 8u);
  EXPECT_EQ(f.filming.frames_written(), 8);
  EXPECT_TRUE(f.filming.problem().empty());
  for (std::size_t k = 0; k < frames.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(frames[k].first, "00" + std::to_string(k + 1) + ".vkd");
    // At most one frame in each display frame of 1/70 s, on the headless
    // display's schedule.
    if (k > 0) {
      EXPECT_GT(std::floor(frames[k].second * 70 + 1e-6),
                std::floor(frames[k - 1].second * 70 + 1e-6));
      EXPECT_GE(frames[k].second - frames[k - 1].second, 1.0 / 70 - 1e-6);
    }
  }
  EXPECT_DOUBLE_EQ(frames[0].second, 0.0);
  EXPECT_EQ(f.pixel_of("001.vkd", 0, 0), 0);
  EXPECT_EQ(f.pixel_of("002.vkd", 0, 0), 4);
  EXPECT_LT(frames[1].second, 1.0 / 70 + 0.002) << "at the first look of the next frame";
  for (int x = 1; x <= 5; ++x) {
    const std::string name = "00" + std::to_string(x + 2) + ".vkd";
    EXPECT_EQ(f.pixel_of(name, x, 0), 15) << name;
    EXPECT_EQ(f.pixel_of(name, x + 1, 0), 0) << name;
  }
  // Each step is filmed where its wait ended, in the display frame that
  // shows it: the first one frame after it was drawn, the others a frame
  // apart.
  EXPECT_GT(frames[2].second, animation_s);
  EXPECT_LE(frames[2].second, animation_s + 1.0 / 70 + 1e-6);
  EXPECT_NEAR(frames[6].second - frames[2].second, 4.0 / 70, 1e-5) << "a frame a step";
  // The screen the run ended on, drawn in the frame of the last step, is
  // shown from the next one.
  EXPECT_NEAR(frames[7].second - frames[6].second, 1.0 / 70, 1e-5);
  EXPECT_EQ(f.pixel_of("008.vkd", 6, 0), 2);
  EXPECT_EQ(f.pixel_of("008.vkd", 7, 0), 0);

  // Only the frames and their list: each frame was written whole and renamed.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(f.film.path())) {
    ++files;
    EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
  }
  EXPECT_EQ(files, 9);
}

// A display on a real clock: its frames fall on a schedule anchored at the
// first wait, and each wait wakes as late as the test says.
class LateWakingDisplay : public Platform {
 public:
  explicit LateWakingDisplay(std::vector<double> lateness_s)
      : m_lateness_s(std::move(lateness_s)) {}
  void present(const Frame&) override {}
  void take_keys(KeyBuffer&) override {}
  void forget_typed_keys() override {}
  double time_of_day_s() override { return m_now_s; }
  double monotonic_s() override { return m_now_s; }
  void start_tone(double, double) override {}
  void idle() override { m_now_s += 0.001; }
  void wait_frame() override {
    const double late_s = m_waits < m_lateness_s.size() ? m_lateness_s[m_waits] : 0;
    ++m_waits;
    if (m_now_s - (m_anchor_s + m_frames / 70.0) > 1 / 70.0) {
      m_anchor_s = m_now_s;
      m_frames = 0;
    }
    m_now_s = m_anchor_s + ++m_frames / 70.0 + late_s;
  }

 private:
  std::vector<double> m_lateness_s;
  std::size_t m_waits = 0;
  double m_now_s = 0.5;
  double m_anchor_s = -1;
  int m_frames = 0;
};

// The steps of an animation are filmed on the display's schedule, however
// late the display woke for each frame; a wait late by more than a frame
// starts the schedule again, where the display starts it.
TEST(FilmingPlatform, AnimationStepsKeepTheDisplaysScheduleThroughLateWakes) {
  TempFolder film;
  LateWakingDisplay display({0, 0.004, 0, 0.009, 0.0001, 0, 0.03, 0.002, 0});
  FilmingPlatform filming(display, FilmedDevice::pattern((film.path() / "%03d.vkd").string()),
                          HeldFolder::open(film.path()));
  Device device(filming, GameFolder(film.path()));
  for (int x = 0; x < 9; ++x) {
    device.set_pixel(x, 0, 15);
    device.wait_retrace();
  }
  std::vector<double> times;
  const auto bytes = read_file_bytes(film.path() / "frames.txt");
  ASSERT_TRUE(bytes);
  for (const std::string& line : split_lines(std::string(bytes->begin(), bytes->end()))) {
    times.push_back(std::stod(line.substr(line.find(' ') + 1)));
  }
  ASSERT_EQ(times.size(), 9u);
  for (std::size_t k = 1; k < times.size(); ++k) {
    SCOPED_TRACE(k);
    if (k == 6) {
      // The display was three frames late for this one.
      EXPECT_NEAR(times[k] - times[k - 1], 1 / 70.0 + 0.03, 2e-6);
    } else {
      EXPECT_NEAR(times[k] - times[k - 1], 1 / 70.0, 2e-6);
    }
  }
}

// A frame that cannot be written stops the film and says why; the game plays
// on.
TEST(FilmingPlatform, StopsAtAFrameItCannotWrite) {
  TAVEK_SKIP_ON_WINDOWS_OPEN_DELETE();
  FilmedDevice f;
  f.device.idle();
  std::filesystem::remove_all(f.film.path());
  f.device.set_pixel(0, 0, 4);
  f.idle_until(0.1);
  f.device.set_pixel(1, 0, 4);
  f.idle_until(0.2);
  EXPECT_EQ(f.filming.frames_written(), 1);
  EXPECT_NE(f.filming.problem().find("002.vkd"), std::string::npos) << f.filming.problem();
}

}  // namespace
}  // namespace tavek
