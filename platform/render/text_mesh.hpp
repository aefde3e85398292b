#pragma once
// 3D text: a string laid out with the packaged font in its object's x-y plane, facing -z like a sprite,
// with rich-text colour tags. One line is FontSize × CharacterSize / 10 world units tall; Anchor says
// which point of the text block sits at the object's position.
#include <string>
#include <vector>

#include "platform/reflect/enum_traits.hpp"
#include "platform/reflect/text_placement.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/text_layout.hpp"

namespace engine {

class TextMesh : public Renderer {
    ARENA_BEHAVIOUR(TextMesh, Renderer)
public:
    static void Reflect(TypeBuilder<TextMesh>& t) {
        t.Field("Text", &TextMesh::Text)
            .Field("FontSize", &TextMesh::FontSize)
            .Field("CharacterSize", &TextMesh::CharacterSize)
            .Field("Color", &TextMesh::TextColor)
            .Field("Anchor", &TextMesh::Anchor)
            .Field("Alignment", &TextMesh::Alignment)
            .Field("RichText", &TextMesh::RichText)
            .Field("LineSpacing", &TextMesh::LineSpacing);
    }

    std::string Text;
    float FontSize = 13.0f;
    float CharacterSize = 1.0f;
    Color TextColor = Color::White();
    TextPlacement Anchor = TextPlacement::Centre;
    TextAlign Alignment = TextAlign::Center;
    bool RichText = true;
    float LineSpacing = 1.0f;

    void SetText(std::string text) { Text = std::move(text); }
    void SetColor(Color c) { TextColor = c; }

    void Collect(DrawList& list, const RenderView& view) override;
    // Damage numbers churn through a pool: a reused text keeps its glyph room.
    bool ResetForReuse() override {
        DropOwnMaterial();
        glyphs_.clear();
        return true;
    }

private:
    std::vector<GlyphQuad> glyphs_;
};

}  // namespace engine
