/*
 * Converts between UTF-8 and UTF-16 through one pair of helpers that paths and arguments share,
 * gives a window program its parent's console, and tells a full path by its first three
 * characters.
 */
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdio>

#include "system/text.hpp"

namespace tavek::os {
namespace {

std::wstring wide_of(std::string_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  // The first call only counts and the second fills. With the size given, no terminating null is
  // counted. Empty text has returned above, since a size of 0 makes the call fail.
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
  return wide;
}

std::string narrow_of(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), length, nullptr, nullptr);
  return text;
}

// Whether a standard handle goes somewhere: a console, a file or a pipe.
bool goes_somewhere(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

}  // namespace

std::filesystem::path path_from_utf8(std::string_view text) {
  return std::filesystem::path(wide_of(text));
}

std::string utf8_of(const std::filesystem::path& path) { return narrow_of(path.native()); }

std::vector<std::string> program_arguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  // If the wide list cannot be had, argv is used unconverted.
  if (wide == nullptr) return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::vector<std::string> args;
  for (int i = 1; i < count; ++i) args.push_back(narrow_of(wide[i]));
  LocalFree(wide);
  return args;
}

void attach_parent_console() {
  // Both are judged before a console is attached, so that a redirected stream is left alone: with
  // only output sent to a file, only stderr is reopened below.
  const bool out = goes_somewhere(STD_OUTPUT_HANDLE), err = goes_somewhere(STD_ERROR_HANDLE);
  if (out && err) return;
  // Fails when the parent has no console, as when started from Explorer; the streams then stay as
  // they were.
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
  SetConsoleOutputCP(CP_UTF8);
  if (!out) std::freopen("CONOUT$", "w", stdout);
  if (!err) std::freopen("CONOUT$", "w", stderr);
}

bool is_path_separator(char c) { return c == '/' || c == '\\'; }

bool is_full_path(std::string_view text) {
  // A drive and its top folder (C:\, C:/), or a share of a server
  // (\\server\share); C:x and \x depend on the current drive's folder.
  const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (text.size() >= 3 && letter(text[0]) && text[1] == ':' && is_path_separator(text[2])) {
    return true;
  }
  // \\server and //server pass; a third separator in a row does not.
  return text.size() >= 3 && is_path_separator(text[0]) && is_path_separator(text[1]) &&
         !is_path_separator(text[2]);
}

const char* full_path_forms() { return "C:\\... or ~\\..."; }

}  // namespace tavek::os
#endif
