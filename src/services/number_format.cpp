#include "services/number_format.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tavek {
namespace {

constexpr int kSignificantDigits = 7;

std::string with_sign(bool negative, const std::string& digits) {
  return (negative ? "-" : " ") + digits + " ";
}

// Splits |value| into a digit string without trailing zeros and the power of
// ten of its last digit: 12.5 gives "125" and -1. The value is rounded to
// seven significant digits, a dropped digit of 5 or more rounding up.
void decimal_digits(double magnitude, std::string& digits, int& exponent) {
  char text[40];
  // A float's exact decimal value needs no more than these digits to decide
  // the rounding; the text reads d.ddd...e[+-]XX.
  std::snprintf(text, sizeof text, "%.16e", magnitude);
  const std::string mantissa = std::string(1, text[0]) + std::string(text + 2, 16);
  int scientific = std::atoi(std::strchr(text, 'e') + 1);

  digits = mantissa.substr(0, kSignificantDigits);
  if (mantissa[kSignificantDigits] >= '5') {
    int i = kSignificantDigits - 1;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i >= 0) {
      ++digits[i];
    } else {
      digits.insert(digits.begin(), '1');
      digits.pop_back();
      ++scientific;
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  exponent = scientific - static_cast<int>(digits.size()) + 1;
}

}  // namespace

std::string format_integer(long long value) {
  const unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                                 : static_cast<unsigned long long>(value);
  return with_sign(value < 0, std::to_string(magnitude));
}

std::string format_real(float value) {
  const bool negative = std::signbit(value) && value != 0.0f;
  const double magnitude = std::fabs(static_cast<double>(value));
  if (magnitude == 0.0) return with_sign(false, "0");
  // No sum of the game's makes these, but a real that overflowed or was
  // computed from nothing still prints as words in the same shape.
  if (std::isinf(magnitude)) return with_sign(negative, "INF");
  if (std::isnan(magnitude)) return with_sign(false, "NAN");

  std::string digits;
  int exponent = 0;
  decimal_digits(magnitude, digits, exponent);
  const int count = static_cast<int>(digits.size());

  if (std::abs(exponent) <= kSignificantDigits && exponent + count <= kSignificantDigits) {
    if (exponent >= 0) return with_sign(negative, digits + std::string(exponent, '0'));
    const int whole = count + exponent;  // digits before the point
    if (whole > 0) return with_sign(negative, digits.substr(0, whole) + "." + digits.substr(whole));
    return with_sign(negative, "." + std::string(-whole, '0') + digits);
  }

  const int power = exponent + count - 1;
  std::string text = digits.substr(0, 1);
  if (count > 1) text += "." + digits.substr(1);
  char power_text[16];
  std::snprintf(power_text, sizeof power_text, "E%c%02d", power < 0 ? '-' : '+', std::abs(power));
  return with_sign(negative, text + power_text);
}

}  // namespace tavek
