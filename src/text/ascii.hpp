#pragma once
#include <string>
#include <string_view>
#include <vector>

// ASCII text as the game reads names and words: letter case folded for A-Z
// alone (never by the locale, so a byte of another code page stays itself),
// the blanks around a line's words, and the lines of a text.
namespace tavek {

// Whether `a` and `b` are the same text but for the case of A-Z.
bool equal_ignoring_case(std::string_view a, std::string_view b);

// `text` with A-Z made a-z, every other byte as it was.
std::string lower_case(std::string_view text);

// Splits a file's contents into lines (CR LF or LF; no empty line after a final
// line end).
std::vector<std::string> split_lines(std::string_view contents);

// `text` without the spaces, tabs and carriage returns at either end.
std::string_view trim(std::string_view text);

}  // namespace tavek
