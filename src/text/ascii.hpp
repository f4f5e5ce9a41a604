#pragma once
#include <string>
#include <string_view>

// ASCII text as the game reads names and words: letter case folded for A-Z
// alone (never by the locale, so a byte of another code page stays itself),
// and the blanks around a line's words.
namespace tavek {

// Whether `a` and `b` are the same text but for the case of A-Z.
bool equal_ignoring_case(std::string_view a, std::string_view b);

// `text` with A-Z made a-z, every other byte as it was.
std::string lower_case(std::string_view text);

// `text` without the spaces, tabs and carriage returns at either end.
std::string_view trim(std::string_view text);

}  // namespace tavek
