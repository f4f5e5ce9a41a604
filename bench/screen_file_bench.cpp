// A screen written as a film's frame or a shot: the palette PNG beside the
// game's own picture file, which is the screen's bytes behind a header. Each
// level picture of the game, in the palette it is shown in, written to a
// scratch file again and again.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "formats/png_file.hpp"
#include "platform/headless/headless_platform.hpp"
#include "platform/screen_file.hpp"
#include "services/device.hpp"
#include "services/game_folder.hpp"

namespace tavek {
namespace {

void write_level_picture(benchmark::State& state, const char* extension) {
  HeadlessPlatform platform({});
  Device device(platform, GameFolder(TAVEK_GAME_DIR));
  device.load_picture("level" + std::to_string(state.range(0)) + ".lev");
  const Frame frame = device.frame();
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("tavek-bench-screen-" + std::to_string(state.range(0)) + extension);
  std::string error;
  for (auto _ : state) {
    if (!write_screen_file(path, frame, error)) state.SkipWithError(error.c_str());
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  std::filesystem::remove(path);
}

void BM_WriteScreenPng(benchmark::State& state) { write_level_picture(state, ".png"); }
BENCHMARK(BM_WriteScreenPng)->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);

void BM_WriteScreenVkd(benchmark::State& state) { write_level_picture(state, ".vkd"); }
BENCHMARK(BM_WriteScreenVkd)->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);

// The encoding alone, without the file: what a frame costs the processor.
void BM_EncodePalettePng(benchmark::State& state) {
  HeadlessPlatform platform({});
  Device device(platform, GameFolder(TAVEK_GAME_DIR));
  device.load_picture("level" + std::to_string(state.range(0)) + ".lev");
  const Frame frame = device.frame();
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        encode_palette_png(kScreenWidth, kScreenHeight, frame.pixels, frame.palette));
  }
}
BENCHMARK(BM_EncodePalettePng)->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tavek
