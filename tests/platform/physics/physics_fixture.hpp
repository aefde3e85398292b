/*
 * Builds small scenes in a PhysicsWorld and picks out what happened to one collider in them. The
 * ids returned when a shape is added are what a test later passes to the event filters. Those
 * filters turn each event so that the asked collider is on side A, and the tallies add them up by
 * kind. Events are read from the last step alone, so counting has to follow every Step, once.
 */
#pragma once
// Small scenes shared by the physics tests: a floor, walls and a few helpers to step and pick events.
#include <gtest/gtest.h>

#include <vector>

#include "platform/physics/physics_world.hpp"

namespace physics_test {

using namespace engine;

inline ColliderId AddBox(PhysicsWorld& w, Vec3 center, Vec3 size, int layer = 0, Quat rotation = {}) {
    ColliderDesc d = ColliderDesc::Box(size);
    d.pose = {center, rotation};
    d.layer = layer;
    return w.CreateCollider(d);
}

// The centre lies half the thickness down, so the top face is at y = 0 and a unit crate placed at
// y = 0.5 just rests on it.
inline ColliderId AddFloor(PhysicsWorld& w, int layer = 0) {
    return AddBox(w, {0, -0.5f, 0}, {40, 1, 40}, layer);
}

struct BodyAndCollider {
    BodyId body;
    ColliderId collider;
};

inline BodyAndCollider AddBall(PhysicsWorld& w, Vec3 at, float radius, int layer = 0, bool swept = false,
                               float mass = 1.0f) {
    BodyDesc b;
    b.pose.position = at;
    b.mass = mass;
    b.sweptPath = swept;
    BodyId body = w.CreateBody(b);
    ColliderDesc c = ColliderDesc::Sphere(radius);
    c.layer = layer;
    return {body, w.CreateCollider(c, body)};
}

inline BodyAndCollider AddCrate(PhysicsWorld& w, Vec3 at, Vec3 size = {1, 1, 1}, int layer = 0) {
    BodyDesc b;
    b.pose.position = at;
    BodyId body = w.CreateBody(b);
    ColliderDesc c = ColliderDesc::Box(size);
    c.layer = layer;
    return {body, w.CreateCollider(c, body)};
}

// Contact events of the last step that involve both colliders, seen from `self`'s side.
inline std::vector<ContactEvent> ContactsOf(const PhysicsWorld& w, ColliderId self, ColliderId other = {}) {
    std::vector<ContactEvent> out;
    for (const ContactEvent& e : w.Contacts()) {
        // A default `other` is the none id and lets every partner through.
        if (e.colliderA == self && (other.IsNone() || e.colliderB == other)) out.push_back(e);
        if (e.colliderB == self && (other.IsNone() || e.colliderA == other)) out.push_back(e.Flipped());
    }
    return out;
}

inline std::vector<TriggerEvent> TriggersOf(const PhysicsWorld& w, ColliderId self) {
    std::vector<TriggerEvent> out;
    for (const TriggerEvent& e : w.Triggers()) {
        if (e.colliderA == self) out.push_back(e);
        if (e.colliderB == self) out.push_back(e.Flipped());
    }
    return out;
}

// Event counts over several steps.
struct Tally {
    int begins = 0, ends = 0, enters = 0, exits = 0;
};

// Adds to the tally without clearing it, so a second call after the same step would count the same
// events twice.
inline void Count(const PhysicsWorld& w, ColliderId self, Tally& t) {
    for (const ContactEvent& e : ContactsOf(w, self))
        (e.kind == ContactEvent::Kind::Begin ? t.begins : t.ends)++;
    for (const TriggerEvent& e : TriggersOf(w, self))
        (e.kind == TriggerEvent::Kind::Enter ? t.enters : t.exits)++;
}

// The tally starts from zero on each call, so a test can compare one stretch of steps with the
// next.
inline Tally StepAndCount(PhysicsWorld& w, ColliderId self, int steps) {
    Tally t;
    for (int i = 0; i < steps; ++i) {
        w.Step();
        Count(w, self, t);
    }
    return t;
}

}  // namespace physics_test
