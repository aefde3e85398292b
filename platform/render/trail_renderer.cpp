/*
 * Records the object's positions in a bounded buffer and turns them into a ribbon path on each
 * Collect. Expiry and recording both happen in OnAfterFrame; Collect leaves the points untouched.
 */
#include "platform/render/trail_renderer.hpp"

#include <algorithm>

#include "platform/scene/scene_object.hpp"
#include "platform/scene/time.hpp"

namespace engine {

void TrailRenderer::OnSwitchedOn() {
    points_.reserve(kMaxPoints);
    // One more than the points, for the object's current position.
    scratch_.reserve(kMaxPoints + 1);
}

bool TrailRenderer::ResetForReuse() {
    points_.clear();
    scratch_.clear();
    DropOwnMaterial();
    return true;
}

void TrailRenderer::OnAfterFrame() {
    double now = engine::Time::GameTimeAsDouble();
    // Points are in time order, so the first live one ends the expired run. This runs before the
    // Emitting check so that a stopped trail still fades out.
    auto expired =
        std::find_if(points_.begin(), points_.end(), [&](const Point& p) { return now - p.time < Time; });
    points_.erase(points_.begin(), expired);
    if (!Emitting) return;
    Vec3 here = Obj().Position();
    if (!points_.empty() && Vec3::Distance(points_.back().position, here) < MinVertexDistance) return;
    if (points_.size() == kMaxPoints) points_.erase(points_.begin());
    points_.push_back({here, now});
}

void TrailRenderer::Collect(DrawList& list, const RenderView& view) {
    if (points_.empty()) return;
    // Newest first, starting from where the object is now.
    scratch_.clear();
    Vec3 here = Obj().Position();
    if (Emitting) scratch_.push_back(here);
    // Skips coincident neighbours, such as a point recorded where the object still stands, since
    // they would give the ribbon a segment without direction.
    for (auto it = points_.rbegin(); it != points_.rend(); ++it)
        if (scratch_.empty() || Vec3::Distance(scratch_.back(), it->position) > 1e-5f)
            scratch_.push_back(it->position);
    AddRibbon(list, view, DrawMaterial(*view.defaults->sprite), scratch_,
              {StartWidth, EndWidth, StartColor, EndColor});
}

}  // namespace engine
