#pragma once
// Lays text out into glyph quads: UTF-8, line breaks, horizontal alignment, and rich-text colour tags
// (<color=#RRGGBB>, <color=#RRGGBBAA>, </color>; a tag without its closing tag colours to the end).
// Unknown or malformed tags are drawn as written. Coordinates are in units of `size` (the line's font
// size), x right, y up, with the top of the first line at y = 0.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/math.hpp"
#include "platform/reflect/enum_traits.hpp"
#include "platform/render/font.hpp"

namespace engine {

enum class TextAlign : int32_t { Left = 0, Center = 1, Right = 2 };

struct GlyphQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
    Color color;
};

struct TextExtent {
    float width = 0;   // of the widest line
    float height = 0;  // of all lines
    int lines = 0;
};

// Appends the quads of `text` to `out` (which it does not clear) and returns the block's size.
TextExtent LayoutText(const Font& font, std::string_view text, float size, TextAlign align, Color color,
                      bool richText, std::vector<GlyphQuad>& out, float lineSpacing = 1.0f);

// Parses "#RRGGBB" or "#RRGGBBAA"; false when it is neither.
bool ParseHexColor(std::string_view text, Color& out);

}  // namespace engine

ARENA_ENUM_NAMES(engine::TextAlign, {"Left", 0}, {"Center", 1}, {"Right", 2});
