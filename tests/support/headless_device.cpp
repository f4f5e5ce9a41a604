/*
 * Gives each test its own game folder under the system's temporary directory and runs a device on
 * a headless platform there; members are destroyed in reverse, so the folder goes last.
 */
#include "support/headless_device.hpp"

#include <unistd.h>

#include <atomic>
#include <fstream>

#include "platform/headless/headless_platform.hpp"
#include "services/game_folder.hpp"

namespace tavek::testing {

TempFolder::TempFolder() {
  static std::atomic<int> counter{0};
  // The process id separates test programs running at once, the counter the folders within one.
  m_path = std::filesystem::temp_directory_path() /
           ("tavek-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(m_path);
  std::filesystem::create_directories(m_path);
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // A test may have made the folder read-only, which would stop its files being deleted.
  std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(m_path, ignored);
}

void TempFolder::write(const std::string& name, const std::string& contents) const {
  std::ofstream out(m_path / name, std::ios::binary | std::ios::trunc);
  out << contents;
}

HeadlessOptions HeadlessDevice::quiet_options() {
  HeadlessOptions options;
  options.end_when_script_used_up = false;
  options.keep_tones = true;
  return options;
}

HeadlessOptions HeadlessDevice::script_options(const std::string& script, double clock_s) {
  HeadlessOptions options;
  options.script = parse_key_script(script);
  options.clock_s = clock_s;
  options.keep_tones = true;
  return options;
}

// The comma sets shot_dir before options is moved from; folder, declared first, already exists.
HeadlessDevice::HeadlessDevice(HeadlessOptions options)
    : m_platform(std::make_unique<HeadlessPlatform>(
          (options.shot_dir = folder.path(), std::move(options)))),
      platform(*m_platform),
      device(platform, GameFolder(folder.path())) {}

// Defined here because unique_ptr needs the complete HeadlessPlatform to delete it.
HeadlessDevice::~HeadlessDevice() = default;

}  // namespace tavek::testing
