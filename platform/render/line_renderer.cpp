/*
 * Gathers the points in world space in a reused buffer, then passes them on as one ribbon.
 */
#include "platform/render/line_renderer.hpp"

#include "platform/scene/scene_object.hpp"

namespace engine {

void LineRenderer::Collect(DrawList& list, const RenderView& view) {
    if (Positions.size() < 2) return;
    scratch_.clear();
    const Mat4& m = Obj().LocalToWorld();
    for (Vec3 p : Positions) scratch_.push_back(UseWorldSpace ? p : m.ApplyToPoint(p));
    // Repeats the converted first point: 4 positions become 5, giving 4 segments.
    if (Loop) scratch_.push_back(scratch_.front());
    AddRibbon(list, view, DrawMaterial(*view.defaults->sprite), scratch_,
              {StartWidth, EndWidth, StartColor, EndColor});
}

}  // namespace engine
