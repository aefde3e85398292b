#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/audio/audio_source.hpp"
#include "platform/core/event.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_body.hpp"
#include "platform/physics/physics_module.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/trail_renderer.hpp"
#include "platform/scene/destroy_after.hpp"
#include "support/engine_fixture.hpp"

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Counts heap allocations made by this test executable while a counting window is open.
namespace {
std::atomic<bool> g_counting{false};
std::atomic<size_t> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
// Over-aligned types (records laid out on cache lines) come through the aligned forms: counted alike.
void* operator new(std::size_t size, std::align_val_t align) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    const auto a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

using namespace engine;

namespace {

class Busy : public Behaviour {
    ARENA_BEHAVIOUR(Busy, Behaviour)
public:
    int ticks = 0;
    void OnFrame() override { ++ticks; }
    void OnValue(int v) { ticks += v; }
    void OnAfterFrame() override { ++ticks; }
    void OnPhysicsStep() override { ++ticks; }
    FrameRoutine Loop() {
        for (;;) {
            co_await NextFrame{};
            co_await WaitSeconds{0.05f};
            co_await WaitFrameEnd{};
        }
    }
};

// A pooled shot: puts its own state back, so the pool keeps it across reuse.
class Shot : public Behaviour {
    ARENA_BEHAVIOUR(Shot, Behaviour)
public:
    float speed = 1.0f;
    std::string label = "shot";
    Ref<SceneObject> tip;
    int frames = 0;
    static void Reflect(TypeBuilder<Shot>& t) {
        t.Field("speed", &Shot::speed).Field("label", &Shot::label).Field("tip", &Shot::tip);
    }
    void OnFrame() override {
        if (++frames == 3) engine::Destroy(&Obj());
    }
    bool ResetForReuse() override {
        frames = 0;
        return true;
    }
};

// Makes its renderer's own material when created, as a bullet does for the outline it switches off.
class ReadiesItsMaterial : public Behaviour {
    ARENA_BEHAVIOUR(ReadiesItsMaterial, Behaviour)
public:
    void OnCreate() override { GetBehaviour<MeshRenderer>()->ReadyOwnMaterial(); }
    bool ResetForReuse() override { return true; }
};

class Allocations : public test::EngineFixture {
protected:
    PhysicsModule physics{engine};
};

}  // namespace

TEST_F(Allocations, FrameInWhichNothingIsCreatedAllocatesNothing) {
    Event<int> event;
    for (int i = 0; i < 200; ++i) {
        Busy* b = SceneObject::Create("busy")->AddBehaviour<Busy>();
        b->StartRoutine(b->Loop());
        event.Subscribe(b, &Busy::OnValue);
    }
    engine.RunFrames(10);  // warm up: lists and wait queues reach their working size

    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < 120; ++i) {
        engine.Tick();
        event.Raise(i);
    }
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0u);
}

TEST_F(Allocations, SpawningFromAWarmPoolAllocatesNothing) {
    auto tmpl = std::make_shared<ObjectTemplate>("Shot");
    SceneObject* tip = tmpl->Root().CreateChild("Tip");
    Shot* shot = tmpl->Root().AddBehaviour<Shot>();
    shot->tip = tip;
    shot->label = "a label long enough to live on the heap";
    auto fire = [&] {
        for (int i = 0; i < 10; ++i) Spawn(tmpl, Vec3{0, 0, float(i)}, Quat::Identity());
        engine.Tick();
    };
    for (int i = 0; i < 10; ++i) fire();  // warm up: the pool holds what three frames of shots need

    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < 60; ++i) fire();
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0u);
    EXPECT_GT(engine.FindPool(*tmpl)->ReuseCount(), 500u);
}

// The fight's busiest moment makes new copies; when they all come back later, parking them finds room.
TEST_F(Allocations, CopiesMadeInABurstAreParkedLaterWithoutAllocating) {
    auto tmpl = std::make_shared<ObjectTemplate>("Shot");
    tmpl->Root().AddBehaviour<Shot>();
    for (int i = 0; i < 40; ++i) Spawn(tmpl, Vec3{0, 0, float(i)}, Quat::Identity());
    engine.Tick();

    g_allocations = 0;
    g_counting = true;
    engine.RunFrames(3);  // each shot destroys itself on its third frame
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0u);
    EXPECT_EQ(engine.FindPool(*tmpl)->ParkedCount(), 40u);
}

// A bullet's make-up: body, collider, sound, mesh and a trail below, gone after a few frames. Every part
// resets itself, so the pool hands back the very same behaviours, as fresh as new ones, and a warm pool
// allocates nothing.
TEST_F(Allocations, AWarmPoolOfBulletShapedCopiesKeepsItsBehavioursAndAllocatesNothing) {
    auto tmpl = std::make_shared<ObjectTemplate>("Bullet");
    ObjectTemplate& t = *tmpl;
    t.Root().AddBehaviour<PhysicsBody>()->sweptPath = true;
    t.Root().AddBehaviour<SphereCollider>();
    t.Root().AddBehaviour<AudioSource>();
    t.Root().AddBehaviour<MeshRenderer>()->Shape = MeshShape::Sphere;
    t.Root().AddBehaviour<DestroyAfter>()->Seconds = 0.05f;
    t.Root().CreateChild("Trail")->AddBehaviour<TrailRenderer>();
    auto frame = [&](int i) {
        for (int k = 0; k < 5; ++k) Spawn(tmpl, Vec3{float(k), 0, float(i)}, Quat::Identity());
        engine.Tick();
    };
    SceneObject* first = Spawn(tmpl, Vec3{}, Quat::Identity());
    first->GetBehaviour<MeshRenderer>()->GetMaterial().SetFloat("_OutlinePower", 0.0f);
    const Behaviour* parts[] = {first->GetBehaviour<AudioSource>(), first->GetBehaviour<MeshRenderer>(),
                                first->Child(0)->GetBehaviour<TrailRenderer>(),
                                first->GetBehaviour<PhysicsBody>()};
    for (int i = 0; i < 10; ++i) frame(i);  // warm up: the pool holds a few frames' worth

    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < 60; ++i) frame(i);
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0u);
    EXPECT_GT(engine.FindPool(*tmpl)->ReuseCount(), 250u);

    // The first copy comes back with the same behaviours, its renderer without the last life's material.
    bool seen = false;
    for (int i = 0; i < 20 && !seen; ++i) {
        SceneObject* o = Spawn(tmpl, Vec3{}, Quat::Identity());
        if (o != first) continue;
        seen = true;
        EXPECT_EQ(o->GetBehaviour<AudioSource>(), parts[0]);
        EXPECT_EQ(o->GetBehaviour<MeshRenderer>(), parts[1]);
        EXPECT_EQ(o->Child(0)->GetBehaviour<TrailRenderer>(), parts[2]);
        EXPECT_EQ(o->GetBehaviour<PhysicsBody>(), parts[3]);
        EXPECT_FALSE(o->GetBehaviour<MeshRenderer>()->HasOwnMaterial());
        EXPECT_EQ(o->Child(0)->GetBehaviour<TrailRenderer>()->PointCount(), 0u);
    }
    EXPECT_TRUE(seen);
}

// A gun readies its bullets when it is taken up. Its first burst, bigger than any before it, then finds a
// body for each copy, and each copy's first write to its outline finds its material made.
TEST_F(Allocations, AFirstBurstOfReadiedCopiesAllocatesNothing) {
    auto glow = std::make_shared<Material>();
    glow->SetColor("_OutlineColor", Color{1, 0.5f, 0, 1});
    glow->SetFloat("_OutlinePower", 1.0f);
    auto tmpl = std::make_shared<ObjectTemplate>("Bullet");
    ObjectTemplate& t = *tmpl;
    t.Root().AddBehaviour<PhysicsBody>()->sweptPath = true;
    t.Root().AddBehaviour<SphereCollider>();
    MeshRenderer* look = t.Root().AddBehaviour<MeshRenderer>();
    look->Shape = MeshShape::Sphere;
    look->SharedMaterial = AssetRef<Material>(glow);
    t.Root().AddBehaviour<ReadiesItsMaterial>();
    constexpr int kBurst = 120;  // beyond the physics world's least number of spare bodies
    engine.ReservePool(tmpl, kBurst);
    engine.RunFrames(3);

    std::vector<SceneObject*> burst;
    burst.reserve(kBurst);
    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < kBurst; ++i)  // 2 m apart: none touches another
        burst.push_back(Spawn(tmpl, Vec3{2.0f * float(i % 12), 0, 2.0f * float(i / 12)}, Quat::Identity()));
    engine.Tick();
    for (SceneObject* o : burst)
        o->GetBehaviour<MeshRenderer>()->GetMaterial().SetFloat("_OutlinePower", 0.0f);
    engine.Tick();
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0u);
    EXPECT_EQ(engine.FindPool(*tmpl)->ReuseCount(), size_t{kBurst});
    EXPECT_EQ(burst.front()->GetBehaviour<MeshRenderer>()->GetMaterial().GetFloat("_OutlinePower"), 0.0f);
}
