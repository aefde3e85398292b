/*
 * Checks the helpers that measure, destroy and move scene objects. Bounds are tested with a fake
 * box component whose size, kind and answer each test sets, and which can log the order in which
 * it is asked. Destruction is tried in three settings, a running engine, an engine not yet started
 * and no engine, because the helper acts differently in each. The accessor test places a child
 * under a moved and scaled parent to tell world values from local ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/bounds_provider.hpp"
#include "platform/scene/object_template.hpp"
#include "support/engine_fixture.hpp"
#include "util/scene_object_ex.hpp"

using engine::Bounds;
using engine::SceneObject;
using engine::Vec3;

namespace {
// Stands in for a renderer or a collider: a box of `Size` centred on its object.
class FakeBox : public engine::Behaviour, public engine::BoundsProvider {
    ARENA_BEHAVIOUR(FakeBox, engine::Behaviour)
public:
    Vec3 Size;
    bool Renderer = true;
    // When false, WorldBounds still fills in its box but returns false, so a caller has to heed
    // the result.
    bool Covers = true;
    // A log owned by the test and shared between boxes; null means that nothing is recorded.
    std::vector<std::string>* asked = nullptr;

    bool WorldBounds(Bounds& out) const override {
        if (asked) asked->push_back(Obj().Name() + (Renderer ? ".renderer" : ".collider"));
        out = Bounds(Obj().Position(), Size);
        return Covers;
    }
    bool IsRenderer() const override { return Renderer; }
};

// A behaviour that offers no bounds, for tests that need a component without a box.
class Plain : public engine::Behaviour {
    ARENA_BEHAVIOUR(Plain, engine::Behaviour)
};

FakeBox* AddBox(SceneObject& o, Vec3 size, bool renderer, std::vector<std::string>* asked = nullptr) {
    auto* box = o.AddBehaviour<FakeBox>();
    box->Size = size;
    box->Renderer = renderer;
    box->asked = asked;
    return box;
}

using SceneObjectExTest = test::EngineFixture;
}  // namespace

TEST_F(SceneObjectExTest, BoundsOfAnObjectWithoutBoxesIsItsPosition) {
    SceneObject* g = SceneObject::Create("g");
    g->SetPosition({1, 2, 3});
    g->AddBehaviour<Plain>();
    // The child holds no box, so its distant position must not stretch the result.
    g->CreateChild("child")->SetLocalPosition({50, 0, 0});
    EXPECT_EQ(SceneObjectEx::GetBounds(*g), Bounds(Vec3(1, 2, 3), Vec3::Zero()));
}

TEST_F(SceneObjectExTest, BoundsGrowOverActiveDescendantsOnly) {
    SceneObject* g = SceneObject::Create("g");
    SceneObject* a = g->CreateChild("a");
    a->SetLocalPosition({10, 0, 0});
    AddBox(*a, {2, 2, 2}, true);
    SceneObject* grandchild = g->CreateChild("b")->CreateChild("c");
    grandchild->SetLocalPosition({0, 5, 0});
    AddBox(*grandchild, {1, 1, 1}, false);
    // A disabled component still occupies its space; only inactive objects are left out.
    SceneObject* d = g->CreateChild("d");
    d->SetLocalPosition({0, 0, -4});
    // A box of zero size still counts as a point, and it alone pulls the minimum z to -4.
    AddBox(*d, Vec3::Zero(), true)->SetEnabled(false);
    SceneObject* hidden = g->CreateChild("hidden");
    hidden->SetLocalPosition({-50, 0, 0});
    // The box sits one level below the inactive object, whose own flag is what rules it out. If
    // counted, it would reach x = -54.
    AddBox(*hidden->CreateChild("under"), {8, 8, 8}, false);
    hidden->SetActive(false);
    // A component that covers nothing is skipped.
    SceneObject* empty = g->CreateChild("empty");
    empty->SetLocalPosition({100, 0, 0});
    AddBox(*empty, {1, 1, 1}, true)->Covers = false;

    Bounds b = SceneObjectEx::GetBounds(*g);
    // The box on a spans x 9 to 11 and y and z -1 to 1; the one on c spans x and z -0.5 to 0.5 and
    // y 4.5 to 5.5. Together with the point at z = -4 they give these corners.
    EXPECT_EQ(b.Min(), Vec3(-0.5f, -1, -4));
    EXPECT_EQ(b.Max(), Vec3(11, 5.5f, 1));

    g->SetActive(false);
    // With the root inactive no box is left, so the result is again its position, here the origin.
    EXPECT_EQ(SceneObjectEx::GetBounds(*g), Bounds(Vec3::Zero(), Vec3::Zero()));
}

TEST_F(SceneObjectExTest, BoundsAskRenderersBeforeColliders) {
    std::vector<std::string> asked;
    SceneObject* g = SceneObject::Create("g");
    // The boxes are added in a different order from the one expected, so the log cannot match by
    // mere order of creation. Renderers of the whole tree come first, parent before child, then
    // the colliders likewise.
    AddBox(*g, {1, 1, 1}, false, &asked);
    SceneObject* child = g->CreateChild("child");
    AddBox(*child, {1, 1, 1}, true, &asked);
    AddBox(*child, {1, 1, 1}, false, &asked);
    AddBox(*g, {1, 1, 1}, true, &asked);
    SceneObjectEx::GetBounds(*g);
    EXPECT_EQ(asked,
              (std::vector<std::string>{"g.renderer", "child.renderer", "g.collider", "child.collider"}));
}

TEST_F(SceneObjectExTest, DestroyWaitsForTheEndOfTheFrame) {
    SceneObject* g = SceneObject::Create("doomed");
    g->SetTag("Doomed");
    engine::Ref<SceneObject> ref(g);
    SceneObjectEx::Destroy(*g);
    // Until the tick the object can still be reached, both through the reference and by its tag.
    EXPECT_TRUE(ref);
    EXPECT_EQ(engine.FindTagged("Doomed"), g);
    engine.Tick();
    EXPECT_FALSE(ref);
}

TEST(SceneObjectExTools, DestroyIsImmediateBeforeTheGameRuns) {
    engine::LogCapture log;
    engine::Engine tool;  // never booted, never ticked: a tool editing content
    SceneObject* g = SceneObject::Create("draft");
    engine::Ref<SceneObject> ref(g);
    SceneObjectEx::Destroy(*g);
    // No tick has run since the call, so the object must have gone within it.
    EXPECT_FALSE(ref);
}

TEST(SceneObjectExTools, DestroyWithoutAnEngineSaysSo) {
    engine::LogCapture log;
    engine::ObjectTemplate prefab("Crate");
    // The lid belongs to a template's own tree, not to a scene. The call logs an error that names
    // it and leaves it in place.
    SceneObjectEx::Destroy(*prefab.Root().CreateChild("Lid"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'Lid'"));
    EXPECT_EQ(prefab.Root().ChildCount(), 1u);
}

TEST_F(SceneObjectExTest, ComponentAccessorsWorkInWorldPositionAndLocalScale) {
    SceneObject* parent = SceneObject::Create("parent");
    parent->SetPosition({10, 0, 0});
    parent->SetLocalScale({2, 2, 2});
    SceneObject* g = parent->CreateChild("g");
    g->SetLocalPosition({1, 1, 1});
    g->SetLocalScale({3, 4, 5});

    // The parent's scale applies to the offset: 10 + 2 * 1 = 12 for x, and 0 + 2 * 1 = 2 for y and
    // z.
    EXPECT_FLOAT_EQ(SceneObjectEx::x(*g), 12);
    EXPECT_FLOAT_EQ(SceneObjectEx::y(*g), 2);
    EXPECT_FLOAT_EQ(SceneObjectEx::z(*g), 2);
    SceneObjectEx::x(*g, 0);
    SceneObjectEx::y(*g, -2);
    SceneObjectEx::z(*g, 6);
    EXPECT_EQ(g->Position(), Vec3(0, -2, 6));
    // World values are converted back through the parent: (0 - 10) / 2 = -5, -2 / 2 = -1 and 6 / 2
    // = 3.
    EXPECT_EQ(g->LocalPosition(), Vec3(-5, -1, 3));

    // The scale accessors ignore the parent: x reads 3, not the combined 6.
    EXPECT_FLOAT_EQ(SceneObjectEx::lsx(*g), 3);
    EXPECT_FLOAT_EQ(SceneObjectEx::lsy(*g), 4);
    EXPECT_FLOAT_EQ(SceneObjectEx::lsz(*g), 5);
    SceneObjectEx::lsx(*g, 7);
    SceneObjectEx::lsy(*g, 8);
    SceneObjectEx::lsz(*g, 9);
    EXPECT_EQ(g->LocalScale(), Vec3(7, 8, 9));
    EXPECT_EQ(g->Position(), Vec3(0, -2, 6));

    const Vec3 v{1, 2, 3};
    EXPECT_EQ(SceneObjectEx::xy(v), engine::Vec2(1, 2));
    EXPECT_EQ(SceneObjectEx::xz(v), engine::Vec2(1, 3));
    EXPECT_EQ(SceneObjectEx::yz(v), engine::Vec2(2, 3));

    SceneObject* other = SceneObject::Create("other");
    other->SetPosition({3, 2, 6});
    // Measured between world positions: (0, -2, 6) to (3, 2, 6) differs by 3 and 4, hence 5.
    EXPECT_FLOAT_EQ(SceneObjectEx::Distance(*g->AddBehaviour<Plain>(), *other->AddBehaviour<Plain>()), 5);
}
