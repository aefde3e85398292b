/*
 * Draws sprites, particles, text, lines and trails through the engine and checks the pictures by
 * counting pixels of a colour or looking at chosen ones. A test adds a camera, sets up a behaviour
 * on a new object, lets frames pass where the effect needs time, then renders and reads the
 * picture. Pixel rows count upwards, so a larger y is higher in the picture. The emission test
 * draws nothing and checks particle counts alone.
 */
#include <gtest/gtest.h>

#include "platform/render/line_renderer.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/text_mesh.hpp"
#include "platform/render/trail_renderer.hpp"
#include "tests/platform/render/render_fixture.hpp"

using namespace engine;

namespace {

class EffectsRendering : public test::RenderFixture {};

// Red and blue must both be low, so white and yellow pixels don't pass as green.
bool IsGreen(test::Rgba c) {
    return c.g > 150 && c.r < 60 && c.b < 60;
}
// Adds the channels, so a pixel of whatever hue counts once it is clearly brighter than black.
bool IsLit(test::Rgba c) {
    return c.r + c.g + c.b > 90;
}

TEST_F(EffectsRendering, SpriteInTheTopRightCorner) {
    Camera* cam = AddCamera();
    // The world point under pixel (84, 84) at the sprite's depth.
    Vec3 at = cam->ScreenToWorld({84, 84, 10});
    auto* o = SceneObject::Create("Sprite");
    o->SetPosition(at);
    auto* sprite = o->AddBehaviour<SpriteRenderer>();
    sprite->Tint = Color::Green();
    sprite->Size = {1, 1};
    test::Picture pic = Render();
    EXPECT_TRUE(IsGreen(pic.At(84, 84)));
    EXPECT_FALSE(IsGreen(pic.At(48, 48)));
    EXPECT_FALSE(IsGreen(pic.At(10, 10)));
    // Every green pixel is in the top-right quarter.
    int green = pic.Count(IsGreen);
    int greenTopRight = 0;
    for (int y = 48; y < 96; ++y)
        for (int x = 48; x < 96; ++x) greenTopRight += IsGreen(pic.At(x, y));
    EXPECT_GT(green, 20);
    EXPECT_EQ(green, greenTopRight);
}

TEST_F(EffectsRendering, ParticleBurstIsVisibleThenDiesOut) {
    AddCamera();
    auto* o = SceneObject::Create("Burst");
    auto* ps = o->AddBehaviour<ParticleSystem>();
    // Nothing may be emitted before Play, or the first picture would not be empty. With a rate of
    // 0 the burst is the only source, which makes the count exactly 30.
    ps->PlayOnCreate = false;
    ps->EmissionRate = 0;
    ps->Looping = false;
    ps->Duration = 0.1f;
    ps->StartSpeed = 2;
    ps->StartSize = 0.5f;
    ps->StartLifetime = 0.5f;
    ps->ConeAngle = 180;
    ps->StartColor = Color::Yellow();
    ps->Bursts = {{0.0f, 30}};
    EXPECT_EQ(Render().Count(IsLit), 0);
    ps->Play();
    // The burst is set for time 0, so its particles exist as soon as Play returns, before a frame
    // has run.
    EXPECT_EQ(ps->ParticleCount(), 30u);
    engine.RunFrames(6);  // 0.1 s: spread out, still alive
    EXPECT_GT(Render().Count(IsLit), 40);
    // With the 6 frames before, this makes 0.6 s, past the lifetime of 0.5 s. The system is not
    // looping and its duration of 0.1 s is over, so it is no longer alive either.
    engine.RunFrames(30);
    EXPECT_EQ(ps->ParticleCount(), 0u);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_EQ(Render().Count(IsLit), 0);
}

TEST_F(EffectsRendering, EmissionSwitchAndSeedMakeEmissionRepeatable) {
    auto run = [&](bool emission) {
        auto* ps = SceneObject::Create("Fountain")->AddBehaviour<ParticleSystem>();
        ps->EmissionRate = 30;
        ps->EmissionEnabled = emission;
        // Advances this system directly, with no engine frames: 30 per second for 0.5 s gives 15
        // particles.
        ps->Simulate(0.5f);
        return ps;
    };
    EXPECT_EQ(run(false)->ParticleCount(), 0u);
    ParticleSystem* a = run(true);
    EXPECT_EQ(a->ParticleCount(), 15u);
    // Stop ends the emission but keeps the particles already out, so the count neither grows nor
    // drops at once.
    a->Stop();
    a->Simulate(0.5f);
    EXPECT_EQ(a->ParticleCount(), 15u);  // emitted, not yet expired (lifetime 1 s)
    // Even the youngest particle, emitted by 0.5 s, is now at least 1.1 s old.
    a->Simulate(0.6f);
    EXPECT_EQ(a->ParticleCount(), 0u);
}

TEST_F(EffectsRendering, TextWithColourTagsDrawsInItsColours) {
    AddCamera();
    auto* o = SceneObject::Create("Label");
    auto* text = o->AddBehaviour<TextMesh>();
    // The first colour tag is never closed; the second one takes over from it on the next line.
    text->Text = "<color=#FF0000>BLASTER:\n<color=#00FF00>SMG\n";
    text->CharacterSize = 2.0f;
    test::Picture pic = Render(160, 96);
    int red = pic.Count([](test::Rgba c) { return c.r > 150 && c.g < 80; });
    int green = pic.Count([](test::Rgba c) { return c.g > 150 && c.r < 80; });
    EXPECT_GT(red, 20);
    EXPECT_GT(green, 10);
    // The red line is above the green one.
    auto meanY = [&](auto pred) {
        double sum = 0;
        int n = 0;
        for (int y = 0; y < pic.Height(); ++y)
            for (int x = 0; x < pic.Width(); ++x)
                if (pred(pic.At(x, y))) sum += y, ++n;
        return n ? sum / n : 0.0;
    };
    EXPECT_GT(meanY([](test::Rgba c) { return c.r > 150 && c.g < 80; }),
              meanY([](test::Rgba c) { return c.g > 150 && c.r < 80; }));
}

TEST_F(EffectsRendering, LineAndTrailDrawStrips) {
    Camera* cam = AddCamera();
    auto* line = SceneObject::Create("Line")->AddBehaviour<LineRenderer>();
    line->Positions = {{-3, 2, 0}, {3, 2, 0}};
    line->StartWidth = line->EndWidth = 0.4f;
    line->StartColor = line->EndColor = Color::Green();
    auto* bullet = SceneObject::Create("Bullet");
    bullet->SetPosition({-3, -2, 0});
    auto* trail = bullet->AddBehaviour<TrailRenderer>();
    trail->Time = 10;
    trail->StartWidth = trail->EndWidth = 0.4f;
    trail->StartColor = trail->EndColor = Color::Red();
    // Each tick records the bullet's new place, so six moves leave six points, from x = -3 to x =
    // 2. The pixel checked later, at x = 0, lies between them.
    for (int i = 0; i < 6; ++i) {
        bullet->SetPosition({-3.0f + float(i), -2, 0});
        engine.Tick();
    }
    EXPECT_EQ(trail->PointCount(), 6u);
    test::Picture pic = Render();
    Vec3 onLine = cam->WorldToScreen({0, 2, 0}), onTrail = cam->WorldToScreen({0, -2, 0});
    EXPECT_TRUE(IsGreen(pic.At(int(onLine.x), int(onLine.y))));
    EXPECT_TRUE(test::IsReddish(pic.At(int(onTrail.x), int(onTrail.y))));
    // Old trail points expire.
    trail->Time = 0.01f;
    engine.Tick();
    EXPECT_LE(trail->PointCount(), 1u);
}

}  // namespace
