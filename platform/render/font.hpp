#pragma once
// A font baked once into a glyph atlas (white with coverage in alpha) with stb_truetype, for the interface
// and for 3D text. Covers Latin-1 (U+0020..U+00FF); other characters draw as '?'.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/render/texture.hpp"

namespace engine {

class Font {
public:
    struct Glyph {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // box around the pen position, pixels at the bake size, y up
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // in the atlas
        float advance = 0;
    };

    // Reads a TrueType file and bakes it at `pixelHeight`; nullptr with `error` naming the file and cause.
    static std::shared_ptr<Font> Load(const std::string& path, std::string& error, float pixelHeight = 48.0f);
    // The font packaged with the game: DejaVu Sans from the system's fonts.
    static std::string DefaultPath();

    const std::shared_ptr<Texture>& Atlas() const { return atlas_; }
    float BakeSize() const { return bakeSize_; }
    float Ascent() const { return ascent_; }    // above the baseline, pixels at the bake size
    float Descent() const { return descent_; }  // below it, positive
    float LineHeight() const { return ascent_ + descent_ + lineGap_; }
    // The glyph of a code point, or of '?' when the font does not cover it.
    const Glyph& Find(uint32_t codepoint) const;

private:
    static constexpr uint32_t kFirst = 32;
    static constexpr uint32_t kCount = 224;
    std::array<Glyph, kCount> glyphs_{};
    std::shared_ptr<Texture> atlas_;
    float bakeSize_ = 48.0f;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

}  // namespace engine
