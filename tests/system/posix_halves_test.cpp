// The portable POSIX calls, which a build for macOS or a BSD uses alone and
// a Linux build keeps behind its own: each is held here on Linux too, beside
// the call the build uses.
#ifndef _WIN32
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "support/headless_device.hpp"
#include "system/files.hpp"
#include "system/places.hpp"
#include "system/posix_portable.hpp"

namespace tavek {
namespace {

namespace fs = std::filesystem;

std::string contents_of(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A rename that must not replace takes a free name, and leaves whatever
// stands at a taken one (a file, a link, a link to nothing) as it was, with
// the new file still at its own name.
TEST(PosixHalves, TheRenameThatMustNotReplaceNeverReplaces) {
  using Rename = std::function<bool(const fs::path&, const fs::path&)>;
  const struct {
    const char* name;
    Rename rename;
  } renames[] = {
      {"the portable rename by link", os::portable::rename_by_link},
      {"the build's own rename", os::rename_without_replacing},
  };
  enum class There { Nothing, File, Link, DanglingLink };
  for (const auto& r : renames) {
    for (There there : {There::Nothing, There::File, There::Link, There::DanglingLink}) {
      testing::TempFolder folder;
      const fs::path from = folder.path() / "new";
      const fs::path to = folder.path() / "Scores.VKD";
      folder.write("new", "the new table");
      folder.write("elsewhere", "another file");
      if (there == There::File) folder.write("Scores.VKD", "the old table");
      if (there == There::Link) fs::create_symlink(folder.path() / "elsewhere", to);
      if (there == There::DanglingLink) fs::create_symlink(folder.path() / "nowhere", to);
      const int case_number = static_cast<int>(there);
      SCOPED_TRACE(std::string(r.name) + ", case " + std::to_string(case_number));
      errno = 0;
      const bool renamed = r.rename(from, to);
      if (there == There::Nothing) {
        EXPECT_TRUE(renamed);
        EXPECT_EQ(contents_of(to), "the new table");
        EXPECT_FALSE(fs::exists(fs::symlink_status(from)));
        continue;
      }
      EXPECT_FALSE(renamed);
      EXPECT_EQ(errno, EEXIST);
      EXPECT_EQ(contents_of(from), "the new table");
      EXPECT_EQ(contents_of(folder.path() / "elsewhere"), "another file");
      if (there == There::File) {
        EXPECT_EQ(contents_of(to), "the old table");
      }
      if (there == There::Link) {
        EXPECT_EQ(fs::read_symlink(to), folder.path() / "elsewhere");
      }
      if (there == There::DanglingLink) {
        EXPECT_EQ(fs::read_symlink(to), folder.path() / "nowhere");
        EXPECT_FALSE(fs::exists(folder.path() / "nowhere"));
      }
    }
  }
}

// The program's file from the name it was started by: a path, or a bare
// name looked for along PATH, the first runnable file found, links
// resolved.
TEST(PosixHalves, TheProgramIsFoundFromTheNameItWasStartedBy) {
  testing::TempFolder folder;
  const fs::path root = fs::canonical(folder.path());
  fs::create_directories(root / "bin");
  fs::create_directories(root / "games");
  fs::create_directories(root / "empty");
  const auto make_program = [](const fs::path& path, bool runnable) {
    std::ofstream(path) << "#!/bin/sh\n";
    fs::permissions(path, runnable ? fs::perms::owner_all : fs::perms::owner_read);
  };
  make_program(root / "games" / "tavek", true);
  make_program(root / "bin" / "tavek", false);  // not runnable: looked past
  fs::create_symlink(root / "games" / "tavek", root / "bin" / "tavek-link");
  const std::string path_variable =
      (root / "empty").string() + ":" + (root / "bin").string() + ":" + (root / "games").string();
  const fs::path program = root / "games" / "tavek";
  const struct {
    std::string started_as;
    std::string search_path;
    fs::path found;
  } cases[] = {
      {program.string(), "", program},
      {(root / "bin" / ".." / "games" / "tavek").string(), "", program},
      {(root / "bin" / "tavek-link").string(), "", program},
      {"tavek", path_variable, program},
      {"tavek-link", path_variable, program},
      {"tavek", (root / "bin").string(), {}},
      {"tavek", "", {}},
      {(root / "games" / "missing").string(), path_variable, {}},
      {(root / "games").string(), "", {}},  // a folder is no program
      {"", path_variable, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(os::portable::program_path_from(c.started_as, c.search_path), c.found)
        << c.started_as << " along " << c.search_path;
  }
}

// The tests' main() notes its name as the game's does, so the running
// program's file is known in either build, and is this very program.
TEST(PosixHalves, TheRunningProgramKnowsItsOwnFile) {
  const fs::path program = os::program_path();
  ASSERT_FALSE(program.empty());
  EXPECT_EQ(os::program_identity(), os::identity_of("/proc/self/exe")) << program;
}

}  // namespace
}  // namespace tavek
#endif
