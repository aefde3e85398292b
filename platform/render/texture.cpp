/*
 * Holds four bytes per pixel, row after row, and converts to and from float colours at the edges.
 * Resize refills the whole image and raises the version, while SetPixel writes bytes only, so a
 * run of edits needs one MarkChanged afterwards to be uploaded again.
 */
#include "platform/render/texture.hpp"

#include <algorithm>
#include <cmath>

#include "platform/render/detail/stb.hpp"

namespace engine {

namespace {
uint8_t ToByte(float v) {
    // Clamping first makes out-of-range colours saturate instead of wrapping; 0.5 becomes 127.5
    // and rounds to 128.
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

Texture::Texture(int width, int height, Color fill) {
    Resize(width, height, fill);
}

void Texture::Resize(int width, int height, Color fill) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    pixels_.resize(size_t(width_) * size_t(height_) * 4);
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = ToByte(fill.r);
        pixels_[i + 1] = ToByte(fill.g);
        pixels_[i + 2] = ToByte(fill.b);
        pixels_[i + 3] = ToByte(fill.a);
    }
    MarkChanged();
}

void Texture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    const uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

std::shared_ptr<Texture> Texture::Load(const std::string& path, std::string& error) {
    int w = 0, h = 0, channels = 0;
    // stb returns the top row first by default; flipping gives the bottom-first order kept here.
    // The setting is per thread, so each load sets it.
    stbi_set_flip_vertically_on_load_thread(1);
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        error =
            "texture '" + path + "': " + (stbi_failure_reason() ? stbi_failure_reason() : "cannot be read");
        return nullptr;
    }
    auto t = std::make_shared<Texture>();
    t->width_ = w;
    t->height_ = h;
    // Four channels were requested, so the buffer is w * h * 4 bytes whatever the file holds.
    t->pixels_.assign(data, data + size_t(w) * size_t(h) * 4);
    stbi_image_free(data);
    t->SetPath(path);
    return t;
}

}  // namespace engine
