/*
 * Times the drawing services, from single lines to loading a picture, with Google Benchmark. Each
 * function prepares its screen before the state loop, so that only the loop's body is measured,
 * and is registered by the BENCHMARK line after it. Where a pass would spoil the next one's work,
 * the loop changes the colour or restores the screen.
 */
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "formats/picture_file.hpp"
#include "platform/headless/headless_platform.hpp"
#include "services/device.hpp"
#include "services/draw.hpp"
#include "services/game_folder.hpp"
#include "services/text_console.hpp"

namespace tavek {
namespace {

// Fill and border share one colour, so the fill stops at pixels it has already painted.
void BM_FloodFillWholeScreen(benchmark::State& state) {
  Framebuffer fb;
  int colour = 1;
  for (auto _ : state) {
    flood_fill(fb, 160, 100, static_cast<std::uint8_t>(colour), static_cast<std::uint8_t>(colour));
    // Runs through 1 to 200 and round again. With the same colour twice, the second fill would
    // start on its own border and have nothing to do.
    colour = colour % 200 + 1;
    benchmark::DoNotOptimize(fb.pixels().data());
  }
}
BENCHMARK(BM_FloodFillWholeScreen)->Unit(benchmark::kMicrosecond);

// Rings one pixel wide joined by gaps on alternate sides: the fill winds in.
Framebuffer spiral() {
  Framebuffer fb;
  // Makes 49 rings, k = 0 to 48, two pixels apart, which leaves corridors one pixel wide. The
  // outermost ring gets no gap, so the fill cannot leave it.
  for (int k = 0; 4 * k < 200 - 4; ++k) {
    draw_box(fb, 2 * k, 2 * k, 319 - 2 * k, 199 - 2 * k, 2);
    if (k > 0) fb.plot(k % 2 ? 2 * k : 319 - 2 * k, 100, 0);
  }
  return fb;
}

void BM_FloodFillSpiral(benchmark::State& state) {
  const Framebuffer empty = spiral();
  // One screen for every pass, as the game has, so that the fill's stack
  // is kept from one pass to the next.
  Framebuffer fb;
  for (auto _ : state) {
    state.PauseTiming();
    // Puts the unfilled maze back with the clock stopped, so the copy is not counted.
    fb = empty;
    state.ResumeTiming();
    flood_fill(fb, 1, 1, 7, 2);
    benchmark::DoNotOptimize(fb.pixels().data());
  }
}
BENCHMARK(BM_FloodFillSpiral)->Unit(benchmark::kMicrosecond);

// A fill in another colour than its border has to remember where it has
// been, since its own pixels do not stop it.
void BM_FloodFillOtherColour(benchmark::State& state) {
  Framebuffer fb;
  draw_box(fb, 0, 0, 319, 199, 4);
  int colour = 5;
  for (auto _ : state) {
    flood_fill(fb, 160, 100, static_cast<std::uint8_t>(colour), 4);
    // Swaps between 5 and 6, neither of them the border's 4, so each pass has the whole inside to
    // recolour.
    colour = colour == 5 ? 6 : 5;
    benchmark::DoNotOptimize(fb.pixels().data());
  }
}
BENCHMARK(BM_FloodFillOtherColour)->Unit(benchmark::kMicrosecond);

void BM_DrawLineLong(benchmark::State& state) {
  Framebuffer fb;
  for (auto _ : state) {
    draw_line(fb, 0, 0, 319, 199, 4);
    // Ends at x = 320, one past the last column, so the figure includes a line that runs off the
    // screen.
    draw_line(fb, 160, 57, 320, 57, 4);
  }
}
BENCHMARK(BM_DrawLineLong);

void BM_DrawLineShort(benchmark::State& state) {
  Framebuffer fb;
  for (auto _ : state) draw_line(fb, 250, 65, 260, 71, 1);
}
BENCHMARK(BM_DrawLineShort);

void BM_DrawCircle(benchmark::State& state) {
  Framebuffer fb;
  const double radius = static_cast<double>(state.range(0));
  for (auto _ : state) draw_circle(fb, 160, 100, radius, 42);
}
// Gives three separate results, one for each radius, which the function reads through
// state.range(0).
BENCHMARK(BM_DrawCircle)->Arg(2)->Arg(20)->Arg(53);

void BM_FillBoxFullScreen(benchmark::State& state) {
  Framebuffer fb;
  for (auto _ : state) {
    fill_box(fb, 0, 0, 319, 199, 3);
    // Makes the compiler treat the pixels as read; otherwise it could drop writes that repeat the
    // same values.
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FillBoxFullScreen)->Unit(benchmark::kMicrosecond);

// What fill_box of the whole screen is measured against.
void BM_MemsetScreen(benchmark::State& state) {
  Framebuffer fb;
  for (auto _ : state) {
    std::memset(fb.memory().data(), 3, kScreenBytes);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemsetScreen)->Unit(benchmark::kMicrosecond);

void BM_PutSpriteXor(benchmark::State& state) {
  Framebuffer fb;
  draw_line(fb, 10, 10, 20, 10, 9);
  Sprite cursor;
  grab_sprite(fb, 10, 5, 20, 15, cursor);
  // Xor with the same sprite at the same place undoes itself on the next pass, so the screen needs
  // no resetting.
  for (auto _ : state) put_sprite(fb, 30, 70, cursor, PixelAction::Xor);
}
BENCHMARK(BM_PutSpriteXor);

void BM_PrintTextRow(benchmark::State& state) {
  Framebuffer fb;
  TextConsole text(fb);
  const std::string row(40, 'W');
  for (auto _ : state) {
    // Without this each pass would start where the last one ended. Forty characters of 8 pixels
    // fill the 320 pixel width.
    text.move_cursor(12, 1);
    text.print_text(row, LineEnd::None);
  }
}
BENCHMARK(BM_PrintTextRow);

void BM_LoadPicture(benchmark::State& state) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tavek-bench-pictures";
  std::filesystem::create_directories(dir);
  Framebuffer source;
  // The values wrap at 256, so no two neighbouring bytes are equal and the encoder gets no runs.
  for (int i = 0; i < kScreenBytes; ++i) source.memory()[i] = static_cast<std::uint8_t>(i);
  const std::vector<std::uint8_t> file = encode_picture_file(source.pixels());
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // device loads it.
  std::ofstream(dir / "Back.vkd", std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));

  HeadlessPlatform platform({});
  Device device(platform, GameFolder(dir));
  for (auto _ : state) device.load_picture("Back.VKD");
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadPicture)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tavek
