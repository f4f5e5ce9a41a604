#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Text and the names of files: the game's text is UTF-8 everywhere (its
// flags, its settings file, a key script's names), and these turn it into
// the system's paths and back, with a POSIX half (text_posix.cpp) and a
// Windows half (text_win32.cpp), whose paths are UTF-16.
namespace tavek::os {

// The path that UTF-8 `text` names. Bytes that are not UTF-8 stay as they
// are on POSIX, and become U+FFFD on Windows.
std::filesystem::path path_from_utf8(std::string_view text);

// A path as UTF-8 text, for messages and for files that list names.
std::string utf8_of(const std::filesystem::path& path);

// The program's arguments after its name, as UTF-8: on Windows read again
// from the wide command line, since argv is in the ANSI code page there.
std::vector<std::string> program_arguments(int argc, char** argv);

// A window program started from a console (cmd, PowerShell) has no
// standard output of its own: it takes its parent's console, in UTF-8, so
// that help, the version and errors are seen there. Output already sent to
// a file or a pipe is kept as it is. Nothing to do on POSIX.
void attach_parent_console();

// Whether UTF-8 `text` names a path from the top of a file system, as this
// system spells one: /... on POSIX; C:\..., C:/... or \\server\share\... on
// Windows, where a path without its drive is not one.
bool is_full_path(std::string_view text);

// Whether `c` ends a name in a path: / on POSIX, / and \ on Windows.
bool is_path_separator(char c);

// How a full path and one from the home folder look here, for messages:
// "/... or ~/...".
const char* full_path_forms();

}  // namespace tavek::os
