#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "platform/headless/headless_platform.hpp"
#include "services/device.hpp"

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
struct HeadlessDevice {
  explicit HeadlessDevice(HeadlessPlatform::Options options = quiet_options());
  static HeadlessPlatform::Options quiet_options();
  static HeadlessPlatform::Options script_options(const std::string& script,
                                                  double clock_s = 12 * 3600.0);

  TempFolder folder;
  HeadlessPlatform platform;
  Device device;
};

}  // namespace tavek::testing
