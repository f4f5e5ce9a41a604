#include "services/picture.hpp"

#include <algorithm>
#include <cstring>

#include "platform/screen_file.hpp"

namespace tavek {

bool load_picture_bytes(Framebuffer& fb, std::span<const std::uint8_t> file) {
  if (file.size() < static_cast<std::size_t>(kPictureHeaderBytes)) return false;
  const std::size_t length = file[5] | (file[6] << 8);
  const std::size_t count =
      std::min({length, static_cast<std::size_t>(kScreenBytes), file.size() - kPictureHeaderBytes});
  std::memcpy(fb.memory().data(), file.data() + kPictureHeaderBytes, count);
  fb.touch();
  return true;
}

}  // namespace tavek
