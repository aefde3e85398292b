/*
 * Places the interface element on a closed curve computed directly from game time, so no error
 * builds up between frames.
 */
#include "world/effects/path_movement.hpp"

#include <cmath>

#include "platform/scene/time.hpp"
#include "platform/ui/rect_transform.hpp"

void PathMovement::Reflect(engine::TypeBuilder<PathMovement>& t) {
    t.Field("radius", &PathMovement::radius).Field("speed", &PathMovement::speed);
}

void PathMovement::OnFirstFrame() {
    _rect = engine::Ref<engine::RectTransform>(GetBehaviour<engine::RectTransform>());
}

void PathMovement::OnFrame() {
    if (!_rect) return;
    const float t = engine::Time::GameTime() * speed;
    // The divisor stays between 2 and 4. At t = 0, k is 1 and x is twice the radius.
    const float k = 2.0f / (3.0f - std::cos(2.0f * t));
    _rect->SetAnchoredPosition({radius * 2.0f * std::cos(t) * k, radius * std::sin(2.0f * t) * k});
}
