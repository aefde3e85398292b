#pragma once
// A line or block of text in a rectangle: the string, font size (in canvas units), alignment and colour.
// The renderer shapes and draws it; layout only needs the rectangle.
#include <string>

#include "platform/reflect/enum_traits.hpp"
#include "platform/ui/graphic.hpp"

namespace engine {

enum class TextAlignment {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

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
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool richText = true;

    GraphicKind Kind() const override { return GraphicKind::Text; }

    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }
    float FontSize() const { return fontSize; }
    void SetFontSize(float size) { fontSize = size; }
};

}  // namespace engine

ARENA_ENUM_NAMES(engine::TextAlignment, {"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2},
                 {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6},
                 {"LowerCenter", 7}, {"LowerRight", 8});
