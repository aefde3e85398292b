#pragma once
// The project's layer-against-layer collision table: which of the 32 layers meet each other. Symmetric;
// every pair collides until told otherwise.
#include <array>

#include "platform/physics/physics_types.hpp"

namespace engine {

class CollisionMatrix {
public:
    CollisionMatrix() { rows_.fill(kAllLayers); }

    // Throws PhysicsError when a layer is outside 0..31.
    void Set(int layerA, int layerB, bool collide);
    bool Get(int layerA, int layerB) const;
    // Every layer that meets `layer`.
    LayerMask Row(int layer) const;
    // Every layer that meets at least one of the layers in `layers`.
    LayerMask RowsOf(LayerMask layers) const;
    bool operator==(const CollisionMatrix&) const = default;

private:
    std::array<LayerMask, kLayerCount> rows_{};
};

// Throws PhysicsError naming `where` when the layer is outside 0..31.
void CheckLayer(int layer, const char* where);

}  // namespace engine
