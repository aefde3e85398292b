// The small effects on the exact test clock: the blink's rhythm (and no catching up when it appears
// late), self-destruction, the bob's range, the ring of copies and the figure-eight.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "../combat/combat_fixture.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/scene/time.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "world/effects/auto_destroy.hpp"
#include "world/effects/fade_in_fx.hpp"
#include "world/effects/material_blink.hpp"
#include "world/effects/object_controller.hpp"
#include "world/effects/path_movement.hpp"
#include "world/effects/sin_movement.hpp"

using engine::Color;
using engine::Vec3;

namespace {

using EffectsTest = test::CombatFixture;

const Color kOn{0, 1, 0, 1}, kOff{1, 0, 0, 1};

MaterialBlink* Blinker() {
    engine::SceneObject* o = engine::SceneObject::Create("Pad");
    o->SetActive(false);
    o->AddBehaviour<engine::MeshRenderer>()->Shape = engine::MeshShape::Cube;
    auto* blink = o->AddBehaviour<MaterialBlink>();
    blink->State = true;
    blink->OnDuration = 1;
    blink->OffDuration = 3;
    blink->OnColor = kOn;
    blink->OffColor = kOff;
    o->SetActive(true);
    return blink;
}
Color Shown(MaterialBlink* b) {
    return b->GetBehaviour<engine::MeshRenderer>()->GetMaterial().GetColor("_Color");
}
// The colour each second of the next `seconds`, sampled mid-second.
std::vector<Color> Rhythm(engine::Engine& e, MaterialBlink* b, int seconds) {
    std::vector<Color> seen;
    e.RunFrames(30);
    for (int s = 0; s < seconds; ++s) {
        seen.push_back(Shown(b));
        e.RunFrames(60);
    }
    return seen;
}

TEST_F(EffectsTest, TheBlinkShowsOnForTheOffDurationThenOffForTheOnDuration) {
    MaterialBlink* blink = Blinker();
    EXPECT_EQ(Rhythm(Engine(), blink, 8), (std::vector<Color>{kOn, kOn, kOn, kOff, kOn, kOn, kOn, kOff}));
}

TEST_F(EffectsTest, ABlinkThatAppearsLateKeepsTheSameRhythmFromItsFirstFrame) {
    Engine().RunFrames(600);  // ten seconds into the level
    MaterialBlink* blink = Blinker();
    Engine().Tick();
    EXPECT_EQ(Shown(blink), kOn);
    Engine().Tick();
    EXPECT_EQ(Shown(blink), kOn);  // not one switch per frame while it catches up
    EXPECT_EQ(Rhythm(Engine(), blink, 4), (std::vector<Color>{kOn, kOn, kOn, kOff}));
}

TEST_F(EffectsTest, APanelFadesInFromClearEveryTimeItIsSwitchedOn) {
    engine::SceneObject* panel = engine::SceneObject::Create("Panel");
    panel->SetActive(false);
    auto* back = panel->AddBehaviour<engine::Image>();
    auto* label = panel->CreateChild("Label")->AddBehaviour<engine::Text>();
    panel->AddBehaviour<FadeInFx>()->Duration = 0.5f;
    for (int shown = 0; shown < 2; ++shown) {
        panel->SetActive(true);
        EXPECT_EQ(back->GetAlpha(), 0.0f) << "showing " << shown;
        EXPECT_EQ(label->GetAlpha(), 0.0f);
        Engine().RunFrames(15);
        EXPECT_GT(back->GetAlpha(), 0.2f);
        EXPECT_LT(back->GetAlpha(), 0.9f);
        Engine().RunFrames(30);
        EXPECT_EQ(back->GetAlpha(), 1.0f);
        EXPECT_EQ(label->GetAlpha(), 1.0f);
        panel->SetActive(false);
    }
}

TEST_F(EffectsTest, AutoDestroyRemovesItsObjectAfterTheDelay) {
    struct {
        float delay;
        int lastFrameAlive;  // frames of 1/60 s after the one that created it
    } cases[] = {{0, 0}, {1, 60}, {0.5f, 30}};
    for (auto c : cases) {
        engine::SceneObject* o = engine::SceneObject::Create("Fx");
        o->SetActive(false);
        o->AddBehaviour<AutoDestroy>()->Delay = c.delay;
        o->SetActive(true);
        engine::Ref<engine::SceneObject> alive(o);
        int frames = 0;
        while (alive && frames < 200) {
            Engine().Tick();
            ++frames;
        }
        // With delay d it goes at the end of the first frame that begins with at least d subtracted; sixty
        // float subtractions of 1/60 may leave a crumb above 0, which costs one frame more.
        EXPECT_GE(frames, c.lastFrameAlive + 1) << "delay " << c.delay;
        EXPECT_LE(frames, c.lastFrameAlive + (c.delay > 0 ? 2 : 1)) << "delay " << c.delay;
    }
}

TEST_F(EffectsTest, TheBobStaysWithinItsAmplitudeOfTheFirstFrameHeight) {
    engine::SceneObject* o = engine::SceneObject::Create("Coin");
    o->SetActive(false);
    o->SetPosition({1, 2, 3});
    auto* bob = o->AddBehaviour<SinMovement>();
    bob->RotationSpeed = {0, 5, 0};
    o->SetActive(true);
    float lo = 10, hi = -10;
    for (int i = 0; i < 240; ++i) {
        Engine().Tick();
        lo = std::min(lo, o->Position().y);
        hi = std::max(hi, o->Position().y);
        EXPECT_EQ(o->Position().x, 1.0f);
    }
    EXPECT_GE(lo, 2 - 0.3f - 1e-5f);
    EXPECT_LE(hi, 2 + 0.3f + 1e-5f);
    EXPECT_GT(hi - lo, 0.55f);
    // One degree a second about the axis, whatever the vector's length.
    EXPECT_NEAR(o->EulerAngles().y, 4.0f, 0.1f);
}

TEST_F(EffectsTest, TheRingStandsItsCopiesEvenlyRoundTheCentreAndSpins) {
    engine::SceneObject* o = engine::SceneObject::Create("Ring");
    o->SetActive(false);
    o->SetPosition({5, 0, 5});
    auto* ring = o->AddBehaviour<ObjectController>();
    ring->Num = 4;
    ring->Radius = 2;
    ring->RingItemTemplate = Template("templates/pickups/Token.json");
    o->SetActive(true);
    Engine().Tick();
    ASSERT_EQ(o->ChildCount(), 4u);
    const float deg = engine::Time::FrameStep() * 300;  // it already turned for one frame
    for (size_t i = 0; i < 4; ++i) {
        const Vec3 d = o->Child(i)->Position() - Vec3{5, 0, 5};
        EXPECT_NEAR(d.Length(), 2.0f, 1e-4f);
        const float angle = std::atan2(-d.z, d.x) * 180 / std::numbers::pi_v<float>;
        EXPECT_NEAR(std::remainder(angle - (90.0f * i + deg), 360.0f), 0, 0.1f) << "copy " << i;
    }
}

TEST_F(EffectsTest, ThePathIsAFigureEightAboutTheAnchor) {
    engine::SceneObject* o = engine::SceneObject::Create("Hint");
    auto* rect = o->AddBehaviour<engine::RectTransform>();
    o->AddBehaviour<PathMovement>();
    // radius 100, speed 1: through the anchor at t = pi / 2, at (-200, 0) at t = pi.
    const float pi = std::numbers::pi_v<float>;
    while (engine::Time::GameTime() < pi / 2) Engine().Tick();
    EXPECT_NEAR(rect->AnchoredPosition().Length(), 0.0f, 3.0f);
    while (engine::Time::GameTime() < pi) Engine().Tick();
    EXPECT_NEAR(rect->AnchoredPosition().x, -200.0f, 1.0f);
    EXPECT_NEAR(rect->AnchoredPosition().y, 0.0f, 4.0f);
}

}  // namespace
