#include <csignal>
#include <iostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "app/app_places.hpp"
#include "app/options.hpp"
#include "app/run.hpp"
#include "app/settings_file.hpp"
#include "formats/shown_text.hpp"
#include "system/notice.hpp"
#include "system/places.hpp"
#include "system/text.hpp"

#ifdef TAVEK_HAVE_SDL
#include "platform/sdl/sdl_platform.hpp"
#endif

namespace {

// Passes what the run writes on to the console and keeps a copy, for the
// message box of a window program whose window never opened.
class KeptErrors : public std::streambuf {
 public:
  explicit KeptErrors(std::ostream& to) : m_to(to) {}
  const std::string& text() const { return m_kept; }

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    m_to.put(ch);
    m_kept += ch;
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    m_to.write(s, n);
    m_kept.append(s, static_cast<std::size_t>(n));
    return n;
  }
  int sync() override {
    m_to.flush();
    return 0;
  }

 private:
  std::ostream& m_to;
  std::string m_kept;
};

// Whether the command line asks for a run without a window, read even where
// it could not be read whole: such a run is a script's, which has a console.
bool asks_for_no_window(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--headless" || arg == "--check-data") return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  tavek::os::note_program_name(argc > 0 ? argv[0] : nullptr);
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
  using tavek::os::NoticeKind;
  if (!options) {
    std::cerr << settings_warnings.str() << tavek::bad_flags_text(tavek::shown_text(error));
    if (!asks_for_no_window(args)) {
      tavek::os::show_notice(settings_warnings.str() + "tavek: " + tavek::shown_text(error) +
                                 "\n\ntavek-cli.exe --help lists every flag.",
                             NoticeKind::error);
    }
    return 2;
  }
  const bool window = tavek::opens_window(*options) && !options->help && !options->version;
  if (window && !settings_warnings.str().empty()) {
    std::cerr << settings_warnings.str();
    tavek::os::show_notice(settings_warnings.str(), NoticeKind::warning);
  }
  KeptErrors kept(std::cerr);
  std::ostream err(&kept);
  bool opened = false;
  tavek::WindowPlatformFactory make_window;
#ifdef TAVEK_HAVE_SDL
  make_window = [&opened](const tavek::WindowSettings& window_settings, std::ostream& to) {
    std::unique_ptr<tavek::Platform> platform = tavek::make_sdl_platform(window_settings, to);
    opened = platform != nullptr;
    return platform;
  };
#endif
  const int status = tavek::run_tavek(*options, std::cout, err, make_window, places);
  err.flush();
  // An error that ended the game before its window opened would go unseen
  // by a player who started it from Explorer or the Start menu.
  if (status != 0 && window && !opened && !kept.text().empty()) {
    tavek::os::show_notice(kept.text(), NoticeKind::error);
  }
  return status;
}
