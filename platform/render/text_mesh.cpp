/*
 * Lays the string out on each Collect, moves the block so that its anchor lies on the object's
 * origin, and submits all glyphs as one dynamic draw.
 */
#include "platform/render/text_mesh.hpp"

#include "platform/render/font.hpp"
#include "platform/scene/scene_object.hpp"

namespace engine {

void TextMesh::Collect(DrawList& list, const RenderView& view) {
    const Font* font = view.defaults->font.get();
    if (!font || Text.empty() || TextColor.a <= 0.0f) return;
    glyphs_.clear();
    float lineHeight = FontSize * CharacterSize * 0.1f;
    TextExtent e = LayoutText(*font, Text, lineHeight, Alignment, TextColor, RichText, glyphs_, LineSpacing);
    if (glyphs_.empty()) return;
    // Layout puts the block's top at y = 0 and the alignment's x at 0; move the anchor point to the origin.
    int a = static_cast<int>(Anchor);
    // Anchor is read as three columns by rows from the top: value 5 is column 2, row 1, which
    // moves the block left by its full width and up by half its height.
    int column = a % 3, row = a / 3;
    // Distance from the block's left edge to the layout's x = 0. Centred text in column 1 gets
    // -width/2 + width/2 = 0.
    float alignX = Alignment == TextAlign::Left     ? 0.0f
                   : Alignment == TextAlign::Center ? e.width * 0.5f
                                                    : e.width;
    float dx = -(float(column) * 0.5f * e.width) + alignX;
    float dy = float(row) * 0.5f * e.height;
    const Mat4& m = Obj().LocalToWorld();
    Vec3 normal = m.ApplyToVector(Vec3::Back()).Normalized();
    // Taken once before the loop, so the single EndDynamic covers the quads of every glyph.
    uint32_t firstIndex = list.DynamicIndexCount();
    for (const GlyphQuad& g : glyphs_) {
        uint32_t first = list.BeginDynamic();
        float x0 = g.x0 + dx, x1 = g.x1 + dx, y0 = g.y0 + dy, y1 = g.y1 + dy;
        list.PushVertex({m.ApplyToPoint({x0, y1, 0}), normal, {g.u0, g.v1}, g.color});
        list.PushVertex({m.ApplyToPoint({x1, y1, 0}), normal, {g.u1, g.v1}, g.color});
        list.PushVertex({m.ApplyToPoint({x1, y0, 0}), normal, {g.u1, g.v0}, g.color});
        list.PushVertex({m.ApplyToPoint({x0, y0, 0}), normal, {g.u0, g.v0}, g.color});
        list.PushQuadIndices(first);
    }
    list.EndDynamic(DrawMaterial(*view.defaults->text), firstIndex, m.GetPosition(), &font->Atlas());
}

}  // namespace engine
