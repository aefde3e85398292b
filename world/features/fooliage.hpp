#pragma once
// A bush or reed bed: whatever walks into or out of it sheds a puff of leaves at the point where it
// touched, and walking in makes the bush shiver.
#include "platform/math/vec3.hpp"
#include "platform/reflect/asset.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/object_template.hpp"

class Fooliage : public engine::Behaviour {
    ARENA_BEHAVIOUR(Fooliage, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<Fooliage>& t);

    engine::AssetRef<engine::ObjectTemplate> ParticlesTemplate;  // removes itself (AutoDestroy)
    engine::Vec3 Offset;

    void OnFirstFrame() override;
    void OnOverlapBegin(engine::Collider& other) override;
    void OnOverlapEnd(engine::Collider& other) override;

private:
    void Shed(engine::Collider& other);
    engine::Vec3 startScale = engine::Vec3::One();
};
