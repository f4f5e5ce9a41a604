// fill_vs_opencv: times our flood_fill and OpenCV's cv::floodFill
// (4-connected) on the same 320 x 200 pictures in one run, then prints how
// long ours takes as a share of OpenCV's time for each picture.
//
// Before timing, each case runs both fills once and checks that they set the
// same pixels, so the two always do the same work. Every timed fill starts
// from a fresh copy of its picture; only the fill itself is timed.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <opencv2/imgproc.hpp>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "art/pictures.hpp"
#include "services/draw.hpp"

namespace tavek {
namespace {

// One picture and one fill, in the terms of each of the two fills. OpenCV
// fills the pixels connected to the seed whose values lie within
// [seed - cv_low, seed + cv_high]; each case picks the range that means
// "every colour but the border" on its picture.
struct FillCase {
  FillCase(std::string name, int x, int y, std::uint8_t colour, std::uint8_t border)
      : name(std::move(name)), x(x), y(y), colour(colour), border(border) {}

  std::string name;
  Framebuffer picture;
  int x, y;
  std::uint8_t colour, border;
  int cv_low = 0, cv_high = 0;
};

cv::Mat as_mat(Pixels& pixels) {
  return cv::Mat(kScreenHeight, kScreenWidth, CV_8UC1, pixels.data());
}

void opencv_fill(Pixels& pixels, const FillCase& c) {
  cv::Mat image = as_mat(pixels);
  const int flags = 4 | (c.cv_low || c.cv_high ? cv::FLOODFILL_FIXED_RANGE : 0);
  cv::floodFill(image, cv::Point(c.x, c.y), cv::Scalar(c.colour), nullptr, cv::Scalar(c.cv_low),
                cv::Scalar(c.cv_high), flags);
}

void our_fill(Framebuffer& fb, const FillCase& c) { flood_fill(fb, c.x, c.y, c.colour, c.border); }

// Rings one pixel wide joined by gaps on alternate sides: the fill winds in.
Framebuffer spiral() {
  Framebuffer fb;
  for (int k = 0; 4 * k < 200 - 4; ++k) {
    draw_box(fb, 2 * k, 2 * k, 319 - 2 * k, 199 - 2 * k, 2);
    if (k > 0) fb.plot(k % 2 ? 2 * k : 319 - 2 * k, 100, 0);
  }
  return fb;
}

// Half of the pixels in colour 1 at random. Below the percolation threshold
// the open pixels fall apart into many small clusters; the seed goes into the
// largest, a winding shape of thousands of short spans.
FillCase noise_case() {
  FillCase c("50 % noise", 0, 0, 1, 1);
  std::mt19937 random(2026);
  for (std::uint8_t& pixel : c.picture.memory()) pixel = random() % 2;

  std::vector<int> cluster(kScreenBytes, -1);
  std::vector<int> queue;
  int label = 0;
  std::size_t largest = 0;
  for (int start = 0; start < kScreenBytes; ++start) {
    if (c.picture.pixels()[start] != 0 || cluster[start] >= 0) continue;
    queue.assign(1, start);
    cluster[start] = label;
    for (std::size_t next = 0; next < queue.size(); ++next) {
      const int i = queue[next];
      const int px = i % kScreenWidth, py = i / kScreenWidth;
      for (auto [nx, ny] : {std::pair{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}}) {
        const int n = ny * kScreenWidth + nx;
        if (!Framebuffer::on_screen(nx, ny) || c.picture.pixels()[n] != 0 || cluster[n] >= 0)
          continue;
        cluster[n] = label;
        queue.push_back(n);
      }
    }
    if (queue.size() > largest) {
      largest = queue.size();
      c.x = start % kScreenWidth;
      c.y = start / kScreenWidth;
    }
    ++label;
  }
  return c;
}

// The first level picture filled from its centre with black, as the
// story's scenes rub out their drawings: it crosses 46 colours and nearly the
// whole screen. The fill in colour 15 is the same region through a fill
// colour other than its border.
constexpr std::string_view kLevelPicture = "level1.lev";

FillCase level_case(std::uint8_t colour) {
  FillCase c("level picture, fill " + std::to_string(colour) + " in 0", 160, 100, colour, 0);
  for (const art::Picture& picture : art::all_pictures()) {
    if (picture.file_name == kLevelPicture) c.picture = art::paint_picture(picture);
  }
  const int seed_value = c.picture.at(c.x, c.y);
  c.cv_low = seed_value - 1;
  c.cv_high = 255 - seed_value;
  c.name += " (" + std::string(kLevelPicture) + ")";
  return c;
}

// The gallows base as the round draws it: the blank frame and the outline of
// its two triangles in colour 6, filled from inside the right one.
FillCase gallows_case() {
  FillCase c("gallows base", 251, 140, 6, 6);
  Framebuffer& fb = c.picture;
  draw_box(fb, 200, 50, 290, 155, 1);
  fill_box(fb, 201, 51, 289, 154, 0);
  draw_line(fb, 240, 130, 240, 150, 6);
  draw_line(fb, 240, 130, 205, 140, 6);
  draw_line(fb, 205, 140, 240, 150, 6);
  draw_line(fb, 240, 130, 275, 140, 6);
  draw_line(fb, 275, 140, 240, 150, 6);
  return c;
}

std::vector<FillCase> all_cases() {
  std::vector<FillCase> cases;
  cases.emplace_back("empty screen", 160, 100, 9, 9);
  FillCase winding("one-pixel spiral", 1, 1, 7, 2);
  winding.picture = spiral();
  cases.push_back(winding);
  cases.push_back(noise_case());
  cases.push_back(level_case(0));
  cases.push_back(level_case(15));
  cases.push_back(gallows_case());
  return cases;
}

// The number of pixels that a fill changes; -1 when the two fills differ.
int check_same_pixels(const FillCase& c) {
  Framebuffer ours = c.picture;
  our_fill(ours, c);
  Pixels theirs = c.picture.pixels();
  opencv_fill(theirs, c);
  if (ours.pixels() != theirs) return -1;
  int changed = 0;
  for (int i = 0; i < kScreenBytes; ++i) changed += ours.pixels()[i] != c.picture.pixels()[i];
  return changed;
}

template <typename Fill>
void time_fills(benchmark::State& state, const FillCase& c, Fill fill) {
  const int changed = check_same_pixels(c);
  if (changed < 0) {
    state.SkipWithError("the two fills set different pixels");
    return;
  }
  for (auto _ : state) {
    fill.restore(c.picture);
    const auto start = std::chrono::steady_clock::now();
    fill.run(c);
    const auto end = std::chrono::steady_clock::now();
    benchmark::ClobberMemory();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  state.counters["pixels"] = changed;
}

// Our fill works on one framebuffer for the whole benchmark, as the game's
// does, so whatever it keeps between calls is kept here too.
struct OurFill {
  Framebuffer fb;
  void restore(const Framebuffer& picture) { fb.memory() = picture.pixels(); }
  void run(const FillCase& c) { our_fill(fb, c); }
};

struct OpenCvFill {
  Pixels pixels{};
  void restore(const Framebuffer& picture) { pixels = picture.pixels(); }
  void run(const FillCase& c) { opencv_fill(pixels, c); }
};

// Prints as the console reporter does, and keeps each benchmark's time for
// the table of shares at the end.
class ShareReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Iteration || median)
        m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void print_shares(const std::vector<FillCase>& cases) const {
    std::printf("\n| Case | Ours (us) | OpenCV (us) | Ours / OpenCV |\n|---|---|---|---|\n");
    for (const FillCase& c : cases) {
      const auto ours = find("ours/" + c.name);
      const auto theirs = find("opencv/" + c.name);
      if (!ours || !theirs) continue;
      std::printf("| %s | %.2f | %.2f | %.2f |\n", c.name.c_str(), *ours, *theirs, *ours / *theirs);
    }
  }

 private:
  std::optional<double> find(const std::string& prefix) const {
    for (const auto& [name, time] : m_times)
      if (name.rfind(prefix, 0) == 0) return time;
    return std::nullopt;
  }

  std::map<std::string, double> m_times;
};

}  // namespace
}  // namespace tavek

int main(int argc, char** argv) {
  using namespace tavek;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  cv::setNumThreads(1);

  const std::vector<FillCase> cases = all_cases();
  for (const FillCase& c : cases) {
    benchmark::RegisterBenchmark(("ours/" + c.name).c_str(),
                                 [&c](benchmark::State& state) { time_fills(state, c, OurFill{}); })
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(
        ("opencv/" + c.name).c_str(),
        [&c](benchmark::State& state) { time_fills(state, c, OpenCvFill{}); })
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
  }

  ShareReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.print_shares(cases);
  benchmark::Shutdown();
  return 0;
}
