// The layers of the program and what each may include. Data flows one way:
// app picks a platform and builds the device services over it, the game's
// state over the services, and the game's routines over that state. Nothing
// includes upward, and the platforms see nothing of the game. The page's
// main() in web/ and the art tool in art/ are held to rules of their own.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Layer {
  std::string folder;                // under src/, web/ or art/, or a single file
  std::vector<std::string> may_use;  // folders (ending in /) or files
};

// The first layer whose folder starts a file's path is the file's layer, so
// the single interface file and the back-ends come before platform/.
const std::vector<Layer>& layers() {
  static const std::vector<Layer> table = {
      // ASCII text as names and words are read (letter case, blanks), below
      // every layer that reads a name or a line.
      {"text/", {"text/"}},
      // The screen's size, pixels and palette sit below everything that
      // draws, shows or saves them.
      {"screen/", {"screen/"}},
      // The calls on the operating system, at the bottom too: they see
      // nothing of the game, and only their Windows halves see windows.h.
      {"system/", {"system/"}},
      {"platform/platform.hpp", {"platform/pc.hpp", "screen/"}},
      {"platform/pc.hpp", {}},
      {"formats/", {"text/", "formats/", "screen/", "system/"}},
      {"platform/headless/",
       {"text/", "platform/headless/", "platform/*", "formats/", "screen/", "system/"}},
      {"platform/sdl/", {"text/", "platform/sdl/", "platform/*", "formats/", "screen/", "system/"}},
      {"platform/web/", {"text/", "platform/web/", "platform/*", "formats/", "screen/", "system/"}},
      {"platform/", {"text/", "platform/*", "formats/", "screen/", "system/"}},
      {"services/",
       {"text/", "services/", "formats/", "screen/", "system/", "platform/platform.hpp",
        "platform/pc.hpp"}},
      // The game's text files are read as regular files are.
      {"game/", {"text/", "game/", "services/", "screen/", "formats/regular_file.hpp"}},
      {"rounds/", {"text/", "rounds/", "game/", "services/", "screen/"}},
      {"story/", {"text/", "story/", "rounds/", "game/", "services/", "screen/"}},
      // The score file is read and written as every file of the game is.
      {"training/",
       {"text/", "training/", "rounds/", "game/", "services/", "screen/",
        "formats/regular_file.hpp", "formats/whole_file.hpp", "system/files.hpp"}},
      {"versus/", {"text/", "versus/", "rounds/", "game/", "services/", "screen/"}},
      {"info/", {"text/", "info/", "rounds/", "game/", "services/", "screen/"}},
      {"shell/",
       {"text/", "shell/", "story/", "training/", "versus/", "info/", "rounds/", "game/",
        "services/", "screen/"}},
      // The data checker reads a game folder as the game's own readers do.
      {"check/",
       {"text/", "check/", "story/", "training/", "rounds/", "game/", "services/", "formats/",
        "screen/"}},
      {"app/", {""}},  // main() puts everything together
      // The page's main() puts the game together over the page's platform,
      // through the command line's own reading of flags.
      {"web/",
       {"text/", "web/", "app/", "shell/", "story/", "training/", "versus/", "info/", "rounds/",
        "game/", "services/", "formats/", "screen/", "platform/web/", "platform/*"}},
      // The pictures are drawn with the device services alone and saved in
      // the game's formats, under the names the game loads them by.
      {"art/", {"text/", "art/", "services/", "formats/", "screen/", "game/picture_files.hpp"}},
  };
  return table;
}

bool starts_with(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// "platform/*" is a file directly in platform/, not in a back-end's folder.
bool allowed_by(const std::string& include, const std::string& rule) {
  if (rule.size() > 1 && rule.back() == '*') {
    const std::string folder = rule.substr(0, rule.size() - 1);
    return starts_with(include, folder) && include.find('/', folder.size()) == std::string::npos;
  }
  if (rule.empty() || rule.back() == '/') return starts_with(include, rule);
  return include == rule;
}

// An include without a folder names a file beside the one that includes it.
std::string resolved(const std::string& file, const std::string& include) {
  if (include.find('/') != std::string::npos) return include;
  const std::size_t slash = file.rfind('/');
  return slash == std::string::npos ? include : file.substr(0, slash + 1) + include;
}

// Why `file` (a path under src/, or web/... or art/...) may not include
// `include`, or "" if it may.
std::string broken_rule(const std::string& file, const std::string& written) {
  const std::string include = resolved(file, written);
  for (const Layer& layer : layers()) {
    if (!starts_with(file, layer.folder)) continue;
    for (const std::string& rule : layer.may_use) {
      if (allowed_by(include, rule)) return "";
    }
    std::string broken = file + " includes \"";
    broken += include;
    broken += "\", outside what ";
    broken += layer.folder;
    return broken + " may use";
  }
  return file + " is in no layer: add its folder to the table";
}

std::vector<std::string> project_includes(const fs::path& file) {
  static const std::regex include_line(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<std::string> includes;
  std::ifstream in(file);
  std::smatch match;
  for (std::string line; std::getline(in, line);) {
    if (std::regex_search(line, match, include_line)) includes.push_back(match[1]);
  }
  return includes;
}

TEST(LayerRules, TheRulesTellRightFromWrong) {
  const struct {
    const char* file;
    const char* include;
    bool allowed;
  } cases[] = {
      {"services/device.cpp", "platform/platform.hpp", true},
      {"services/picture.cpp", "platform/screen_file.hpp", false},
      {"services/device.cpp", "formats/picture_file.hpp", true},
      {"platform/sdl/sdl_platform.cpp", "platform/key_script.hpp", true},
      {"platform/sdl/sdl_platform.cpp", "services/palette.hpp", false},
      {"platform/sdl/sdl_platform.cpp", "platform/headless/headless_platform.hpp", false},
      {"platform/recording_platform.cpp", "platform/sdl/sdl_key_map.hpp", false},
      {"platform/web/web_platform.cpp", "platform/wall_clock.hpp", true},
      {"platform/web/web_platform.cpp", "platform/sdl/sdl_key_map.hpp", false},
      {"platform/web/key_map.cpp", "services/keys.hpp", false},
      {"platform/platform.hpp", "services/errors.hpp", false},
      {"platform/platform.hpp", "screen/screen.hpp", true},
      {"screen/screen.hpp", "platform/platform.hpp", false},
      {"screen/screen.hpp", "formats/png_file.hpp", false},
      {"formats/png_file.hpp", "screen/screen.hpp", true},
      {"formats/png_file.hpp", "platform/platform.hpp", false},
      {"formats/picture_file.cpp", "platform/screen_file.hpp", false},
      {"check/picture_check.cpp", "screen/screen.hpp", true},
      {"check/data_check.cpp", "platform/platform.hpp", false},
      {"art/contact_sheet.cpp", "platform/platform.hpp", false},
      {"rounds/timed_round.cpp", "platform/platform.hpp", false},
      {"rounds/mode_menu.cpp", "shell/cursor_loop.hpp", false},
      {"training/training.cpp", "versus/versus.hpp", false},
      {"shell/submenus.cpp", "story/story.hpp", true},
      {"app/run.cpp", "platform/headless/headless_platform.hpp", true},
      {"check/data_check.cpp", "training/score_file.hpp", true},
      {"check/data_check.cpp", "shell/start_up.hpp", false},
      {"tools/new.cpp", "services/device.hpp", false},
      {"services/draw.cpp", "art/paint.hpp", false},
      {"art/level1.cpp", "services/draw.hpp", true},
      {"art/level1.cpp", "paint.hpp", true},
      {"art/pictures.cpp", "game/picture_files.hpp", true},
      {"art/pictures.cpp", "game/game.hpp", false},
      {"art/level7.cpp", "story/story_pictures.hpp", false},
      {"web/main.cpp", "app/options.hpp", true},
      {"web/main.cpp", "toolchain_gaps.hpp", true},
      {"web/main.cpp", "platform/web/web_platform.hpp", true},
      {"web/main.cpp", "platform/sdl/sdl_platform.hpp", false},
      {"web/main.cpp", "platform/headless/headless_platform.hpp", false},
      {"web/main.cpp", "art/pictures.hpp", false},
      {"formats/whole_file.cpp", "system/files.hpp", true},
      {"platform/key_script.cpp", "text/ascii.hpp", true},
      {"text/ascii.cpp", "screen/screen.hpp", false},
      {"system/files_posix.cpp", "formats/regular_file.hpp", false},
      {"system/files_posix.cpp", "platform/platform.hpp", false},
      {"training/score_file.cpp", "system/files.hpp", true},
      {"rounds/play_round.cpp", "system/files.hpp", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(broken_rule(c.file, c.include).empty(), c.allowed) << c.file << " -> " << c.include;
  }
}

TEST(LayerRules, NoSourceFileIncludesAcrossItsLayer) {
  const fs::path root(TAVEK_SOURCE_DIR);
  // Files under src/ go by their path inside it; the others by their folder.
  const struct {
    fs::path folder;
    fs::path named_from;
  } trees[] = {{root / "src", root / "src"}, {root / "web", root}, {root / "art", root}};
  for (const auto& tree : trees) {
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(tree.folder)) {
      const std::string ext = entry.path().extension().string();
      if (ext != ".cpp" && ext != ".hpp") continue;
      ++files;
      const std::string file = fs::relative(entry.path(), tree.named_from).generic_string();
      for (const std::string& include : project_includes(entry.path())) {
        const std::string broken = broken_rule(file, include);
        EXPECT_TRUE(broken.empty()) << broken;
      }
    }
    EXPECT_GT(files, 0) << "no sources found under " << tree.folder;
  }
}

// The operating system is reached through system/ alone: its headers
// (POSIX's, Windows') are included only there and in the window's back-end,
// whose SDL calls need a few, and only system/ asks which system it is
// built for. A header that ends in .h or names a folder (<sys/stat.h>) is
// the system's, but for the libraries the back-ends and the formats call.
bool is_library_header(const std::string& header) {
  static const std::regex library(R"re((SDL[A-Za-z0-9_]*|png|zlib|emscripten)\.h|emscripten/.*)re");
  return std::regex_match(header, library);
}

bool is_system_header(const std::string& header) {
  const bool c_style = header.ends_with(".h") || header.find('/') != std::string::npos;
  return c_style && !is_library_header(header);
}

bool may_include_system_headers(const std::string& file) {
  return starts_with(file, "src/system/") || starts_with(file, "src/platform/sdl/");
}

// Why `line` of `file` (named from the tree's root) reaches the system
// outside system/, or "" if it does not.
std::string system_reached(const std::string& file, const std::string& line) {
  static const std::regex angle_include(R"re(^\s*#\s*include\s*<([^>]+)>)re");
  static const std::regex which_system(
      R"re(^\s*#\s*(if|ifdef|ifndef|elif)\b.*\b(_WIN32|_WIN64|__linux__|__APPLE__|__unix__|_MSC_VER|__MINGW32__|__MINGW64__)\b)re");
  std::smatch match;
  if (std::regex_search(line, match, angle_include) && is_system_header(match[1]) &&
      !may_include_system_headers(file)) {
    return file + " includes the system's <" + match[1].str() +
           ">: call the operating system through src/system/";
  }
  if (std::regex_search(line, match, which_system) && !starts_with(file, "src/system/")) {
    return file + " asks for " + match[2].str() +
           ": one #if per system, in a half of src/system/ only";
  }
  return "";
}

TEST(LayerRules, TheSystemRulesTellRightFromWrong) {
  const struct {
    const char* file;
    const char* line;
    bool allowed;
  } cases[] = {
      {"src/rounds/gallows.cpp", "#include <unistd.h>", false},
      {"src/formats/whole_file.cpp", "#include <fcntl.h>", false},
      {"src/training/score_file.hpp", "#include <sys/types.h>", false},
      {"src/app/game_folders.cpp", " #  include <windows.h>", false},
      {"src/platform/script_player.cpp", "#include <poll.h>", false},
      {"src/app/main.cpp", "#include <pwd.h>", false},
      {"src/check/data_check.cpp", "#include <dirent.h>", false},
      {"src/platform/web/save_mirror.cpp", "#include <sys/stat.h>", false},
      {"web/main.cpp", "#include <unistd.h>", false},
      {"art/pictures.cpp", "#include <io.h>", false},
      {"src/system/files_posix.cpp", "#include <sys/file.h>", true},
      {"src/system/files_win32.cpp", "#include <windows.h>", true},
      {"src/platform/sdl/quiet_stderr.cpp", "#include <unistd.h>", true},
      {"src/platform/sdl/sdl_platform.cpp", "#include <SDL.h>", true},
      {"src/platform/web/web_platform.cpp", "#include <emscripten.h>", true},
      {"web/main.cpp", "#include <emscripten/html5.h>", true},
      {"src/formats/png_file.cpp", "#include <png.h>", true},
      {"src/rounds/gallows.cpp", "#include <cstdio>", true},
      {"src/rounds/gallows.cpp", "#include <filesystem>", true},
      {"src/platform/sdl/sdl_platform.cpp", "#ifdef _WIN32", false},
      {"src/app/game_folders.cpp", "#if defined(_WIN32) && !defined(X)", false},
      {"src/app/main.cpp", "#ifndef __APPLE__", false},
      {"src/platform/sdl/sdl_gl_question.cpp", "#elif __linux__", false},
      {"src/system/files_posix.cpp", "#ifndef _WIN32", true},
      {"src/app/main.cpp", "#ifdef SIGXFSZ", true},
      {"src/app/main.cpp", "#ifdef TAVEK_HAVE_SDL", true},
      {"src/app/main.cpp", "// Windows' _WIN32 is asked in system/ only", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(system_reached(c.file, c.line).empty(), c.allowed) << c.file << ": " << c.line;
  }
}

TEST(LayerRules, OnlySystemReachesTheOperatingSystem) {
  const fs::path root(TAVEK_SOURCE_DIR);
  for (const char* tree : {"src", "web", "art"}) {
    for (const auto& entry : fs::recursive_directory_iterator(root / tree)) {
      const std::string ext = entry.path().extension().string();
      if (ext != ".cpp" && ext != ".hpp") continue;
      const std::string file = fs::relative(entry.path(), root).generic_string();
      std::ifstream in(entry.path());
      for (std::string line; std::getline(in, line);) {
        const std::string reached = system_reached(file, line);
        EXPECT_TRUE(reached.empty()) << reached;
      }
    }
  }
}

// Windows' own header, which defines macros over common words (min, max,
// near), is included by the Windows halves of system/ alone.
TEST(LayerRules, OnlyTheWindowsHalvesIncludeWindowsH) {
  static const std::regex windows_h(R"re(^\s*#\s*include\s*<(windows|winbase|winnt)\.h>)re",
                                    std::regex::icase);
  const fs::path root(TAVEK_SOURCE_DIR);
  for (const char* tree : {"src", "web", "art"}) {
    for (const auto& entry : fs::recursive_directory_iterator(root / tree)) {
      const std::string file = fs::relative(entry.path(), root).generic_string();
      const bool windows_half = starts_with(file, "src/system/") && file.ends_with("_win32.cpp");
      std::ifstream in(entry.path());
      for (std::string line; std::getline(in, line);) {
        EXPECT_FALSE(!windows_half && std::regex_search(line, windows_h))
            << file << " includes windows.h outside a Windows half of system/";
      }
    }
  }
}

}  // namespace
