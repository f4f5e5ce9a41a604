#pragma once
#include <string>
#include <string_view>

namespace tavek {

// Text from outside the program (a key script's file name, a flag's value,
// a line of a file) as a message may repeat it on a terminal: control bytes
// (below 32, 127, and the C1 controls U+0080 to U+009F) and bytes that are
// no UTF-8 become "\xHH", so that nothing in it moves the cursor, clears the
// screen or retitles the window. Other text, every letter of any language
// included, stays as it is.
std::string shown_text(std::string_view text);

}  // namespace tavek
