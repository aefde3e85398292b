#pragma once
// Base of the interface elements that draw something (image, text, 3D preview): a colour and whether the
// element catches pointer hits. Only graphics are hit: an invisible touch area is an image with alpha 0.
#include "platform/math/color.hpp"
#include "platform/scene/behaviour.hpp"

namespace engine {

class RectTransform;

enum class GraphicKind { Image, Text, ModelPreview };

class Graphic : public Behaviour {
    ARENA_BEHAVIOUR(Graphic, Behaviour)
public:
    static void Reflect(TypeBuilder<Graphic>& t);

    Color color = Color::White();
    bool pressTarget = true;

    virtual GraphicKind Kind() const = 0;

    // Plain accessors, for code and for tween targets.
    Color GetColor() const { return color; }
    void SetColor(Color c) { color = c; }
    float GetAlpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    RectTransform* GetRectTransform() const;
};

}  // namespace engine
