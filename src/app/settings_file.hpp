#pragma once
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

#include "app/options.hpp"

namespace tavek {

// The player's window settings, one `key = value` a line, `#` starting a
// comment: aspect (crt or square), fullscreen (yes or no), volume (0 to 100),
// mute (yes or no), scale (1 to 10), screenshots (the folder F12 saves in: a
// full path, or one beginning with ~). The game only reads the file; the
// player writes it.
//
// Applies the settings in `text` to `options`. A line the game cannot use
// gives one warning on `err`, naming `file_name` and the line's number, and
// is skipped.
void apply_settings(std::string_view text, const std::string& file_name, AppOptions& options,
                    std::ostream& err);

// The same for the file at `path`; a missing file holds no settings. Only a
// regular file of at most 64 KB is read: anything else gives one warning
// naming the file and why, and no settings.
void apply_settings_file(const std::filesystem::path& path, AppOptions& options, std::ostream& err);

// Whether the run that `options` ask for opens a window, the one place the
// settings apply and so the one place their warnings are worth showing: not
// a headless run, nor the data check.
bool opens_window(const AppOptions& options);

}  // namespace tavek
