#pragma once
#include <string>
#include <string_view>

namespace tavek {

// A text file a player wrote, as UTF-8 without its byte-order mark: Notepad
// saves "UTF-8 with BOM" behind a mark, and PowerShell 5.1's `>` writes
// UTF-16 behind one (little-endian; big-endian is read too). Text with no
// mark is taken as UTF-8, as it stands. In UTF-16, a half of a surrogate
// pair on its own becomes U+FFFD, and an odd last byte is dropped.
std::string text_as_utf8(std::string_view bytes);

}  // namespace tavek
