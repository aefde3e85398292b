#pragma once
// Turns the interface pass into triangles: fills are cut on the CPU, text is laid out with the font, and
// neighbouring items with the same texture and clip share a batch. A preview ends the current batch and
// becomes a step of its own. Storage is kept between frames.
#include <memory>
#include <vector>

#include "platform/render/font.hpp"
#include "platform/render/ui_draw_list.hpp"

namespace engine {

struct UiVertex {
    Vec2 position;
    Vec2 uv;
    Color color;
};

struct UiBatch {
    const std::shared_ptr<Texture>* texture = nullptr;  // null: white
    bool clipped = false;
    UiRect clip;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    Camera* preview = nullptr;  // a 3D preview step instead of triangles
    UiRect previewRect;
};

class UiMesher {
public:
    // `font` may be null: text then draws nothing.
    void Build(const UiDrawList& list, const Font* font);

    const std::vector<UiVertex>& Vertices() const { return vertices_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }
    const std::vector<UiBatch>& Batches() const { return batches_; }

private:
    void AddQuad(const UiDrawList::QuadItem& q);
    void AddText(const UiDrawList& list, const UiDrawList::TextItem& t, const Font& font);
    void Batch(const std::shared_ptr<Texture>* texture, bool clipped, const UiRect& clip,
               uint32_t firstIndex);
    void AddRounded(const UiDrawList::QuadItem& item, Color c);
    void PushVertex(const UiQuad& q, Vec2 p, Color c);

    std::vector<UiVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<UiBatch> batches_;
    std::vector<GlyphQuad> glyphs_;
    std::vector<float> angles_;
};

}  // namespace engine
