#pragma once
// A crate, barrel or other prop authored as a parent with mesh pieces under it. When the user's character
// runs into it hard enough it falls apart: the parent stops colliding, every visible leaf piece becomes a
// loose body of its own, the pieces get a push and the phone gives a heavy pulse.
//
// Only objects tagged "Player" break it; in this game that is the user's character alone, so bots walk
// round (or shove) obstacles but never smash them. A character walks by its controller, which contacts
// never push, so its touch carries no impulse: props meant to break under the user's feet have
// destroyThreshold 0, and a threshold above 0 leaves them to harder hits.
#include <vector>

#include "platform/core/object.hpp"
#include "platform/math/vec3.hpp"
#include "platform/scene/behaviour.hpp"

namespace engine {
class PhysicsBody;
class SceneObject;
}  // namespace engine

class DestroyableObstacle : public engine::Behaviour {
    ARENA_BEHAVIOUR(DestroyableObstacle, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<DestroyableObstacle>& t);

    float destroyThreshold = 0.0f;
    bool gameOverOnHit = false;      // read by nothing
    float gameOverThreshold = 0.0f;  // read by nothing
    bool DestroyOnHit = true;
    bool ApplyImpulse = true;
    engine::Vec3 ExtraImpulse;
    bool AutoMass = true;
    float VolumeToMassMul = 14.0f;

    void OnFirstFrame() override;
    void OnContactBegin(const engine::Contact& collision) override;

    // Takes the obstacle apart once; later calls do nothing.
    void Disassemble();
    // Pushes every piece by ExtraImpulse and plays the heavy pulse. The hit's direction and strength are
    // handed in but do not shape the push: authored pieces fly the way their ExtraImpulse says.
    void Explode(engine::Vec3 dir, float force);

    bool Destroyed() const { return destroyed; }
    bool GotHit() const { return _gotHit; }
    const std::vector<engine::Ref<engine::PhysicsBody>>& Debris() const { return _debris; }

private:
    void TakePieces(engine::SceneObject& parent);

    bool _gotHit = false;
    bool destroyed = false;
    std::vector<engine::Ref<engine::PhysicsBody>> _debris;
};
