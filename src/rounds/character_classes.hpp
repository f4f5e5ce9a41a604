#pragma once
#include <string>
#include <string_view>

namespace tavek {

// The characters a round shows from the start: they are never hidden.
inline constexpr std::string_view kShownCharacters = " 1234567890!$#&,.:;'_-+=()?/";
// The only keys a round judges.
inline constexpr std::string_view kLetterKeys =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
// What typed entry accepts: exactly the letters and the shown characters, so
// that every typed phrase can be won.
inline constexpr std::string_view kTypedCharacters =
    " abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890!$#&,.:;'_-+=()?/";

// Whether `text` is one character of `characters`.
inline bool is_one_of(std::string_view text, std::string_view characters) {
  return text.size() == 1 && characters.find(text[0]) != std::string_view::npos;
}

// Upper case as the game compares letters: only a to z change.
inline std::string upper_case(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

}  // namespace tavek
