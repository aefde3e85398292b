#pragma once
// A fading strip behind a moving object (bullet trails): the object's position is recorded after every
// frame when it has moved at least MinVertexDistance, and each point lives for Time seconds of game time.
// The newest end is StartWidth/StartColor wide and coloured, the oldest EndWidth/EndColor.
#include <vector>

#include "platform/render/renderer.hpp"
#include "platform/render/ribbon.hpp"

namespace engine {

class TrailRenderer : public Renderer {
    ARENA_BEHAVIOUR(TrailRenderer, Renderer)
public:
    static constexpr size_t kMaxPoints = 128;

    static void Reflect(TypeBuilder<TrailRenderer>& t) {
        t.Field("Time", &TrailRenderer::Time)
            .Field("MinVertexDistance", &TrailRenderer::MinVertexDistance)
            .Field("StartWidth", &TrailRenderer::StartWidth)
            .Field("EndWidth", &TrailRenderer::EndWidth)
            .Field("StartColor", &TrailRenderer::StartColor)
            .Field("EndColor", &TrailRenderer::EndColor)
            .Field("Emitting", &TrailRenderer::Emitting);
    }

    float Time = 0.3f;
    float MinVertexDistance = 0.1f;
    float StartWidth = 0.1f;
    float EndWidth = 0.0f;
    Color StartColor = Color::White();
    Color EndColor = Color(1, 1, 1, 0);
    bool Emitting = true;

    void Clear() { points_.clear(); }
    size_t PointCount() const { return points_.size(); }

    void OnSwitchedOn() override;
    void OnAfterFrame() override;
    // Forgets the last life's points and keeps their room.
    bool ResetForReuse() override;
    void Collect(DrawList& list, const RenderView& view) override;

private:
    struct Point {
        Vec3 position;
        double time;
    };
    std::vector<Point> points_;  // oldest first
    std::vector<Vec3> scratch_;
};

}  // namespace engine
