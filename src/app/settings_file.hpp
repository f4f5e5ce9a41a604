#pragma once
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/options.hpp"
#include "check/data_problem.hpp"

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
// naming the file and why, and no settings. Its lines may end in CR LF, and
// it may be UTF-8 behind a byte-order mark or UTF-16 behind one, as Windows'
// editors and shells write it.
void apply_settings_file(const std::filesystem::path& path, AppOptions& options, std::ostream& err);

// What the data check says of the settings file at `path`: each line the game
// would skip, and a file it cannot read; nothing for a missing file.
std::vector<DataProblem> check_settings_file(const std::filesystem::path& path);

// Whether the run that `options` ask for opens a window, the one place the
// settings apply and so the one place their warnings are worth showing: not
// a headless run, nor the data check.
bool opens_window(const AppOptions& options);

}  // namespace tavek
