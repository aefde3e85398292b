#pragma once
// Implemented by behaviours that occupy space (renderers and colliders), so that code measuring an object
// can ask for its world-space box without knowing every kind of component that has one.
#include "platform/math/bounds.hpp"

namespace engine {

class BoundsProvider {
public:
    virtual ~BoundsProvider() = default;
    // The world-space box this component covers now; false when it covers nothing (e.g. no mesh yet).
    virtual bool WorldBounds(Bounds& out) const = 0;
    // Renderers are measured before colliders.
    virtual bool IsRenderer() const = 0;

protected:
    BoundsProvider() = default;
    BoundsProvider(const BoundsProvider&) = default;
    BoundsProvider& operator=(const BoundsProvider&) = default;
};

}  // namespace engine
