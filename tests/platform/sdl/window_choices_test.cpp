/*
 * Pins down, by tables of cases, how the SDL front end picks between drawing through OpenGL and
 * drawing in memory, and what it says when there is no window. has_graphics_device looks for a
 * card in a device folder, needs_gl_renderer_name says from that and the player's wish whether a
 * child must ask OpenGL for its name, and choose_drawing_path decides from all three. Inputs come
 * in as arguments, so a row can describe another machine than the one running the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/drawing_path.hpp"
#include "platform/sdl/no_window_reason.hpp"
#include "support/headless_device.hpp"

namespace tavek {
namespace {

TEST(DrawingPath, MesasSoftwareRasterizersAreKnownByName) {
  // "LLVM 15.0.6" stands both in the llvmpipe name and in the Radeon's, so a match on LLVM alone
  // would take a real card for software.
  const struct {
    const char* gl_renderer;
    bool software;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Mesa X11 Software Rasterizer", true},
      {"SWR (LLVM 11.0.1, 256 bits)", true},
      // Graphics cards whose drivers also name LLVM.
      {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(names_software_rasterizer(c.gl_renderer), c.software) << c.gl_renderer;
  }
}

TEST(DrawingPath, TheCardDrawsWhereThereIsOneAndThePlayersChoiceWins) {
  const std::string_view card = "AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6)";
  const std::string_view llvmpipe = "llvmpipe (LLVM 15.0.6, 256 bits)";
  const struct {
    std::string_view asked;
    bool device;
    std::string_view gl;  // what a child found, if it was asked
    // True just where the player asked for nothing and there is a card; in the other rows no child
    // runs, so `gl` is empty.
    bool ask;
    DrawingPath path;
  } cases[] = {
      // No graphics card: OpenGL could only draw with the CPU; nobody asks.
      {"", false, "", false, DrawingPath::kMemory},
      // A card: a child asks, and the answer decides.
      {"", true, card, true, DrawingPath::kRenderer},
      {"", true, llvmpipe, true, DrawingPath::kMemory},  // Xvfb on a machine with a card
      {"", true, "", true, DrawingPath::kMemory},        // no OpenGL, or no answer in time
      // The player's SDL_RENDER_DRIVER, card or not.
      {"software", true, "", false, DrawingPath::kMemory},
      {"SOFTWARE", false, "", false, DrawingPath::kMemory},
      {"opengl", false, "", false, DrawingPath::kRenderer},
      {"opengles2", true, "", false, DrawingPath::kRenderer},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(needs_gl_renderer_name(c.asked, c.device), c.ask) << c.asked << " " << c.device;
    // An empty `gl` gives kMemory after a fruitless question but kRenderer for "opengl", so the
    // player's wish has to count before the name found.
    EXPECT_EQ(choose_drawing_path(c.asked, c.device, c.gl), c.path)
        << c.asked << " " << c.device << " " << c.gl;
  }
}

TEST(DrawingPath, AGraphicsCardShowsAsADeviceNode) {
  const struct {
    std::vector<std::string> nodes;
    bool card;
  } cases[] = {
      {{}, false},
      {{"null", "tty0", "fb0", "nvidiactl", "dri/by-path"}, false},
      {{"dri/renderD128"}, true},
      {{"dri/card0"}, true},
      {{"nvidia0", "nvidiactl"}, true},
      {{"dxg"}, true},
  };
  for (const auto& c : cases) {
    const testing::TempFolder dev;
    std::string named;
    for (const std::string& node : c.nodes) {
      std::filesystem::create_directories((dev.path() / node).parent_path());
      // An ordinary empty file, so detection has to go by name: nvidia0 counts, nvidiactl alone
      // does not.
      dev.write(node, "");
      named += node + " ";
    }
    EXPECT_EQ(has_graphics_device(dev.path()), c.card) << named;
  }
}

TEST(SdlWindow, NoWindowNamesTheDisplayTried) {
  const struct {
    // The video error is the reason only when both display names are empty; with both set, X is
    // named first.
    const char *x, *wayland, *video_error, *reason;
  } cases[] = {
      {":99", "", "", "cannot reach the X display \":99\""},
      {"", "wayland-1", "", "cannot reach the Wayland display \"wayland-1\""},
      {"remote:0", "wayland-0", "",
       "cannot reach the X display \"remote:0\" nor the Wayland display \"wayland-0\""},
      {"", "", "", "no display; $DISPLAY and $WAYLAND_DISPLAY are unset"},
      {"", "", "kmsdrm not available", "kmsdrm not available"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(no_window_reason(c.x, c.wayland, c.video_error), c.reason);
  }
}

}  // namespace
}  // namespace tavek
