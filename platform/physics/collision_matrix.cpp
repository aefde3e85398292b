/*
 * Keeps the layer table as one bit mask per layer, with both halves written together so that
 * either layer's row gives the same answer. Layer numbers are checked before they index a row.
 */
#include "platform/physics/collision_matrix.hpp"

namespace engine {

void CheckLayer(int layer, const char* where) {
    if (layer < 0 || layer >= kLayerCount)
        throw PhysicsError(std::string(where) + ": layer " + std::to_string(layer) + " is outside 0..31");
}

void CollisionMatrix::Set(int layerA, int layerB, bool collide) {
    CheckLayer(layerA, "CollisionMatrix::Set");
    CheckLayer(layerB, "CollisionMatrix::Set");
    if (collide) {
        // Both rows change: for layers 3 and 5, bit 5 of row 3 and bit 3 of row 5.
        rows_[layerA] |= LayerBit(layerB);
        rows_[layerB] |= LayerBit(layerA);
    } else {
        rows_[layerA] &= ~LayerBit(layerB);
        rows_[layerB] &= ~LayerBit(layerA);
    }
}

bool CollisionMatrix::Get(int layerA, int layerB) const {
    CheckLayer(layerA, "CollisionMatrix::Get");
    CheckLayer(layerB, "CollisionMatrix::Get");
    return (rows_[layerA] & LayerBit(layerB)) != 0;
}

LayerMask CollisionMatrix::Row(int layer) const {
    CheckLayer(layer, "CollisionMatrix::Row");
    return rows_[layer];
}

LayerMask CollisionMatrix::RowsOf(LayerMask layers) const {
    // An empty mask gives 0.
    LayerMask out = 0;
    for (int i = 0; i < kLayerCount; ++i)
        if (layers & LayerBit(i)) out |= rows_[i];
    return out;
}

}  // namespace engine
