// The floor the window game is measured against: a bare SDL2 window of the
// game's first size, drawing into its own pixels as the game does where
// OpenGL would run on the CPU.
//
//   bare_window              shows one grey picture, then waits in
//                            SDL_WaitEvent until it is closed
//   bare_window blit [S]     writes and shows 70 whole frames a second for S
//                            seconds (default 5) and reports its CPU as
//                            frame_pacing does

#include <SDL.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>

namespace {

constexpr int kWidth = 960, kHeight = 720;

double cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Every pixel of the window, a pattern that moves with each frame.
void paint(SDL_Surface* surface, int frame) {
  SDL_LockSurface(surface);
  for (int y = 0; y < surface->h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                 static_cast<std::ptrdiff_t>(y) * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      row[x] = static_cast<std::uint32_t>(((x + y + frame) & 0xFF) * 0x010101u);
    }
  }
  SDL_UnlockSurface(surface);
}

int wait_until_closed(SDL_Window* window) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 128, 128, 128));
  SDL_UpdateWindowSurface(window);
  SDL_Event event;
  while (SDL_WaitEvent(&event)) {
    if (event.type == SDL_QUIT) break;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
      SDL_UpdateWindowSurface(window);
    }
  }
  return 0;
}

int blit(SDL_Window* window, double seconds) {
  using Clock = std::chrono::steady_clock;
  const int frames = static_cast<int>(seconds * 70);
  const auto start = Clock::now();
  const double cpu_before_s = cpu_seconds();
  for (int k = 0; k < frames; ++k) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    paint(surface, k);
    SDL_UpdateWindowSurface(window);
    std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double>((k + 1) / 70.0)));
  }
  const double cpu_s = cpu_seconds() - cpu_before_s;
  const double total_s = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("%d frames in %.4f s\n", frames, total_s);
  std::printf("CPU: %.3f s a second of animation (%.1f %% of a core), %.2f ms a frame\n",
              cpu_s / total_s, 100.0 * cpu_s / total_s, 1000.0 * cpu_s / frames);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool blitting = argc > 1 && std::string(argv[1]) == "blit";
  const double seconds = argc > 2 ? std::atof(argv[2]) : 5.0;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 2;
  }
  SDL_Window* window =
      SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight, 0);
  if (!window) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 2;
  }
  const int status = blitting ? blit(window, seconds) : wait_until_closed(window);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return status;
}
