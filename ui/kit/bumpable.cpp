/*
 * Runs a scale pulse from a countdown: Bump starts it and OnFrame turns the time left into a
 * scale, using the two end scales set in OnFirstFrame.
 */
#include "ui/kit/bumpable.hpp"

#include <algorithm>

#include "platform/scene/scene_object.hpp"
#include "platform/scene/time.hpp"

namespace KelvaneTessal::Core {

void Bumpable::Reflect(engine::TypeBuilder<Bumpable>& t) {
    t.Field("bumpScale", &Bumpable::bumpScale).Field("bumpDuration", &Bumpable::bumpDuration);
}

void Bumpable::OnFirstFrame() {
    _startScale = Obj().LocalScale();
    _maxScale = _startScale * bumpScale;
}

void Bumpable::Bump() {
    // A bump in progress starts over from the resting scale.
    Obj().SetLocalScale(_startScale);
    _countdown = bumpDuration;
}

void Bumpable::OnFrame() {
    const float d = bumpDuration;
    const float c = _countdown;
    // Runs from 0 to 1 over the pulse. With 0.2 s in total, 0.15 s left gives 0.25, halfway up,
    // and 0.05 s left gives 0.75, halfway down.
    const float phase = std::clamp((d - c) / d, 0.0f, 1.0f);
    if (c > 0.0f && c > d * 0.5f) {
        Obj().SetLocalScale(engine::Vec3::Lerp(_startScale, _maxScale, 2.0f * phase));
    } else if (c > 0.0f) {
        Obj().SetLocalScale(engine::Vec3::Lerp(_maxScale, _startScale, 2.0f * phase - 1.0f));
    } else {
        Obj().SetLocalScale(_startScale);
    }
    _countdown -= engine::Time::FrameStep();
}

}  // namespace KelvaneTessal::Core
