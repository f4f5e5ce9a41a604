/*
 * Chooses between drawing in memory and through a renderer. A driver asked for by name settles it;
 * otherwise the renderer needs both a graphics device and a GL name that is not a software
 * rasterizer's. The device is looked for first, as without one the GL name is not needed.
 */
#include "platform/sdl/drawing_path.hpp"

#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>

#include "text/ascii.hpp"

namespace tavek {
namespace {

bool starts_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool any_entry(const std::filesystem::path& folder, bool (*wanted)(std::string_view name)) {
  std::error_code error;
  // With the error_code forms a missing or unreadable folder does not throw; it ends the loop as
  // no match.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    if (wanted(it->path().filename().string())) return true;
  }
  return false;
}

}  // namespace

bool names_software_rasterizer(std::string_view gl_renderer) {
  for (std::string_view software : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"}) {
    if (gl_renderer.find(software) != std::string_view::npos) return true;
  }
  return false;
}

bool has_graphics_device(const std::filesystem::path& dev) {
  const bool drm = any_entry(dev / "dri", [](std::string_view name) {
    return starts_with(name, "card") || starts_with(name, "renderD");
  });
  return drm || any_entry(dev, [](std::string_view name) {
           // "nvidia0" counts and "nvidiactl" does not: index 6 must hold a digit, and the size
           // test keeps that index in range.
           const bool nvidia = starts_with(name, "nvidia") && name.size() > 6 &&
                               std::isdigit(static_cast<unsigned char>(name[6]));
           return nvidia || name == "dxg";
         });
}

bool needs_gl_renderer_name(std::string_view asked_driver, bool graphics_device) {
  return asked_driver.empty() && graphics_device;
}

DrawingPath choose_drawing_path(std::string_view asked_driver, bool graphics_device,
                                std::string_view gl_renderer) {
  if (!asked_driver.empty()) {
    // Any other name gives the renderer, even with no graphics device found.
    return equal_ignoring_case(asked_driver, "software") ? DrawingPath::kMemory
                                                         : DrawingPath::kRenderer;
  }
  // An empty GL name counts as no hardware renderer.
  if (!graphics_device || gl_renderer.empty() || names_software_rasterizer(gl_renderer)) {
    return DrawingPath::kMemory;
  }
  return DrawingPath::kRenderer;
}

}  // namespace tavek
