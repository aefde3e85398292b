#pragma once
// A polyline drawn as a camera-facing strip, with width and colour blended from start to end. Points
// are in world space, or in the object's space when UseWorldSpace is off.
#include <vector>

#include "platform/render/renderer.hpp"
#include "platform/render/ribbon.hpp"

namespace engine {

class LineRenderer : public Renderer {
    ARENA_BEHAVIOUR(LineRenderer, Renderer)
public:
    static void Reflect(TypeBuilder<LineRenderer>& t) {
        t.Field("Positions", &LineRenderer::Positions)
            .Field("UseWorldSpace", &LineRenderer::UseWorldSpace)
            .Field("Loop", &LineRenderer::Loop)
            .Field("StartWidth", &LineRenderer::StartWidth)
            .Field("EndWidth", &LineRenderer::EndWidth)
            .Field("StartColor", &LineRenderer::StartColor)
            .Field("EndColor", &LineRenderer::EndColor);
    }

    std::vector<Vec3> Positions;
    bool UseWorldSpace = true;
    bool Loop = false;
    float StartWidth = 0.1f;
    float EndWidth = 0.1f;
    Color StartColor = Color::White();
    Color EndColor = Color::White();

    void SetPosition(size_t index, Vec3 p) {
        if (index < Positions.size()) Positions[index] = p;
    }

    void Collect(DrawList& list, const RenderView& view) override;

private:
    std::vector<Vec3> scratch_;
};

}  // namespace engine
