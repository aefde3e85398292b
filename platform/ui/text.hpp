#pragma once
// A line or block of text in a rectangle: the string, font size (in canvas units), alignment and colour.
// The renderer shapes and draws it; layout only needs the rectangle.
#include <string>

#include "platform/reflect/text_placement.hpp"
#include "platform/ui/graphic.hpp"

namespace engine {

class Text : public Graphic {
    ARENA_BEHAVIOUR(Text, Graphic)
public:
    static void Reflect(TypeBuilder<Text>& t) {
        t.Field("text", &Text::text)
            .Field("fontSize", &Text::fontSize)
            .Field("alignment", &Text::alignment)
            .Field("richText", &Text::richText);
    }

    std::string text;
    float fontSize = 36.0f;
    TextPlacement alignment = TextPlacement::Centre;
    bool richText = true;

    GraphicKind Kind() const override { return GraphicKind::Text; }

    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }
    float FontSize() const { return fontSize; }
    void SetFontSize(float size) { fontSize = size; }
};

}  // namespace engine
