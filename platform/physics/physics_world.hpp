#pragma once
// The engine's rigid-body world: bodies, colliders, character controllers, the layer matrix, the fixed
// step with its contact and trigger reports, and the scene queries. It is a self-contained object with
// no knowledge of the scene graph: everything is reached through checked handles carrying a 64-bit user
// word, so behaviours can wrap it (sync transforms in, read moved bodies out, dispatch the events).
//
// Threading: one thread. Handles stay valid until removed; using a stale one throws PhysicsError.
//
// The step, in order: layer and matrix changes made since the last step take effect; drag and the
// constant forces are applied; swept bodies move along their sweeps; the solver steps everything else;
// contact and trigger reports for the step are produced. Reports and the moved-body list stay readable
// until the next Step.
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/math/bounds.hpp"
#include "platform/physics/collision_matrix.hpp"
#include "platform/physics/physics_types.hpp"

namespace engine {

namespace detail {
class WorldState;
}

class PhysicsWorld {
public:
    struct Settings {
        Vec3 gravity{0.0f, -9.81f, 0.0f};
        int solverIterations = 10;
    };

    PhysicsWorld();
    explicit PhysicsWorld(const Settings& settings);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // ---- Layers ----------------------------------------------------------------------------------
    // Changes reach contacts and triggers at the next Step; queries use the matrix at once.
    void SetLayerCollision(int layerA, int layerB, bool collide);
    void SetCollisionMatrix(const CollisionMatrix& matrix);
    const CollisionMatrix& Matrix() const;

    // ---- Bodies ----------------------------------------------------------------------------------
    BodyId CreateBody(const BodyDesc& desc);
    // Removes the body and every collider attached to it. Pairs it was part of end silently.
    void RemoveBody(BodyId body);
    bool Contains(BodyId body) const;

    void SetKinematic(BodyId body, bool kinematic);
    bool IsKinematic(BodyId body) const;
    void SetMass(BodyId body, float mass);
    float Mass(BodyId body) const;
    void SetDrag(BodyId body, float drag);
    float Drag(BodyId body) const;
    void SetAngularDrag(BodyId body, float drag);
    float AngularDrag(BodyId body) const;
    void SetUseGravity(BodyId body, bool useGravity);
    bool UsesGravity(BodyId body) const;
    void SetConstraints(BodyId body, std::uint32_t constraints);
    std::uint32_t Constraints(BodyId body) const;
    // Turns the swept path on or off; turning it on again also re-arms a body that has had its first hit.
    void SetSweptPath(BodyId body, bool swept);
    bool UsesSweptPath(BodyId body) const;
    void Sleep(BodyId body);
    void WakeUp(BodyId body);
    bool IsSleeping(BodyId body) const;
    // See BodyDesc::stowWhenAsleep. Turning it off brings a stowed body back.
    void SetStowWhenAsleep(BodyId body, bool stow);
    bool IsStowed(BodyId body) const;

    Pose GetPose(BodyId body) const;
    // Teleports: the body arrives with no implied velocity.
    void SetPose(BodyId body, const Pose& pose);
    // Moves a kinematic body so that it sweeps the solver's bodies aside on the way (velocity implied by
    // the move over the next step). On a dynamic body this is SetPose.
    void MovePose(BodyId body, const Pose& pose);
    Vec3 Velocity(BodyId body) const;
    void SetVelocity(BodyId body, Vec3 velocity);
    Vec3 AngularVelocity(BodyId body) const;  // radians per second
    void SetAngularVelocity(BodyId body, Vec3 velocity);
    void AddForce(BodyId body, Vec3 force, ForceKind mode = ForceKind::Force);
    void AddForceAt(BodyId body, Vec3 force, Vec3 worldPoint, ForceKind mode = ForceKind::Force);
    void AddTorque(BodyId body, Vec3 torque, ForceKind mode = ForceKind::Force);
    // A force added again at every step until changed (zero to stop).
    void SetConstantForce(BodyId body, Vec3 force);
    Vec3 ConstantForce(BodyId body) const;

    std::uint64_t UserData(BodyId body) const;
    void SetUserData(BodyId body, std::uint64_t userData);
    // Appends the user data of every collider the body carries to `out`.
    void CollidersUserData(BodyId body, std::vector<std::uint64_t>& out) const;

    // ---- Colliders -------------------------------------------------------------------------------
    // With a body, the collider moves with it (desc.pose is relative to the body). Without one it is a
    // static collider whose world pose may still be set at any time. Triangle meshes are static only.
    ColliderId CreateCollider(const ColliderDesc& desc, BodyId body = {});
    // A collider carried by a character controller (another collider on the character's object, such as
    // a pickup collector): desc.pose is relative to the controller's position, and the collider counts
    // as being on a controller when pairs are formed.
    ColliderId CreateCollider(const ColliderDesc& desc, ControllerId controller);
    // Pairs the collider was part of end silently.
    void RemoveCollider(ColliderId collider);
    bool Contains(ColliderId collider) const;

    // A disabled collider meets nothing and no query finds it; its pairs end silently.
    void SetEnabled(ColliderId collider, bool enabled);
    bool IsEnabled(ColliderId collider) const;
    void SetTrigger(ColliderId collider, bool trigger);
    bool IsTrigger(ColliderId collider) const;
    void SetLayer(ColliderId collider, int layer);
    int Layer(ColliderId collider) const;
    // Relative to the body for attached colliders, world pose for static ones.
    void SetColliderPose(ColliderId collider, const Pose& pose);
    Pose ColliderPose(ColliderId collider) const;
    Pose ColliderWorldPose(ColliderId collider) const;
    BodyId ColliderBody(ColliderId collider) const;
    ControllerId ColliderController(ColliderId collider) const;
    ColliderShape Shape(ColliderId collider) const;
    Bounds WorldBounds(ColliderId collider) const;
    Vec3 NearestPointOnBounds(ColliderId collider, Vec3 point) const;
    // The point of the collider nearest to `point`, or `point` itself when inside. Exact for boxes,
    // spheres, capsules and convex meshes; a triangle mesh answers with its bounds.
    Vec3 ClosestPoint(ColliderId collider, Vec3 point) const;

    std::uint64_t UserData(ColliderId collider) const;
    void SetUserData(ColliderId collider, std::uint64_t userData);

    // ---- Character controllers --------------------------------------------------------------------
    // The controller's capsule is a collider of its own (ControllerCollider): it takes part in triggers,
    // stands in the way of bodies as a kinematic capsule and is found by queries.
    ControllerId CreateController(const ControllerDesc& desc);
    void RemoveController(ControllerId controller);
    bool Contains(ControllerId controller) const;

    // Collide-and-slide: up by the step offset, across, then down again, keeping contactGap from whatever
    // it meets. Bodies met are not pushed; read them from Hits. Returns the collision flags.
    std::uint32_t Move(ControllerId controller, Vec3 motion);
    // Every collider met by the last Move, once each, in the order met.
    std::span<const ControllerHit> Hits(ControllerId controller) const;
    bool IsGrounded(ControllerId controller) const;
    std::uint32_t Flags(ControllerId controller) const;
    Vec3 Position(ControllerId controller) const;
    // Teleports the controller (no implied velocity).
    void SetPosition(ControllerId controller, Vec3 position);
    // Velocity over the last step, from its moves.
    Vec3 Velocity(ControllerId controller) const;
    // Reshapes the capsule; position, layer and user data are taken from desc as well.
    void Configure(ControllerId controller, const ControllerDesc& desc);
    const ControllerDesc& ControllerSettings(ControllerId controller) const;
    void SetEnabled(ControllerId controller, bool enabled);
    bool IsEnabled(ControllerId controller) const;
    ColliderId ControllerCollider(ControllerId controller) const;
    std::uint64_t UserData(ControllerId controller) const;

    // ---- Step -------------------------------------------------------------------------------------
    void Step(float dt = kDefaultFixedStep);
    std::span<const ContactEvent> Contacts() const;
    std::span<const TriggerEvent> Triggers() const;
    // Dynamic bodies whose pose the last step changed, with their new poses.
    std::span<const BodyPose> MovedBodies() const;

    // ---- Queries (against the current poses) ------------------------------------------------------
    // maxDistance is clamped to 10,000 units; a zero direction finds nothing.
    std::optional<RayHit> CastRay(Vec3 origin, Vec3 direction, float maxDistance,
                                  LayerMask mask = kDefaultQueryMask,
                                  QueryTriggers triggers = QueryTriggers::Ignore) const;
    // Every collider on the ray, nearest first, one hit each. Returns the count written to `out`.
    int CastRayAll(Vec3 origin, Vec3 direction, float maxDistance, std::vector<RayHit>& out,
                   LayerMask mask = kDefaultQueryMask, QueryTriggers triggers = QueryTriggers::Ignore) const;
    std::optional<RayHit> CastSegment(Vec3 start, Vec3 end, LayerMask mask = kDefaultQueryMask,
                                      QueryTriggers triggers = QueryTriggers::Ignore) const;
    // Colliders touching or inside the sphere. Returns the count written to `out`.
    int OverlapSphere(Vec3 center, float radius, std::vector<ColliderId>& out,
                      LayerMask mask = kDefaultQueryMask,
                      QueryTriggers triggers = QueryTriggers::Ignore) const;
    bool CheckSphere(Vec3 center, float radius, LayerMask mask = kDefaultQueryMask,
                     QueryTriggers triggers = QueryTriggers::Ignore) const;

private:
    std::unique_ptr<detail::WorldState> state_;
};

}  // namespace engine
