/*
 * Draws words as thick polylines scaled from a small letter grid to the size a style asks for.
 * letter_advance sets the spacing for both word_width and draw_word, so measured and drawn words
 * agree. draw_solid_word builds its depth by calling draw_word repeatedly with different offsets,
 * brushes and colours.
 */
#include "letters.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "paint.hpp"

namespace tavek::art {
namespace {

// A letter is a few polylines on a grid 6 wide and 10 high.
struct Point {
  int x, y;
};
using Stroke = std::vector<Point>;
using Letter = std::vector<Stroke>;

// Only the capitals listed here and the exclamation mark have strokes. Any other character, lower
// case included, draws nothing but still takes up its advance.
Letter letter_strokes(char ch) {
  switch (ch) {
    case 'A':
      return {{{0, 10}, {3, 0}, {6, 10}}, {{1, 7}, {5, 7}}};
    case 'B':
      return {{{0, 0}, {0, 10}, {4, 10}, {6, 8}, {6, 7}, {4, 5}, {0, 5}},
              {{0, 0}, {4, 0}, {5, 1}, {5, 4}, {4, 5}}};
    case 'E':
      return {{{6, 0}, {0, 0}, {0, 10}, {6, 10}}, {{0, 5}, {4, 5}}};
    case 'G':
      return {{{6, 2}, {5, 0}, {1, 0}, {0, 2}, {0, 8}, {1, 10}, {5, 10}, {6, 8}, {6, 6}, {3, 6}}};
    case 'K':
      return {{{0, 0}, {0, 10}}, {{6, 0}, {0, 6}}, {{2, 4}, {6, 10}}};
    case 'L':
      return {{{0, 0}, {0, 10}, {6, 10}}};
    case 'M':
      return {{{0, 10}, {0, 0}, {3, 6}, {6, 0}, {6, 10}}};
    case 'O':
      return {{{1, 0}, {5, 0}, {6, 2}, {6, 8}, {5, 10}, {1, 10}, {0, 8}, {0, 2}, {1, 0}}};
    case 'R':
      return {{{0, 10}, {0, 0}, {5, 0}, {6, 1}, {6, 4}, {5, 5}, {0, 5}}, {{3, 5}, {6, 10}}};
    case 'T':
      return {{{0, 0}, {6, 0}}, {{3, 0}, {3, 10}}};
    case 'V':
      return {{{0, 0}, {3, 10}, {6, 0}}};
    case '!':
      // The second stroke repeats one point, which leaves a single brush dot under the bar.
      return {{{3, 0}, {3, 7}}, {{3, 10}, {3, 10}}};
    default:
      return {};
  }
}

// A narrow letter takes less room than the grid's full width.
bool is_narrow(char ch) { return ch == '!'; }

// With width 44 and gap 8, a space or a narrow letter advances 30 pixels and any other character
// 52.
int letter_advance(char ch, const LetterStyle& style) {
  if (ch == ' ') return style.width / 2 + style.gap;
  return (is_narrow(ch) ? style.width / 2 : style.width) + style.gap;
}

}  // namespace

int word_width(std::string_view word, const LetterStyle& style) {
  int width = 0;
  for (char ch : word) width += letter_advance(ch, style);
  // The last letter has no gap after it. An empty word therefore gives minus the gap, and the
  // brush's overhang and the depth layers are not counted.
  return width - style.gap;
}

void draw_word(Framebuffer& fb, std::string_view word, int x, int y, const LetterStyle& style,
               int stroke, std::uint8_t colour) {
  for (char ch : word) {
    // Narrow strokes sit at grid x 3, the middle of a full cell; a quarter width to the left
    // centres them in the half cell. At width 44, x 22 becomes 11.
    const int shift = is_narrow(ch) ? -style.width / 4 : 0;
    for (const Stroke& line : letter_strokes(ch)) {
      for (std::size_t i = 0; i < line.size(); ++i) {
        const Point a = line[i];
        // The last point pairs with itself, so the index stays in range and the stroke ends in a
        // brush dot.
        const Point b = line[i + 1 < line.size() ? i + 1 : i];
        const auto px = [&](int gx) {
          // Scaling by width - 1 puts grid x 6 on the letter's last column: 43 for a width of 44.
          return x + shift + static_cast<int>(std::lround(gx * (style.width - 1) / 6.0));
        };
        const auto py = [&](int gy) {
          return y + static_cast<int>(std::lround(gy * (style.height - 1) / 10.0));
        };
        thick_line(fb, px(a.x), py(a.y), px(b.x), py(b.y), stroke, colour);
      }
    }
    x += letter_advance(ch, style);
  }
}

void draw_solid_word(Framebuffer& fb, std::string_view word, int x, int y, const LetterStyle& style,
                     int depth, const WordColours& colours) {
  for (int d = depth; d >= 1; --d) {
    draw_word(fb, word, x + d, y + d, style, style.stroke + 2, colours.extrusion);
  }
  // The rim's brush is two pixels wider than the face's, so it must go down first to show around
  // the face's edge.
  draw_word(fb, word, x, y, style, style.stroke + 2, colours.rim);
  draw_word(fb, word, x, y, style, style.stroke, colours.face);
  // A third of the face's brush, 3 for a stroke of 9, but at least 1 so that thin styles keep a
  // highlight.
  draw_word(fb, word, x - 1, y - 1, style, std::max(1, style.stroke / 3), colours.highlight);
}

}  // namespace tavek::art
