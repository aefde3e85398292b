#pragma once
// A floating text spawned at a place in the world: it hops up from where it appeared and removes itself
// a little after landing. It keeps the text and colour it shows; the text renderer draws them.
#include <string>

#include "platform/math/color.hpp"
#include "platform/render/text_mesh.hpp"
#include "platform/scene/behaviour.hpp"

class Popup : public engine::Behaviour {
    ARENA_BEHAVIOUR(Popup, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<Popup>& t);

    float ExtraY = 2.0f;
    float Duration = 0.5f;
    float FloatDuration = 2.0f;
    float JumpPower = 3.0f;
    // The 3D text that shows it; a popup without one still keeps its text (tests read it).
    engine::Ref<engine::TextMesh> TextMesh;

    // Hops ExtraY up over Duration, then goes FloatDuration after landing.
    void OnFirstFrame() override;
    bool ResetForReuse() override;

    void SetText(std::string text);
    void SetColor(engine::Color color);
    const std::string& Text() const { return text_; }
    engine::Color TextColor() const { return color_; }

protected:
    void Hop(engine::Vec3 offset);

private:
    std::string text_;
    engine::Color color_ = engine::Color::White();
};
