#pragma once
#include <cstdint>
#include <string_view>

#include "services/framebuffer.hpp"

namespace tavek::art {

// Big capitals drawn as thick strokes, for the titles of the logo, the
// game-over screen and the crash picture. Each letter is `width` x `height`
// pixels; letters stand `gap` pixels apart.
struct LetterStyle {
  int width;
  int height;
  int gap;
  int stroke;  // brush width of the face
};

// The width a word takes in this style.
int word_width(std::string_view word, const LetterStyle& style);

// One layer of a word: every stroke in one colour with a brush `stroke`
// pixels wide, from the top-left corner (x, y).
void draw_word(Framebuffer& fb, std::string_view word, int x, int y, const LetterStyle& style,
               int stroke, std::uint8_t colour);

// A word with depth: `depth` layers of the extrusion colour stepped down and
// right, a dark rim, the face and a thin highlight inside the face.
struct WordColours {
  std::uint8_t extrusion;
  std::uint8_t rim;
  std::uint8_t face;
  std::uint8_t highlight;
};
void draw_solid_word(Framebuffer& fb, std::string_view word, int x, int y, const LetterStyle& style,
                     int depth, const WordColours& colours);

}  // namespace tavek::art
