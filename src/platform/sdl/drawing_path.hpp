#pragma once
#include <filesystem>
#include <string_view>

namespace tavek {

// How the window draws the screen: through an SDL renderer, whose textures a
// graphics card enlarges and shrinks, or by scaling in memory straight into
// the window's own pixels, which the display server takes by shared memory.
// Where OpenGL would run on the CPU, the second costs a fraction of the first.
enum class DrawingPath { kRenderer, kMemory };

// Whether an OpenGL renderer's name (GL_RENDERER) is one of Mesa's software
// rasterizers, which draw with the CPU.
bool names_software_rasterizer(std::string_view gl_renderer);

// Whether the machine shows a graphics card's device in `dev` (/dev): a DRM
// node (dri/card*, dri/renderD*), NVIDIA's own (nvidia0, ...) or WSL's dxg.
// Without one, any OpenGL there is would draw with the CPU.
bool has_graphics_device(const std::filesystem::path& dev);

// What the window needs to know before it can choose: nothing when the player
// named a renderer or when there is no graphics card, the OpenGL renderer's
// name otherwise.
bool needs_gl_renderer_name(std::string_view asked_driver, bool graphics_device);

// The way to draw. `asked_driver` is SDL_RENDER_DRIVER ("" when unset), and
// wins: "software" draws in memory, any other name through that renderer.
// `gl_renderer` is GL_RENDERER, "" where OpenGL is missing or was not asked.
DrawingPath choose_drawing_path(std::string_view asked_driver, bool graphics_device,
                                std::string_view gl_renderer);

}  // namespace tavek
