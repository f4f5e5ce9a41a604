#ifdef TAVEK_HAVE_SDL
#include <gtest/gtest.h>

#include "platform/sdl/no_window_reason.hpp"
#include "platform/sdl/sdl_window.hpp"

namespace tavek {
namespace {

TEST(SdlWindow, DrawsInMemoryOnlyForMesasSoftwareRasterizers) {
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

TEST(SdlWindow, NoWindowNamesTheDisplayTried) {
  const struct {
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
#endif
