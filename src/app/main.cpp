#include <csignal>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_folders.hpp"
#include "app/options.hpp"
#include "app/run.hpp"
#include "app/settings_file.hpp"
#include "formats/shown_text.hpp"
#include "system/text.hpp"

#ifdef TAVEK_HAVE_SDL
#include "platform/sdl/sdl_platform.hpp"
#endif

int main(int argc, char** argv) {
  tavek::os::attach_parent_console();
  // A score file written past the process's file-size limit fails its write
  // and ends the game with its message, instead of killing it unannounced.
#ifdef SIGXFSZ
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  const tavek::AppPlaces places = tavek::places_from_environment();
  // The player's settings come first, so that every flag given wins. They
  // are the window's, so a run without one (headless, or the data check)
  // leaves their warnings out.
  tavek::AppOptions settings;
  std::ostringstream settings_warnings;
  if (places.config_file) {
    tavek::apply_settings_file(*places.config_file, settings, settings_warnings);
  }
  std::string error;
  const std::vector<std::string> args = tavek::os::program_arguments(argc, argv);
  const std::optional<tavek::AppOptions> options = tavek::parse_options(args, error, settings);
  if (!options) {
    std::cerr << settings_warnings.str() << "tavek: " << tavek::shown_text(error) << "\n"
              << tavek::usage_text();
    return 2;
  }
  if (tavek::opens_window(*options)) std::cerr << settings_warnings.str();
#ifdef TAVEK_HAVE_SDL
  return tavek::run_tavek(*options, std::cout, std::cerr, tavek::make_sdl_platform, places);
#else
  return tavek::run_tavek(*options, std::cout, std::cerr, {}, places);
#endif
}
