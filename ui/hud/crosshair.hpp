#pragma once
// A character's aiming crosshair, an image on a small world-space canvas: it jumps and flashes when its
// character delivers damage (Blink), and shows its hit markers on a hit (Hit).
#include <vector>

#include "platform/scene/behaviour.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/ui/image.hpp"

class Crosshair : public engine::Behaviour {
    ARENA_BEHAVIOUR(Crosshair, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<Crosshair>& t);

    engine::Ref<engine::SceneObject> HitMarker;
    engine::Ref<engine::Image> HitSprite;
    float BumpScale = 1.5f;

    void Blink();
    void Hit();

    void OnFirstFrame() override;

    engine::Image* Sprite() const { return sprite.Get(); }

private:
    engine::Ref<engine::Image> sprite;  // the crosshair's own image, taken on the first frame
    float startScale = 1.0f;
    std::vector<engine::Image*> markers_;  // kept between hits, so a hit allocates nothing
};
