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
