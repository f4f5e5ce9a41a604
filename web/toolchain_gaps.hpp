// Read before every source of the web build. Debian's Emscripten ships a
// C++ library that lacks std::bit_cast, which the game's random numbers use;
// the compiler has the built-in that the library's own version calls.
#pragma once
#include <version>

#if !defined(__cpp_lib_bit_cast)
#include <bit>
#include <type_traits>

namespace std {
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

// Its library also reads no floating-point numbers with std::from_chars,
// which the flags' parser uses for --seed. This one keeps to the standard's
// rules where they differ from strtod's: no leading blanks, no plus sign, no
// hexadecimal prefix; "inf" and "nan" are read, as the standard reads them,
// and the parser refuses them.
#if !defined(__cpp_lib_to_chars)
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cstdlib>
#include <string>

namespace std {
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  const string text(first, last);
  const size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
  const bool refused = text.size() == digits || text[digits] == '+' || text[digits] == '-' ||
                       isspace(static_cast<unsigned char>(text[digits])) ||
                       (text.size() > digits + 1 && text[digits] == '0' &&
                        (text[digits + 1] == 'x' || text[digits + 1] == 'X'));
  if (refused || isspace(static_cast<unsigned char>(text[0])))
    return {first, errc::invalid_argument};
  char* end = nullptr;
  errno = 0;
  const double read = strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE) return {stop, errc::result_out_of_range};
  value = read;
  return {stop, errc{}};
}
}  // namespace std
#endif
