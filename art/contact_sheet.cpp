/*
 * Turns palette-indexed framebuffers into RGB images and lays all the pictures out on one labelled
 * sheet. For each picture, contact_sheet paints it, converts it with screen_image and blits it
 * into its cell, then does the same with a strip of text for the label.
 */
#include "contact_sheet.hpp"

#include <algorithm>

#include "formats/png_file.hpp"
#include "paint.hpp"
#include "pictures.hpp"
#include "services/palette.hpp"

namespace tavek::art {
namespace {

constexpr int kColumns = 4;
constexpr int kMargin = 8;
constexpr int kLabelHeight = 16;

// Copies whole rows without clipping, so the image must fit inside the sheet at (left, top).
void blit(RgbImage& sheet, const RgbImage& image, int left, int top) {
  for (int y = 0; y < image.height; ++y) {
    std::copy_n(image.rgb.begin() + y * image.width * 3, image.width * 3,
                sheet.rgb.begin() + ((top + y) * sheet.width + left) * 3);
  }
}

// The name label: white 8 x 8 text on the sheet's dark ground.
RgbImage label_image(std::string_view name) {
  Framebuffer strip;
  strip.fill(17);
  font_text_centred(strip, name, kScreenWidth / 2, 4, 15);
  RgbImage label = screen_image(strip, 1);
  // Rows are stored from the top, so lowering the height and cutting the buffer to match keeps the
  // first 16 rows, where the text sits.
  label.height = kLabelHeight;
  label.rgb.resize(label.width * label.height * 3);
  return label;
}

}  // namespace

RgbImage screen_image(const Framebuffer& fb, int scale) {
  const std::vector<std::uint8_t> rgb =
      frame_to_rgb(Frame{fb.pixels(), vga_default_palette(), fb.version()});
  RgbImage image{kScreenWidth * scale, kScreenHeight * scale, {}};
  image.rgb.resize(image.width * image.height * 3);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      // Integer division picks the source pixel: at scale 2, x 4 and x 5 both read column 2.
      const int from = ((y / scale) * kScreenWidth + x / scale) * 3;
      std::copy_n(rgb.begin() + from, 3, image.rgb.begin() + (y * image.width + x) * 3);
    }
  }
  return image;
}

RgbImage contact_sheet() {
  const auto pictures = all_pictures();
  // Rounds up so that a partly filled last row still gets its cells: 9 pictures make 3 rows.
  const int rows = (static_cast<int>(pictures.size()) + kColumns - 1) / kColumns;
  const int cell_width = kScreenWidth + kMargin;
  const int cell_height = kScreenHeight + kLabelHeight + kMargin;
  // Each cell includes the margin on its right and bottom; the extra one leaves room at the left
  // and top.
  RgbImage sheet{kColumns * cell_width + kMargin, rows * cell_height + kMargin, {}};
  sheet.rgb.assign(sheet.width * sheet.height * 3, 40);
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const int left = kMargin + static_cast<int>(i % kColumns) * cell_width;
    const int top = kMargin + static_cast<int>(i / kColumns) * cell_height;
    blit(sheet, screen_image(paint_picture(pictures[i]), 1), left, top);
    blit(sheet, label_image(pictures[i].file_name), left, top + kScreenHeight);
  }
  return sheet;
}

}  // namespace tavek::art
