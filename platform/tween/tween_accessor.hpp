#pragma once
// How a tween reaches what it animates. The library's own targets (transforms, materials, free floats) are
// accessors like any other; another system adds a target kind (a widget's alpha, say) by defining a
// static TweenAccessor and starting tweens with TweenManager::Start.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/object.hpp"
#include "platform/tween/tween_value.hpp"

namespace engine {

// How values between the start and the end are made.
enum class TweenBlend : uint8_t {
    Linear,    // per component
    Rotation,  // quaternions, spherically; punch and shake offsets are Euler degrees
};

struct TweenBinding;

struct TweenAccessor {
    TweenValue (*get)(const TweenBinding&) = nullptr;
    void (*set)(const TweenBinding&, const TweenValue&) = nullptr;
    TweenBlend blend = TweenBlend::Linear;
};

// One tween's target: what the accessor reads and writes, what Kill matches, and what keeps it alive.
// What every frame reads comes first, so that with the record's hot half it fills one cache line.
struct TweenBinding {
    void* target = nullptr;
    // The tween ends silently once this object is destroyed (empty: not tied to an object).
    ObjectId life;
    ObjectId link;              // a second object the tween dies with (Tween::SetLink)
    bool tiedToShared = false;  // ends once lifeShared is gone
    int axis = 0;               // for single-axis targets: 0 x, 1 y, 2 z
    // What TweenManager::Kill(key) matches; the target itself unless set.
    const void* key = nullptr;
    // Or once this shared thing (a material, say) is gone.
    std::weak_ptr<const void> lifeShared;
    std::string property;                // for named properties of a TweenTarget
    std::function<void(float)> onValue;  // for free floats

    bool Alive() const {
        if (!life.IsEmpty() && ObjectRegistry::Resolve(life) == nullptr) return false;
        if (!link.IsEmpty() && ObjectRegistry::Resolve(link) == nullptr) return false;
        return !tiedToShared || !lifeShared.expired();
    }
};

}  // namespace engine
