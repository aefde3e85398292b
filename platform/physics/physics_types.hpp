#pragma once
// Plain data shared by the physics world and its callers: handles, descriptions of bodies, colliders and
// character controllers, and the records a step or a query hands back. Nothing here names the physics
// library underneath, so game code and behaviours can include it freely.
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/math/quat.hpp"
#include "platform/math/vec3.hpp"
#include "platform/reflect/layer_mask.hpp"

namespace engine {

// A checked reference to an object owned by a PhysicsWorld. A handle whose object was removed stays
// distinguishable from a live one (the slot's generation moves on), so a stale handle is reported, never
// confused with whatever reuses the slot.
template <class Tag>
struct PhysicsHandle {
    static constexpr std::uint32_t kNoIndex = 0xFFFFFFFFu;
    std::uint32_t index = kNoIndex;
    std::uint32_t generation = 0;

    constexpr bool IsNone() const { return index == kNoIndex; }
    constexpr explicit operator bool() const { return !IsNone(); }
    constexpr bool operator==(const PhysicsHandle&) const = default;
};

using BodyId = PhysicsHandle<struct BodyTag>;
using ColliderId = PhysicsHandle<struct ColliderTag>;
using ControllerId = PhysicsHandle<struct ControllerTag>;

// Thrown for bad input: a stale handle, an out-of-range layer, a negative size. The message names the
// operation and the offending value.
class PhysicsError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Layers are 0..31; a mask (engine::LayerMask) has bit n set for layer n.
constexpr int kLayerCount = 32;
constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
// Layer 2 is the one that queries skip unless asked for it explicitly (loose debris lives there).
constexpr int kRaySkippedLayer = 2;
constexpr LayerMask kDefaultQueryMask = kAllLayers & ~(1u << kRaySkippedLayer);
constexpr LayerMask LayerBit(int layer) {
    return 1u << static_cast<unsigned>(layer);
}

constexpr float kDefaultFixedStep = 0.02f;

// Whether a query reports trigger colliders.
enum class QueryTriggers { Ignore, Collide };

enum class ForceKind {
    Force,           // newtons, spread over the next step (scaled by dt / mass)
    Acceleration,    // like Force but ignores mass
    Impulse,         // newton-seconds, applied at once (divided by mass)
    VelocityChange,  // applied at once, ignores mass
};

// Bit flags that lock parts of a body's motion.
enum BodyConstraints : std::uint32_t {
    kFreezeNone = 0,
    kFreezePositionX = 1u << 0,
    kFreezePositionY = 1u << 1,
    kFreezePositionZ = 1u << 2,
    kFreezeRotationX = 1u << 3,
    kFreezeRotationY = 1u << 4,
    kFreezeRotationZ = 1u << 5,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
};

struct Pose {
    Vec3 position;
    Quat rotation;
};

struct BodyDesc {
    Pose pose;
    float mass = 1.0f;
    float drag = 0.0f;          // v *= 1 / (1 + drag * dt) every step
    float angularDrag = 0.05f;  // the same for angular velocity
    bool kinematic = false;
    bool useGravity = true;
    // Fast small bodies (bullets). While it covers more than its own radius in a step, the body is moved
    // along a sweep of its collider instead of by the solver; it then meets only solid colliders (no
    // triggers, no other swept bodies) and queries do not see it. Its first hit stops it at the surface,
    // takes away its speed into the surface, pushes a loose body it struck by the same momentum, and is
    // reported as a contact begin like any other; from then on it is an ordinary body. Slowed down, it
    // is an ordinary body too. Needs one solid convex collider; with several, the library's own
    // continuous collision is used instead.
    bool sweptPath = false;
    // What a swept body becomes at its first hit, so that something flying straight and unslowed can
    // fall and come to rest once it is spent: this drag is added to its own, and gravity turned on.
    float dragAfterHit = 0.0f;
    bool gravityAfterHit = false;
    std::uint32_t constraints = kFreezeNone;
    // Once it has slept for a while, the body may wait outside the simulation (stowed) until something
    // that meets it comes near, a query or sweep crosses it, or it is changed; meanwhile it costs the
    // step nothing. Every result stays what it would be; it suits scenery that is rarely touched, such
    // as settled debris. It is never stowed while kinematic, or with a trigger of its own.
    bool stowWhenAsleep = false;
    std::uint64_t userData = 0;
};

enum class ColliderShape { Box, Sphere, Capsule, ConvexMesh, TriangleMesh, Controller };

// Capsule axis in the collider's local frame.
enum class CapsuleAxis { X = 0, Y = 1, Z = 2 };

// One collider. Sizes are in world units with any transform scale already applied by the caller.
struct ColliderDesc {
    ColliderShape shape = ColliderShape::Box;
    Vec3 center;          // offset of the shape in the collider's frame
    Vec3 size{1, 1, 1};   // box: full size
    float radius = 0.5f;  // sphere, capsule
    float height = 2.0f;  // capsule: full height, caps included
    CapsuleAxis axis = CapsuleAxis::Y;
    std::vector<Vec3> points;            // convex mesh: hull points; triangle mesh: vertices
    std::vector<std::uint32_t> indices;  // triangle mesh: three per triangle
    // With a body: the collider's pose relative to the body (colliders on child objects). Without a body:
    // the collider's world pose.
    Pose pose;
    bool trigger = false;
    bool enabled = true;
    int layer = 0;
    std::uint64_t userData = 0;

    static ColliderDesc Box(Vec3 size, Vec3 center = {});
    static ColliderDesc Sphere(float radius, Vec3 center = {});
    static ColliderDesc Capsule(float radius, float height, CapsuleAxis axis = CapsuleAxis::Y,
                                Vec3 center = {});
    static ColliderDesc Convex(std::vector<Vec3> points);
    static ColliderDesc Mesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices);
};

struct ControllerDesc {
    Vec3 position;        // the controller's object position
    Vec3 center;          // capsule centre relative to position
    float height = 2.0f;  // full height, caps included
    float radius = 0.5f;
    float stepHeight = 0.3f;   // tallest ledge walked up without a jump
    float maxSlope = 45.0f;    // degrees; steeper ground acts as a wall
    float contactGap = 0.08f;  // gap kept between the capsule and what it touches
    float minMove = 0.0f;
    int layer = 0;
    std::uint64_t userData = 0;
};

// Which sides of the controller's capsule touched something during the last Move.
enum CollisionFlags : std::uint32_t {
    kCollidedNone = 0,
    kCollidedSides = 1u << 0,
    kCollidedAbove = 1u << 1,
    kCollidedBelow = 1u << 2,
};

constexpr int kMaxContactPoints = 4;

struct ContactSpot {
    Vec3 point;        // world position, halfway between the two surfaces
    float separation;  // negative when penetrating
};

// A contact that began or ended during a step. One record per touching pair of colliders; every vector
// field is given from side A's point of view, and Flipped() gives B's:
//   normal            points from B towards A (the direction B pushes A);
//   relativeVelocity  velocity of B minus velocity of A before the step, so a bullet A flying into a wall B
//                     sees its own velocity reversed;
//   impulse           total impulse the contact applied to A during the step (normal and friction), so
//                     for a bullet it points back against its travel and -impulse pushes along it.
// Bodies are none for static colliders; controller is set on the side that is a character controller.
struct ContactEvent {
    enum class Kind : std::uint8_t { Begin, End };
    Kind kind = Kind::Begin;
    ColliderId colliderA, colliderB;
    BodyId bodyA, bodyB;
    ControllerId controllerA, controllerB;
    std::uint64_t userDataA = 0, userDataB = 0;  // the colliders' user data
    Vec3 relativeVelocity;
    Vec3 impulse;
    Vec3 normal;
    int pointCount = 0;
    std::array<ContactSpot, kMaxContactPoints> points{};

    ContactEvent Flipped() const;
};

// A trigger collider and another collider started or stopped overlapping. triggerSide says which of A and
// B is the trigger (both may be).
struct TriggerEvent {
    enum class Kind : std::uint8_t { Enter, Exit };
    Kind kind = Kind::Enter;
    ColliderId colliderA, colliderB;
    BodyId bodyA, bodyB;
    ControllerId controllerA, controllerB;
    std::uint64_t userDataA = 0, userDataB = 0;
    bool aIsTrigger = false, bIsTrigger = false;

    TriggerEvent Flipped() const;
};

struct RayHit {
    ColliderId collider;
    BodyId body;                 // none for static colliders and controllers
    ControllerId controller;     // set when the hit collider is a controller's capsule
    std::uint64_t userData = 0;  // the collider's
    Vec3 point;
    Vec3 normal;
    float distance = 0.0f;
};

// One collider met by a character controller during Move.
struct ControllerHit {
    ColliderId collider;
    BodyId body;                 // none when the collider has no body
    ControllerId controller;     // set when the collider is another controller
    std::uint64_t userData = 0;  // the hit collider's
    Vec3 point;
    Vec3 normal;              // surface normal at the hit, pointing towards the controller
    Vec3 moveDirection;       // direction of the part of the move that met it (sideways, up or down)
    float moveLength = 0.0f;  // distance travelled in that part before the hit
};

// A dynamic body whose pose the last step changed.
struct BodyPose {
    BodyId body;
    std::uint64_t userData = 0;
    Pose pose;
};

}  // namespace engine
