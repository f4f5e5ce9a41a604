// tavek-art: writes the game's pictures as picture files, and sheets of them
// as PNG images for looking at.
//
//   tavek-art --out DIR                 every picture file into DIR
//   tavek-art --contact-sheet FILE.png  all pictures on one labelled sheet
//   tavek-art --previews DIR            each picture twice its size as a PNG
//   tavek-art --icons DIR               the game's icon as tavek-N.png at
//                                       each size desktops look for (16 to
//                                       256), and as tavek.svg
//   tavek-art --web-icons DIR           the icon for the web page's home
//                                       screen, tavek-192.png and tavek-512.png
//   tavek-art --window-icon FILE.cpp    the icon at 64 pixels as C++ source,
//                                       which the window is built with
//   tavek-art --windows-icon FILE.ico   the icon at Windows' sizes, which
//                                       the Windows program is built with

#include <filesystem>
#include <fstream>
#include <iostream>
#include <span>
#include <string>
#include <string_view>

#include "contact_sheet.hpp"
#include "formats/picture_file.hpp"
#include "formats/png_file.hpp"
#include "icon.hpp"
#include "pictures.hpp"
#include "windows_icon.hpp"

namespace {

namespace fs = std::filesystem;
using namespace tavek;

constexpr int kPreviewScale = 2;

bool write_pictures(const fs::path& folder) {
  std::error_code ignored;
  fs::create_directories(folder, ignored);
  for (const art::Picture& picture : art::all_pictures()) {
    const std::vector<std::uint8_t> bytes =
        encode_picture_file(art::paint_picture(picture).pixels());
    const fs::path path = folder / picture.file_name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::cerr << "tavek-art: cannot write " << path.string() << "\n";
      return false;
    }
  }
  return true;
}

bool write_image(const fs::path& path, const art::RgbImage& image) {
  std::string error;
  if (write_png(path, image.width, image.height, image.rgb, error)) return true;
  std::cerr << "tavek-art: " << error << "\n";
  return false;
}

bool write_text(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) std::cerr << "tavek-art: cannot write " << path.string() << "\n";
  return static_cast<bool>(out);
}

bool write_previews(const fs::path& folder) {
  std::error_code ignored;
  fs::create_directories(folder, ignored);
  for (const art::Picture& picture : art::all_pictures()) {
    const art::RgbImage image = art::screen_image(art::paint_picture(picture), kPreviewScale);
    if (!write_image(folder / (std::string(picture.file_name) + ".png"), image)) return false;
  }
  return true;
}

bool write_icons(const fs::path& folder, std::span<const int> sizes) {
  std::error_code ignored;
  fs::create_directories(folder, ignored);
  for (const int size : sizes) {
    const fs::path path = folder / ("tavek-" + std::to_string(size) + ".png");
    if (!write_image(path, art::icon_image(size))) return false;
  }
  return true;
}

// The window shows the same icon as the desktop's menu. The window may not
// draw it itself (the drawing lives here, above the platforms), and it should
// need no file to find at run time, so it is built with the pixels.
bool write_window_icon(const fs::path& path) {
  const art::RgbImage icon = art::icon_image(art::kIconSide);
  std::ofstream out(path, std::ios::trunc);
  out << "// Written by tavek-art --window-icon from art/icon.cpp; do not edit.\n"
      << "#include \"platform/sdl/window_icon.hpp\"\n\n"
      << "namespace tavek {\n\n"
      << "static_assert(kWindowIconSide == " << icon.width << ");\n\n"
      << "const std::uint8_t kWindowIconRgb[kWindowIconBytes] = {";
  for (std::size_t i = 0; i < icon.rgb.size(); ++i) {
    out << (i % 16 == 0 ? "\n    " : " ") << static_cast<int>(icon.rgb[i]) << ",";
  }
  out << "\n};\n\n}  // namespace tavek\n";
  out.close();
  if (!out) std::cerr << "tavek-art: cannot write " << path.string() << "\n";
  return static_cast<bool>(out);
}

bool write_windows_icon(const fs::path& path) {
  std::vector<art::RgbImage> images;
  for (const int size : art::kWindowsIconSizes) images.push_back(art::icon_image(size));
  const std::vector<std::uint8_t> bytes = art::encode_ico(images);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) std::cerr << "tavek-art: cannot write " << path.string() << "\n";
  return static_cast<bool>(out);
}

int usage() {
  std::cerr
      << "usage: tavek-art [--out DIR] [--contact-sheet FILE.png] [--previews DIR] [--icons DIR]\n"
         "                [--web-icons DIR] [--window-icon FILE.cpp] [--windows-icon FILE.ico]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc % 2 == 0) return usage();
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view flag = argv[i];
    const fs::path target = argv[i + 1];
    bool done = false;
    if (flag == "--out") {
      done = write_pictures(target);
    } else if (flag == "--contact-sheet") {
      done = write_image(target, art::contact_sheet());
    } else if (flag == "--previews") {
      done = write_previews(target);
    } else if (flag == "--icons") {
      done =
          write_icons(target, art::kIconSizes) && write_text(target / "tavek.svg", art::icon_svg());
    } else if (flag == "--web-icons") {
      done = write_icons(target, art::kWebIconSizes) &&
             write_image(
                 target / ("tavek-maskable-" + std::to_string(art::kMaskableIconSide) + ".png"),
                 art::maskable_icon_image());
    } else if (flag == "--window-icon") {
      done = write_window_icon(target);
    } else if (flag == "--windows-icon") {
      done = write_windows_icon(target);
    } else {
      return usage();
    }
    if (!done) return 1;
  }
  return 0;
}
