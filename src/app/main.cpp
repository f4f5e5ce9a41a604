#include <iostream>
#include <string>
#include <vector>

#include "app/options.hpp"
#include "app/run.hpp"

#ifdef TAVEK_HAVE_SDL
#include "platform/sdl/sdl_platform.hpp"
#endif

int main(int argc, char** argv) {
  std::string error;
  const std::vector<std::string> args(argv + 1, argv + argc);
  const std::optional<tavek::AppOptions> options = tavek::parse_options(args, error);
  if (!options) {
    std::cerr << "tavek: " << error << "\n" << tavek::usage_text();
    return 2;
  }
#ifdef TAVEK_HAVE_SDL
  return tavek::run_tavek(*options, std::cout, std::cerr, tavek::make_sdl_platform);
#else
  return tavek::run_tavek(*options, std::cout, std::cerr);
#endif
}
