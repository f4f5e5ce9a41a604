#pragma once
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "game/game.hpp"
#include "platform/headless/headless_platform.hpp"
#include "services/device.hpp"
#include "services/game_folder.hpp"

namespace tavek::fuzzing {

// A scratch game folder for the whole fuzzing process, where each input is
// written as a data file before the game reads it.
inline const std::filesystem::path& scratch_folder() {
  static const std::filesystem::path folder = [] {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tavek-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
  }();
  return folder;
}

inline void write_data_file(std::string_view name, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(scratch_folder() / std::string(name), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline std::string_view as_text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A fresh game over the scratch folder for every input. The keyboard holds
// `enter_keys` presses of Enter; when they are read and the game looks for
// another key, the run ends as a headless run does.
struct FuzzGame {
  explicit FuzzGame(int enter_keys = 0)
      : platform(options(enter_keys)), device(platform, GameFolder(scratch_folder())) {}

  static HeadlessPlatform::Options options(int enter_keys) {
    HeadlessPlatform::Options settings;
    if (enter_keys > 0) {
      settings.script.typed.assign(static_cast<std::size_t>(enter_keys), '\r');
      ScriptStep step;
      step.count = static_cast<std::uint32_t>(enter_keys);
      settings.script.steps.push_back(step);
    }
    return settings;
  }

  HeadlessPlatform platform;
  Device device;
  Game game{device};
};

}  // namespace tavek::fuzzing
