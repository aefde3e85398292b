#pragma once
// An RGBA8 image on the CPU, uploaded by the renderer on first use (and again after MarkChanged).
// Rows run bottom to top, as the GPU samples them.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/color.hpp"
#include "platform/reflect/asset.hpp"

namespace engine {

enum class TextureFilter { Linear, Nearest };

class Texture final : public Asset {
public:
    static constexpr std::string_view kAssetTypeName = "Texture";

    Texture() = default;
    Texture(int width, int height, Color fill = Color::White());

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    std::vector<uint8_t>& MutablePixels() { return pixels_; }
    void Resize(int width, int height, Color fill = Color::White());
    void SetPixel(int x, int y, Color c);
    Color GetPixel(int x, int y) const;

    TextureFilter filter = TextureFilter::Linear;
    bool repeat = false;

    uint32_t Version() const { return version_; }
    void MarkChanged() { ++version_; }

    // Reads a PNG, JPEG, TGA or BMP file; nullptr with `error` naming the file and the reason.
    static std::shared_ptr<Texture> Load(const std::string& path, std::string& error);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    uint32_t version_ = 0;
};

}  // namespace engine
