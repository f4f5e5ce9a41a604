#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "contact_sheet.hpp"

namespace tavek::art {

// The sizes Windows shows a program's icon at: the taskbar, the desktop,
// Explorer's large view.
inline constexpr int kWindowsIconSizes[] = {16, 32, 48, 256};

// The images as one .ico file: each an uncompressed 32-bit bitmap, every
// pixel opaque, as a program's icon resource holds it.
std::vector<std::uint8_t> encode_ico(std::span<const RgbImage> images);

}  // namespace tavek::art
