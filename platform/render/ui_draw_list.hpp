#pragma once
// The interface pass: what the widget layer (or an immediate-mode hook) wants drawn over the 3D picture
// this frame, in order, back to front. Coordinates are screen pixels from the bottom-left corner.
//
// - quads: an image or a flat colour, optionally filled part-way (horizontal, vertical or radial), with
//   a canvas-group alpha and an optional clip rectangle (rect masks);
// - text runs from the glyph atlas, with rich-text colour tags;
// - 3D previews: a camera's picture drawn inside a rectangle.
//
// Items with an alpha of 0 draw nothing. The list keeps its storage between frames.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/math.hpp"
#include "platform/render/text_layout.hpp"
#include "platform/render/texture.hpp"

namespace engine {

class Camera;

struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    UiRect Intersect(const UiRect& o) const;
};

enum class UiFill : int32_t { None = 0, Horizontal = 1, Vertical = 2, Radial360 = 3 };

struct UiQuad {
    UiRect rect;
    Color color = Color::White();
    UiRect uv{0, 0, 1, 1};
    const std::shared_ptr<Texture>* texture = nullptr;  // null: flat colour
    UiFill fill = UiFill::None;
    float fillAmount = 1.0f;
    bool fillFromEnd = false;   // horizontal fills from the right, vertical from the top
    float cornerRadius = 0.0f;  // pixels; half the shorter side makes a circle or a pill (unfilled quads)
    float alpha = 1.0f;         // the canvas groups' alpha, multiplied down the tree
    const UiRect* clip = nullptr;
    // A quad seen at an angle (on a world canvas): where the rect's bottom-left, top-left, top-right and
    // bottom-right corners land on screen. The rect is then the corners' bounds, and fills are cut in it
    // before being carried onto the corners.
    bool warped = false;
    Vec2 corners[4];
};

struct UiText {
    std::string_view text;  // copied into the list
    UiRect rect;            // laid out inside it, from its top
    float fontSize = 32.0f;
    Color color = Color::White();
    TextAlign align = TextAlign::Left;
    bool middle = false;  // centred vertically in the rect, else from its top
    bool richText = true;
    float alpha = 1.0f;
    const UiRect* clip = nullptr;
};

class UiDrawList {
public:
    enum class Kind : uint8_t { Quad, Text, Preview };
    struct Item {
        Kind kind;
        uint32_t index;
    };
    struct TextItem {
        uint32_t offset, length;
        UiRect rect;
        float fontSize;
        Color color;
        TextAlign align;
        bool middle, richText, clipped;
        UiRect clip;
    };
    struct QuadItem {
        UiQuad quad;
        bool clipped;
        UiRect clip;
    };
    struct PreviewItem {
        UiRect rect;
        Camera* camera;
    };

    void Clear();
    void AddQuad(const UiQuad& quad);
    void AddText(const UiText& text);
    // Draws what `camera` sees into `rect` (over what is there, with its own depth).
    void AddPreview(const UiRect& rect, Camera& camera);

    std::span<const Item> Items() const { return items_; }
    const QuadItem& QuadAt(uint32_t i) const { return quads_[i]; }
    const TextItem& TextAt(uint32_t i) const { return texts_[i]; }
    const PreviewItem& PreviewAt(uint32_t i) const { return previews_[i]; }
    std::string_view TextOf(const TextItem& t) const {
        return std::string_view(chars_).substr(t.offset, t.length);
    }
    bool Empty() const { return items_.empty(); }

private:
    std::vector<Item> items_;
    std::vector<QuadItem> quads_;
    std::vector<TextItem> texts_;
    std::vector<PreviewItem> previews_;
    std::string chars_;
};

}  // namespace engine

ARENA_ENUM_NAMES(engine::UiFill, {"None", 0}, {"Horizontal", 1}, {"Vertical", 2}, {"Radial360", 3});
