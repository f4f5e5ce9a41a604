#ifdef _WIN32
#include <windows.h>

#include <string>

#include "system/notice.hpp"
#include "system/text.hpp"

namespace tavek::os {

bool messages_may_go_unseen() {
  // The program's own header says which it is: built for the window
  // subsystem (tavek.exe) or for the console (tavek-cli.exe).
  const auto* image = reinterpret_cast<const unsigned char*>(GetModuleHandleW(nullptr));
  if (image == nullptr) return false;
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(image + dos->e_lfanew);
  return nt->OptionalHeader.Subsystem == IMAGE_SUBSYSTEM_WINDOWS_GUI;
}

void show_notice(std::string_view text, NoticeKind kind) {
  if (!messages_may_go_unseen()) return;
  const std::wstring message = path_from_utf8(text).native();
  const UINT icon = kind == NoticeKind::error ? MB_ICONERROR : MB_ICONWARNING;
  MessageBoxW(nullptr, message.c_str(), L"tavek", MB_OK | icon | MB_SETFOREGROUND);
}

}  // namespace tavek::os
#endif
