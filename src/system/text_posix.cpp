/*
 * Passes bytes straight through between text and paths, with no check or conversion, since a path
 * here is a string of bytes.
 */
#ifndef _WIN32
#include "system/text.hpp"

namespace tavek::os {

std::filesystem::path path_from_utf8(std::string_view text) {
  return std::filesystem::path(std::string(text));
}

std::string utf8_of(const std::filesystem::path& path) { return path.string(); }

std::vector<std::string> program_arguments(int argc, char** argv) {
  // With argc 0 there is no name to skip, and the list stays empty.
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void attach_parent_console() {}

bool is_full_path(std::string_view text) { return text.starts_with('/'); }

bool is_path_separator(char c) { return c == '/'; }

const char* full_path_forms() { return "/... or ~/..."; }

}  // namespace tavek::os
#endif
