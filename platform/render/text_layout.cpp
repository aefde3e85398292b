/*
 * Walks the text once with a pen position and a stack of tag colours, appending one quad per
 * visible glyph. Glyphs are first placed as if left-aligned; their line is shifted when it ends,
 * because its width is known only then. Tags are tried before decoding, so a rejected one falls
 * through and is drawn character by character.
 */
#include "platform/render/text_layout.hpp"

#include <array>

namespace engine {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes one UTF-8 code point at `i`, advancing it; malformed bytes read as U+FFFD.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
    auto c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    // The lead byte gives the number of continuation bytes; a stray continuation byte (0x80 to
    // 0xBF) gives -1.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so decoding resumes at it: 0xC3 followed by 'A'
        // reads as U+FFFD, then 'A'.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

struct ColorStack {
    std::array<Color, 8> items{};
    int count = 0;
};

// Recognises a colour tag at `i`; on success applies it and moves `i` past it.
bool TryTag(std::string_view text, size_t& i, ColorStack& stack) {
    if (text.compare(i, 8, "</color>") == 0) {
        // A closing tag with nothing open is swallowed without effect.
        if (stack.count > 0) --stack.count;
        i += 8;
        return true;
    }
    if (text.compare(i, 7, "<color=") != 0) return false;
    size_t close = text.find('>', i + 7);
    if (close == std::string_view::npos) return false;
    Color c;
    if (!ParseHexColor(text.substr(i + 7, close - i - 7), c)) return false;
    if (stack.count < int(stack.items.size())) stack.items[size_t(stack.count++)] = c;
    i = close + 1;
    return true;
}

}  // namespace

bool ParseHexColor(std::string_view t, Color& out) {
    if (t.size() != 7 && t.size() != 9) return false;
    if (t[0] != '#') return false;
    // Alpha starts at 1 for the six-digit form, whose loop fills only three channels.
    float ch[4] = {0, 0, 0, 1};
    for (size_t k = 0; k < (t.size() - 1) / 2; ++k) {
        int hi = HexDigit(t[1 + 2 * k]), lo = HexDigit(t[2 + 2 * k]);
        if (hi < 0 || lo < 0) return false;
        ch[k] = float(hi * 16 + lo) / 255.0f;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
}

TextExtent LayoutText(const Font& font, std::string_view text, float size, TextAlign align, Color color,
                      bool richText, std::vector<GlyphQuad>& out, float lineSpacing) {
    const float scale = size / font.BakeSize();
    const float lineHeight = font.LineHeight() * scale * lineSpacing;
    TextExtent extent;
    ColorStack stack;
    // Starts at the quads already in `out`, so endLine does not shift a caller's earlier text.
    size_t lineStart = out.size();
    float penX = 0.0f;
    float baseline = -font.Ascent() * scale;
    extent.lines = 1;

    auto endLine = [&]() {
        float shift = align == TextAlign::Left ? 0.0f : align == TextAlign::Center ? -penX * 0.5f : -penX;
        for (size_t q = lineStart; q < out.size(); ++q) {
            out[q].x0 += shift;
            out[q].x1 += shift;
        }
        extent.width = std::max(extent.width, penX);
        lineStart = out.size();
    };

    size_t i = 0;
    while (i < text.size()) {
        if (richText && text[i] == '<' && TryTag(text, i, stack)) continue;
        uint32_t cp = NextCodepoint(text, i);
        if (cp == '\n') {
            endLine();
            penX = 0.0f;
            baseline -= lineHeight;
            ++extent.lines;
            continue;
        }
        if (cp == '\r') continue;
        const Font::Glyph& g = font.Find(cp);
        Color c = stack.count > 0 ? stack.items[size_t(stack.count - 1)] : color;
        c.a *= color.a;
        // A glyph with an empty box adds no quad but still advances the pen.
        if (g.x1 > g.x0 && g.y1 > g.y0)
            out.push_back({penX + g.x0 * scale, baseline + g.y0 * scale, penX + g.x1 * scale,
                           baseline + g.y1 * scale, g.u0, g.v0, g.u1, g.v1, c});
        penX += g.advance * scale;
    }
    endLine();
    // Line spacing counts only between lines: three lines give two line heights plus one ascent
    // and descent.
    extent.height = float(extent.lines - 1) * lineHeight + (font.Ascent() + font.Descent()) * scale;
    return extent;
}

}  // namespace engine
