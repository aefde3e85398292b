#pragma once
// Helpers on scene objects: destruction that respects the frame, the box an object and its children
// occupy, and one-component reads and writes of world position and local scale.
#include "platform/math/bounds.hpp"
#include "platform/math/vec2.hpp"
#include "platform/math/vec3.hpp"

namespace engine {
class Behaviour;
class SceneObject;
}  // namespace engine

class SceneObjectEx {
public:
    SceneObjectEx() = delete;

    // While the game runs, deferred to the end of the frame (the object stays alive and findable until
    // then). An engine that has neither booted nor run a frame is a tool editing content: at once.
    static void Destroy(engine::SceneObject& go);

    // Starts as a zero-size box at g's world position and grows over the world box of every renderer on
    // an active object among g and its descendants, then over every collider on such an object.
    static engine::Bounds GetBounds(const engine::SceneObject& g);

    static float x(const engine::SceneObject& g);
    static float y(const engine::SceneObject& g);
    static float z(const engine::SceneObject& g);
    static void x(engine::SceneObject& g, float x);
    static void y(engine::SceneObject& g, float y);
    static void z(engine::SceneObject& g, float z);

    static float lsx(const engine::SceneObject& g);
    static float lsy(const engine::SceneObject& g);
    static float lsz(const engine::SceneObject& g);
    static void lsx(engine::SceneObject& g, float x);
    static void lsy(engine::SceneObject& g, float y);
    static void lsz(engine::SceneObject& g, float z);

    static engine::Vec2 xy(engine::Vec3 v) { return {v.x, v.y}; }
    static engine::Vec2 xz(engine::Vec3 v) { return {v.x, v.z}; }
    static engine::Vec2 yz(engine::Vec3 v) { return {v.y, v.z}; }

    // Between the world positions of the two behaviours' objects.
    static float Distance(const engine::Behaviour& a, const engine::Behaviour& b);
};
