/*
 * Reads a TrueType file, bakes its glyphs into one 1024 by 512 texture and converts stb's boxes,
 * which run downwards, to the engine's y-up glyph boxes and texture coordinates. Load reports
 * failure through its error text and a null result; Find then looks glyphs up by code point.
 */
#include "platform/render/font.hpp"

#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/render/detail/stb.hpp"

namespace engine {

std::string Font::DefaultPath() {
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

std::shared_ptr<Font> Font::Load(const std::string& path, std::string& error, float pixelHeight) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "font '" + path + "': cannot be opened";
        return nullptr;
    }
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (ttf.empty() || stbtt_GetFontOffsetForIndex(ttf.data(), 0) < 0 ||
        !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        error = "font '" + path + "': not a TrueType font";
        return nullptr;
    }
    const int w = 1024, h = 512;
    std::vector<unsigned char> coverage(size_t(w) * h);
    std::array<stbtt_bakedchar, kCount> baked{};
    int rows = stbtt_BakeFontBitmap(ttf.data(), 0, pixelHeight, coverage.data(), w, h, int(kFirst),
                                    int(kCount), baked.data());
    // Zero means not even one glyph fitted. A negative result means only some did; the font is
    // still used, and the others keep the zeros from baked{}.
    if (rows == 0) {
        error = "font '" + path + "': no glyphs could be baked";
        return nullptr;
    }
    auto font = std::make_shared<Font>();
    font->bakeSize_ = pixelHeight;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    font->ascent_ = float(ascent) * scale;
    // stb gives the descent as a negative number below the baseline.
    font->descent_ = -float(descent) * scale;
    font->lineGap_ = float(gap) * scale;

    // The atlas is stored bottom row first, like every texture.
    font->atlas_ = std::make_shared<Texture>(w, h, Color(1, 1, 1, 0));
    auto& px = font->atlas_->MutablePixels();
    // Coverage row 0 goes to texture row 511, and only the alpha byte is written.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px[(size_t(h - 1 - y) * w + x) * 4 + 3] = coverage[size_t(y) * w + x];
    font->atlas_->MarkChanged();
    font->atlas_->SetPath(path);

    for (uint32_t i = 0; i < kCount; ++i) {
        const stbtt_bakedchar& b = baked[i];
        Glyph& g = font->glyphs_[i];
        g.x0 = b.xoff;
        g.x1 = b.xoff + float(b.x1 - b.x0);
        // A yoff of -35 and a height of 36 give y1 = 35 and y0 = -1, a glyph reaching one pixel
        // below the baseline.
        g.y1 = -b.yoff;  // stb measures down from the baseline
        g.y0 = g.y1 - float(b.y1 - b.y0);
        g.u0 = float(b.x0) / w;
        g.u1 = float(b.x1) / w;
        g.v1 = 1.0f - float(b.y0) / h;
        g.v0 = 1.0f - float(b.y1) / h;
        g.advance = b.xadvance;
    }
    return font;
}

const Font::Glyph& Font::Find(uint32_t codepoint) const {
    if (codepoint >= kFirst && codepoint < kFirst + kCount) return glyphs_[codepoint - kFirst];
    return glyphs_['?' - kFirst];
}

}  // namespace engine
