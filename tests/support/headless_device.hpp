#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "platform/headless/headless_options.hpp"
#include "services/device.hpp"

namespace tavek {
class HeadlessPlatform;
}  // namespace tavek

namespace tavek::testing {

// A scratch game folder, removed again when the test ends.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return m_path; }
  void write(const std::string& name, const std::string& contents) const;

 private:
  std::filesystem::path m_path;
};

// A device over a headless platform in a scratch folder. By default the
// keyboard is driven by the test (type_at, or a script without an end).
// The platform is only named here: a test that reaches it includes
// headless_platform.hpp, and the others do not rebuild when it changes.
struct HeadlessDevice {
  explicit HeadlessDevice(HeadlessOptions options = quiet_options());
  ~HeadlessDevice();
  HeadlessDevice(const HeadlessDevice&) = delete;
  HeadlessDevice& operator=(const HeadlessDevice&) = delete;
  static HeadlessOptions quiet_options();
  static HeadlessOptions script_options(const std::string& script, double clock_s = 12 * 3600.0);

  TempFolder folder;

 private:
  std::unique_ptr<HeadlessPlatform> m_platform;

 public:
  HeadlessPlatform& platform;
  Device device;
};

}  // namespace tavek::testing
