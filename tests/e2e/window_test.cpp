#if defined(TAVEK_HAVE_SDL) && defined(TAVEK_HAVE_X11)
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <thread>

#include "art/icon.hpp"
#include "e2e/x11_session.hpp"
#include "formats/picture_file.hpp"
#include "platform/sdl/drawing_path.hpp"
#include "platform/sdl/sdl_gl_question.hpp"
#include "platform/sdl/view_rect.hpp"
#include "services/palette.hpp"
#include "support/headless_device.hpp"

namespace tavek {
namespace {

using testing::Rgb8;

const std::filesystem::path kGameDir = TAVEK_GAME_DIR;

// The screen of a headless run, as the colours it shows.
std::vector<Rgb8> read_screen_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<Rgb8> colours;
  if (bytes.size() != static_cast<std::size_t>(kPictureHeaderBytes) + kScreenBytes) return colours;
  const Palette& palette = vga_default_palette();
  for (int i = 0; i < kScreenBytes; ++i) {
    const Rgb6& c = palette[static_cast<std::uint8_t>(bytes[kPictureHeaderBytes + i])];
    colours.push_back({dac_to_8bit(c.r), dac_to_8bit(c.g), dac_to_8bit(c.b)});
  }
  return colours;
}

// The window's picture read back at 320 x 200: the colour at the centre of
// each screen pixel inside the 4:3 view.
std::vector<Rgb8> screen_in_window(const std::vector<Rgb8>& window, int w, int h) {
  const ViewRect view = view_rect(w, h, PixelAspect::Crt);
  std::vector<Rgb8> screen;
  if (window.empty() || view.w == 0) return screen;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const int wx = view.x + static_cast<int>((x + 0.5) * view.w / kScreenWidth);
      const int wy = view.y + static_cast<int>((y + 0.5) * view.h / kScreenHeight);
      screen.push_back(window[static_cast<std::size_t>(wy) * w + wx]);
    }
  }
  return screen;
}

// How many pixels differ; the first few go into `where`.
int differences(const std::vector<Rgb8>& a, const std::vector<Rgb8>& b,
                std::string* where = nullptr) {
  if (a.size() != b.size()) return kScreenBytes;
  int count = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] == b[i]) continue;
    if (where && count < 8) {
      *where += " (" + std::to_string(i % kScreenWidth) + "," + std::to_string(i / kScreenWidth) +
                ") shows " + std::to_string(a[i].r) + "/" + std::to_string(a[i].g) + "/" +
                std::to_string(a[i].b) + " for " + std::to_string(b[i].r) + "/" +
                std::to_string(b[i].g) + "/" + std::to_string(b[i].b) + ";";
    }
    ++count;
  }
  return count;
}

class WindowGame : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::on_path("Xvfb") || !testing::on_path("xdotool")) {
      GTEST_SKIP() << "needs Xvfb and xdotool (apt-get install xvfb xdotool)";
    }
    ASSERT_TRUE(std::filesystem::exists(kGameDir / "tavek")) << "build the game first";
    ASSERT_TRUE(m_xvfb.start(log())) << "Xvfb did not start; see " << log();
    m_x = std::make_unique<testing::X11Client>(m_xvfb.display());
    ASSERT_TRUE(m_x->connected());
  }

  // The scratch folder goes when the test ends, so a failure shows its log.
  void TearDown() override {
    if (!HasFailure()) return;
    std::ifstream in(log());
    std::cout << "---- " << log() << "\n" << in.rdbuf() << "\n----\n";
  }

  std::filesystem::path log() const { return m_folder.path() / "log.txt"; }
  std::filesystem::path file(const std::string& name) const { return m_folder.path() / name; }

  // The screen a headless run of this key script ends on.
  std::vector<Rgb8> headless_screen(const std::string& script, const std::string& name) {
    m_folder.write(name + ".txt", script);
    const int status = testing::run_to_end(
        {(kGameDir / "tavek").string(), "--headless", "--keys", file(name + ".txt").string(),
         "--shot-on-exit", file(name + "-exit.vkd").string()},
        kGameDir, {}, log());
    EXPECT_EQ(status, 0) << "headless run " << name;
    return read_screen_file(file(name + "-exit.vkd"));
  }

  // Waits until the window shows `expected`, and returns how many pixels
  // still differ when it gives up.
  int wait_for_screen(unsigned long window, const std::vector<Rgb8>& expected, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int left = kScreenBytes;
    do {
      int w = 0, h = 0;
      const std::vector<Rgb8> shown = m_x->capture(window, w, h);
      m_where.clear();
      left = differences(screen_in_window(shown, w, h), expected, &m_where);
      if (left == 0) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < until);
    return left;
  }

  // The menu as a headless run shows it once any intro has passed.
  std::vector<Rgb8> menu_screen() {
    headless_screen(kToTheMenu + "shot " + file("menu.vkd").string() + "\nkey Down\n", "menu");
    return read_screen_file(file("menu.vkd"));
  }

  // Starts the game in a window on this test's X server and finds the window.
  // Without `flags`, it plays muted; `env` is added to the environment.
  std::optional<unsigned long> start_window_game(testing::Child& game,
                                                 const std::vector<std::string>& flags = {"--mute"},
                                                 const std::vector<std::string>& env = {},
                                                 const std::filesystem::path& game_log = {}) {
    std::vector<std::string> args = {(kGameDir / "tavek").string(), "--seed", "1"};
    args.insert(args.end(), flags.begin(), flags.end());
    std::vector<std::string> changes = {"DISPLAY=" + m_xvfb.display(), "WAYLAND_DISPLAY=",
                                        // In a sanitizer build the window's
                                        // libraries (D-Bus, the OpenGL driver)
                                        // keep a few blocks to the end; they
                                        // are not the game's, whose leaks the
                                        // in-process tests look for.
                                        "ASAN_OPTIONS=detect_leaks=0"};
    changes.insert(changes.end(), env.begin(), env.end());
    const bool started = game.start(args, kGameDir, changes, game_log.empty() ? log() : game_log);
    if (!started) return std::nullopt;
    return m_x->find_window("tavek", 15.0);
  }

  // Waits until the window has this size.
  bool wait_for_size(unsigned long window, int w, int h, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int now_w = 0, now_h = 0;
    while (m_x->window_size(window, now_w, now_h) && (now_w != w || now_h != h)) {
      if (std::chrono::steady_clock::now() >= until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return now_w == w && now_h == h;
  }

  // The first script waits in the menu long enough for any intro to have
  // passed.
  inline static const std::string kToTheMenu = "seed 1\nwait 15\n";

  int xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> command = {"xdotool"};
    command.insert(command.end(), args.begin(), args.end());
    return testing::run_to_end(command, ".", {"DISPLAY=" + m_xvfb.display()}, log());
  }

  std::string m_where;  // the first pixels that differed in the last look
  testing::TempFolder m_folder;
  testing::Xvfb m_xvfb;
  std::unique_ptr<testing::X11Client> m_x;
};

TEST_F(WindowGame, ShowsWhatTheHeadlessRunShowsForTheSameKeysAndEndsWhenClosed) {
  // Into the training submenu, down and up again, "Normal", and a letter
  // that the training mode menu ignores.
  const std::string keys = "key Down\nkey Down\nkey Enter\nkey Down\nkey Up\nkey Space\nkey a\n";
  const std::vector<Rgb8> menu = menu_screen();
  ASSERT_EQ(menu.size(), static_cast<std::size_t>(kScreenBytes));
  const std::vector<Rgb8> after_keys = headless_screen(kToTheMenu + keys, "keys");
  ASSERT_EQ(after_keys.size(), static_cast<std::size_t>(kScreenBytes));
  ASSERT_GT(differences(menu, after_keys), 0) << "the keys should change the screen";

  testing::Child game;
  const std::optional<unsigned long> window = start_window_game(game);
  ASSERT_TRUE(window) << "no window; see " << log();
  int w = 0, h = 0;
  ASSERT_TRUE(m_x->window_size(*window, w, h));
  EXPECT_EQ(w * 3, h * 4) << "the window starts at 4:3";

  EXPECT_EQ(wait_for_screen(*window, menu, 30.0), 0)
      << "pixels that differ from the headless menu:" << m_where;

  // Real key presses, through the X server's keyboard.
  const std::string id = std::to_string(*window);
  ASSERT_EQ(xdotool({"windowfocus", "--sync", id}), 0);
  ASSERT_EQ(xdotool({"key", "--delay", "80", "Down", "Down", "Return", "Down", "Up", "space", "a"}),
            0);
  EXPECT_EQ(wait_for_screen(*window, after_keys, 10.0), 0)
      << "pixels that differ from the headless screen after the keys:" << m_where;

  m_x->close_window(*window);
  EXPECT_EQ(game.wait_for_exit(10.0), std::optional<int>(0)) << "closing the window ends the game";
}

// The player's settings file reaches the window, and a flag wins over it.
TEST_F(WindowGame, StartsAtTheSizeTheSettingsFileAndTheFlagsAsk) {
  std::filesystem::create_directories(file("config/tavek"));
  m_folder.write("config/tavek/tavek.conf", "aspect = square\nscale = 2\n");
  const std::string config = "XDG_CONFIG_HOME=" + file("config").string();
  const struct {
    std::vector<std::string> flags;
    int w, h;
  } cases[] = {{{"--mute"}, 640, 400}, {{"--mute", "--aspect", "crt"}, 640, 480}};
  for (const auto& c : cases) {
    testing::Child game;
    const std::optional<unsigned long> window = start_window_game(game, c.flags, {config});
    ASSERT_TRUE(window) << "no window; see " << log();
    int w = 0, h = 0;
    ASSERT_TRUE(m_x->window_size(*window, w, h));
    EXPECT_EQ(w, c.w) << c.flags.back();
    EXPECT_EQ(h, c.h) << c.flags.back();
    m_x->close_window(*window);
    EXPECT_EQ(game.wait_for_exit(10.0), std::optional<int>(0));
  }
}

// What the process has loaded: the shared libraries in its memory map.
std::string mapped_libraries(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/maps");
  std::string libraries;
  for (std::string line; std::getline(in, line);) {
    const std::size_t slash = line.rfind('/');
    if (slash != std::string::npos && line.find(".so", slash) != std::string::npos) {
      libraries += line.substr(slash + 1) + "\n";
    }
  }
  return libraries;
}

int thread_count(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("Threads:", 0) == 0) return std::stoi(line.substr(8));
  }
  return -1;
}

// Under Xvfb OpenGL could only draw with the CPU, so the game draws in memory
// and never loads an OpenGL driver, not even to ask; a player's
// SDL_RENDER_DRIVER still gets that renderer. Either way the window shows
// what headless shows, each key's change drawn where it changed.
TEST_F(WindowGame, DrawsInMemoryWithoutOpenGlUnlessTheRendererIsNamed) {
  const std::string keys = "key Down\nkey Down\nkey Enter\nkey Down\n";
  const std::vector<Rgb8> menu = menu_screen();
  const std::vector<Rgb8> after_keys = headless_screen(kToTheMenu + keys, "keys");
  ASSERT_EQ(after_keys.size(), static_cast<std::size_t>(kScreenBytes));
  const struct {
    const char* render_driver;
    bool opengl;
  } cases[] = {{"", false}, {"opengl", true}};
  for (const auto& c : cases) {
    testing::Child game;
    const std::optional<unsigned long> window =
        start_window_game(game, {"--mute"}, {std::string("SDL_RENDER_DRIVER=") + c.render_driver});
    ASSERT_TRUE(window) << "no window; see " << log();
    EXPECT_EQ(wait_for_screen(*window, menu, 30.0), 0)
        << c.render_driver << ": pixels that differ from the headless menu:" << m_where;
    const std::string libraries = mapped_libraries(game.pid());
    const bool opengl = libraries.find("libGL") != std::string::npos ||
                        libraries.find("libLLVM") != std::string::npos ||
                        libraries.find("_dri.so") != std::string::npos;
    EXPECT_EQ(opengl, c.opengl) << "SDL_RENDER_DRIVER=" << c.render_driver << ", loaded:\n"
                                << libraries;
    if (!c.opengl) {
      EXPECT_LE(thread_count(game.pid()), 4) << "threads without OpenGL";
    }
    ASSERT_EQ(xdotool({"windowfocus", "--sync", std::to_string(*window)}), 0);
    ASSERT_EQ(xdotool({"key", "--delay", "80", "Down", "Down", "Return", "Down"}), 0);
    EXPECT_EQ(wait_for_screen(*window, after_keys, 10.0), 0)
        << c.render_driver << ": pixels that differ after the keys:" << m_where;
    m_x->close_window(*window);
    EXPECT_EQ(game.wait_for_exit(10.0), std::optional<int>(0));
  }
}

// Asking what OpenGL a window would get loads the driver in a child only;
// under Xvfb the answer, when there is one, is Mesa's software rasterizer.
TEST_F(WindowGame, AskingWhatOpenGlWouldDoLoadsItOnlyInAChild) {
  const char* display = std::getenv("DISPLAY");
  const std::string saved = display ? display : "";
  setenv("DISPLAY", m_xvfb.display().c_str(), 1);
  GlQuestion question;
  question.ask();
  const std::string name = question.answer(30.0);
  if (saved.empty()) {
    unsetenv("DISPLAY");
  } else {
    setenv("DISPLAY", saved.c_str(), 1);
  }
  if (!name.empty()) {
    EXPECT_TRUE(names_software_rasterizer(name)) << name;
  }
  const std::string libraries = mapped_libraries(getpid());
  EXPECT_EQ(libraries.find("libGL"), std::string::npos) << libraries;
  EXPECT_EQ(libraries.find("libLLVM"), std::string::npos) << libraries;
}

// Xvfb runs no window manager, so full screen is the game's own doing here;
// each time, the picture must be the whole screen at 4:3 with its bars.
TEST_F(WindowGame, FullScreenOnAndOffShowsTheWholeScreenEachTime) {
  const std::vector<Rgb8> menu = menu_screen();
  ASSERT_EQ(menu.size(), static_cast<std::size_t>(kScreenBytes));
  const int display_w = 1280, display_h = 1024;  // as the test's Xvfb is started

  testing::Child game;
  const std::optional<unsigned long> window = start_window_game(game, {"--mute", "--fullscreen"});
  ASSERT_TRUE(window) << "no window; see " << log();
  const std::string id = std::to_string(*window);
  ASSERT_EQ(xdotool({"windowfocus", "--sync", id}), 0);

  const struct {
    const char* keys;  // what switches, "" for the start with --fullscreen
    bool full;
  } steps[] = {{"", true}, {"F11", false}, {"alt+Return", true}, {"F11", false}};
  int windowed_w = 0, windowed_h = 0;
  for (const auto& step : steps) {
    if (*step.keys) {
      ASSERT_EQ(xdotool({"key", step.keys}), 0);
    }
    int w = 0, h = 0;
    if (step.full) {
      EXPECT_TRUE(wait_for_size(*window, display_w, display_h, 10.0))
          << "full screen after \"" << step.keys << "\" fills the display";
    } else if (windowed_w == 0) {
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (m_x->window_size(*window, w, h) && w == display_w &&
             std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      windowed_w = w;
      windowed_h = h;
      EXPECT_LT(w, display_w) << "a window again after \"" << step.keys << "\"";
      EXPECT_EQ(w * 3, h * 4) << "the window is 4:3 again";
    } else {
      EXPECT_TRUE(wait_for_size(*window, windowed_w, windowed_h, 10.0))
          << "the same window again after \"" << step.keys << "\"";
    }
    EXPECT_EQ(wait_for_screen(*window, menu, 30.0), 0)
        << (step.full ? "full screen" : "window") << " after \"" << step.keys
        << "\", pixels that differ from the headless menu:" << m_where;
  }

  // Ten quick presses end in the window they began in, and F11 still
  // switches after them, each way.
  std::vector<std::string> presses = {"key", "--delay", "20"};
  presses.insert(presses.end(), 10, "F11");
  ASSERT_EQ(xdotool(presses), 0);
  EXPECT_TRUE(wait_for_size(*window, windowed_w, windowed_h, 10.0)) << "after ten quick F11";
  ASSERT_EQ(xdotool({"key", "F11"}), 0);
  EXPECT_TRUE(wait_for_size(*window, display_w, display_h, 10.0)) << "full screen after them";
  ASSERT_EQ(xdotool({"key", "F11"}), 0);
  EXPECT_TRUE(wait_for_size(*window, windowed_w, windowed_h, 10.0)) << "the window again";
}

// The window carries the game's icon, the one the desktop's menu shows; F12
// saves into the player's pictures folder, as the desktop's list of folders
// names it, and the title says the whole path of the file written.
TEST_F(WindowGame, ShowsTheGamesIconAndSavesF12InThePicturesFolder) {
  const std::filesystem::path home = file("home");
  std::filesystem::create_directories(home / ".config");
  m_folder.write("home/.config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
  testing::Child game;
  const std::optional<unsigned long> window =
      start_window_game(game, {"--mute"}, {"HOME=" + home.string(), "XDG_CONFIG_HOME="});
  ASSERT_TRUE(window) << "no window; see " << log();

  int w = 0, h = 0;
  const std::vector<Rgb8> icon = m_x->icon(*window, w, h);
  const art::RgbImage drawn = art::icon_image(art::kIconSide);
  ASSERT_EQ(w, drawn.width);
  ASSERT_EQ(h, drawn.height);
  ASSERT_EQ(icon.size(), static_cast<std::size_t>(w) * h);
  int wrong = 0;
  for (std::size_t i = 0; i < icon.size(); ++i) {
    wrong += icon[i] != Rgb8{drawn.rgb[i * 3], drawn.rgb[i * 3 + 1], drawn.rgb[i * 3 + 2]};
  }
  EXPECT_EQ(wrong, 0) << "pixels of the window's icon that differ from the drawn icon";

  ASSERT_EQ(xdotool({"windowfocus", "--sync", std::to_string(*window)}), 0);
  const std::filesystem::path shots = home / "Bilder" / "tavek";
  for (const char* name : {"tavek-001.png", "tavek-002.png"}) {
    ASSERT_EQ(xdotool({"key", "F12"}), 0);
    const std::string saved = "tavek - saved " + (shots / name).string();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (m_x->title(*window) != saved && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(m_x->title(*window), saved);
    EXPECT_TRUE(std::filesystem::is_regular_file(shots / name)) << name;
  }
  m_x->close_window(*window);
  EXPECT_EQ(game.wait_for_exit(10.0), std::optional<int>(0));
}

// The sound library's own complaints about a device it cannot find stay out
// of the player's terminal: the game's line says it.
TEST_F(WindowGame, NoSoundDeviceIsOneLineOfTheGames) {
  // ALSA with a configuration that names no device fails as it does on a
  // machine without a sound card, and writes its reasons on standard error.
  m_folder.write("alsa.conf", "");
  const std::filesystem::path game_log = file("game-log.txt");
  testing::Child game;
  const std::optional<unsigned long> window = start_window_game(
      game, {}, {"SDL_AUDIODRIVER=alsa", "ALSA_CONFIG_PATH=" + file("alsa.conf").string()},
      game_log);
  ASSERT_TRUE(window) << "no window; see " << game_log;
  // The sound system is asked at the first tone: the menu's cursor beeps.
  // The keys pass the intro, then move the cursor, until the game says why
  // it plays silent.
  const std::string id = std::to_string(*window);
  ASSERT_EQ(xdotool({"windowfocus", "--sync", id}), 0);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::filesystem::file_size(game_log) == 0 && std::chrono::steady_clock::now() < until) {
    ASSERT_EQ(xdotool({"key", "Down"}), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  m_x->close_window(*window);
  EXPECT_EQ(game.wait_for_exit(10.0), std::optional<int>(0));
  std::ifstream in(game_log);
  std::vector<std::string> lines;
  std::string all;
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
    all += "\n" + line;
  }
  ASSERT_EQ(lines.size(), 1u) << "only the game's line, not the library's:" << all;
  EXPECT_EQ(lines[0].rfind("tavek: no sound device (", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("; playing silent"), std::string::npos) << lines[0];
}

// A display that cannot be reached is named in the one line that says so.
TEST(WindowMessages, AnUnreachableDisplayIsNamed) {
  if (!testing::on_path("Xvfb")) GTEST_SKIP() << "no X libraries to try";
  // A display number nobody uses: no socket and no lock file for it.
  int number = 900;
  while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number)) ||
         std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock")) {
    ++number;
  }
  const std::string display = ":" + std::to_string(number);
  testing::TempFolder folder;
  const std::filesystem::path log = folder.path() / "log.txt";
  const int status = testing::run_to_end({(kGameDir / "tavek").string(), "--mute"}, kGameDir,
                                         {"DISPLAY=" + display, "WAYLAND_DISPLAY=",
                                          // D-Bus, which SDL starts, keeps a
                                          // block to the end.
                                          "ASAN_OPTIONS=detect_leaks=0"},
                                         log);
  EXPECT_EQ(status, 2);
  std::ifstream in(log);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 2u) << "the reason and what to do instead, nothing more";
  EXPECT_EQ(lines[0],
            "tavek: cannot open a window (cannot reach the X display \"" + display + "\").");
}

}  // namespace
}  // namespace tavek
#endif
