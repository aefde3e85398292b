// Loading scenes, templates and assets from the test corpus: every field kind, template placements
// with overrides, references inside and across files.
#include <gtest/gtest.h>

#include "platform/content/content_library.hpp"
#include "platform/scene/scene.hpp"
#include "tests/platform/content/content_test_types.hpp"

using namespace engine;
using namespace content_test;

namespace {

// Builds the arena scene anew for each test straight through the library, with no engine or scene
// manager involved.
class ContentLoad : public ::testing::Test {
protected:
    ContentLoad() {
        // Has to come before BuildScene, which looks behaviours up by their registered names.
        RegisterTypes();
        library.BuildScene("scenes/Arena.json", scene);
    }
    // Returns the first root with that name. It throws when there is none, so a test fails at once
    // with the name and needs no null check.
    SceneObject& Root(const std::string& name) {
        for (size_t i = 0; i < scene.RootCount(); ++i)
            if (scene.Root(i)->Name() == name) return *scene.Root(i);
        throw std::runtime_error("no root " + name);
    }

    AssetKindRegistry kinds;
    ContentLibrary library{CorpusDir(), kinds};
    // Declared last, so it is destroyed before the library that built it.
    Scene scene{"scenes/Arena.json", 1, Scene::Kind::Level};
};

TEST_F(ContentLoad, EveryFieldKindReadsItsAuthoredValue) {
    SceneObject& hub = Root("Hub");
    auto* w = hub.GetBehaviour<Widget>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->flag);
    EXPECT_EQ(w->count, -5);
    // Too large for 32 bits, whose unsigned limit is 4294967295, so a reader that narrows the
    // number on the way would fail here.
    EXPECT_EQ(w->big, 9000000000LL);
    EXPECT_FLOAT_EQ(w->speed, 0.1f);
    EXPECT_DOUBLE_EQ(w->precise, 0.125);
    EXPECT_EQ(w->label, "hub");
    EXPECT_EQ(w->mood, Mood::Angry);
    EXPECT_EQ(w->uv, Vec2(0.5f, 0.25f));
    EXPECT_EQ(w->offset, Vec3(1, 2, 3));
    // Compared as the angle between the two rotations with a small tolerance, since converting
    // from Euler angles rounds.
    EXPECT_LT(Quat::Angle(w->turn, Quat::Euler(10, 20, 30)), 1e-3f);
    EXPECT_EQ(w->tint, Color(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(w->box, Bounds(Vec3(0, 1, 0), Vec3(2, 2, 2)));
    // Layers 0 and 16 of the settings, one bit each: 1 + 65536 = 65537.
    EXPECT_EQ(w->mask.value, (1u << 0) | (1u << 16));
    ASSERT_EQ(w->curve.keys.size(), 2u);
    EXPECT_EQ(w->curve.keys[0], (CurveKey{0, 0, 0, 1}));
    EXPECT_EQ(w->curve.keys[1], (CurveKey{1, 1, 1, 0}));
    EXPECT_EQ(w->numbers, (std::vector<int32_t>{4, 5, 6}));
    EXPECT_FLOAT_EQ(w->hinge.angle, 45.0f);
    // A reference inside a nested record is resolved like one directly on the behaviour; this one
    // points back to the object that holds it.
    EXPECT_EQ(w->hinge.pivot.Get(), &hub);
    ASSERT_EQ(w->hinges.size(), 1u);
    EXPECT_EQ(w->hinges[0].pivot->Name(), "Gear");
    ASSERT_TRUE(w->material);
    EXPECT_EQ(w->material->shader, "Standard");
    EXPECT_FLOAT_EQ(w->material->floats.at("_Glossiness"), 0.8f);
    ASSERT_EQ(w->onUse.calls.size(), 3u);
    EXPECT_EQ(w->onUse.calls[0].operation, "Hit");
    EXPECT_EQ(std::get<int32_t>(w->onUse.calls[0].argument), 2);
    // The second call was authored without an argument, which is kept as monostate and not as a
    // zero or an empty string.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(w->onUse.calls[1].argument));

    // The object's own values.
    EXPECT_EQ(hub.Tag(), "Player");
    EXPECT_EQ(hub.Layer(), 4);
    EXPECT_TRUE(hub.HasFlag(kObjectNavigationStatic));
    EXPECT_EQ(hub.LocalPosition(), Vec3(0, 1, 0));
    EXPECT_LT(Quat::Angle(hub.LocalRotation(), Quat::Euler(0, 90, 0)), 1e-3f);
    EXPECT_EQ(hub.LocalScale(), Vec3(2, 2, 2));
    // FindChild also finds inactive children, so the authored flag can be read here.
    EXPECT_FALSE(hub.FindChild("Gear")->ActiveFlag());
    EXPECT_FALSE(hub.FindChild("Waker")->GetBehaviour<Waker>()->Enabled());
}

TEST_F(ContentLoad, PlacementCopiesTheTemplateAndAppliesOverrides) {
    SceneObject& t1 = Root("Turret");
    SceneObject& t2 = Root("Second Turret");
    EXPECT_EQ(t1.Tag(), "Enemy");  // from the template
    EXPECT_EQ(t1.LocalPosition(), Vec3(5, 0, 0));

    // Both objects come from the same template and only the first overrides speed, so the second
    // shows whether an override leaks from one copy to another.
    auto* w1 = t1.GetBehaviour<Widget>();
    auto* w2 = t2.GetBehaviour<Widget>();
    EXPECT_FLOAT_EQ(w1->speed, 9.0f);  // overridden
    EXPECT_FLOAT_EQ(w2->speed, 2.0f);  // the template's
    EXPECT_EQ(w1->label, "turret");    // not overridden: the template's
    EXPECT_EQ(w1->numbers, (std::vector<int32_t>{1, 2}));

    // Asking for Part also collects the derived ArmouredPart. An index in an override counts the
    // same way, so index 1 is the ArmouredPart here.
    std::vector<Part*> muzzle1, muzzle2;
    t1.FindChild("Muzzle")->GetBehaviours<Part>(muzzle1);
    t2.FindChild("Muzzle")->GetBehaviours<Part>(muzzle2);
    ASSERT_EQ(muzzle1.size(), 2u);
    EXPECT_EQ(muzzle1[0]->hp, 3);   // index 0 untouched
    EXPECT_EQ(muzzle1[1]->hp, 70);  // index 1 overridden (the ArmouredPart)
    EXPECT_EQ(muzzle2[1]->hp, 7);

    // The nested placement inside the template: its own override, then the scene's.
    EXPECT_EQ(Find<Part>(t2, "Barrel")->hp, 6);
    EXPECT_EQ(Find<Part>(t1, "Barrel")->hp, 8);
    EXPECT_FALSE(t1.FindChild("Barrel")->FindChild("Tip")->ActiveFlag());
    EXPECT_TRUE(t2.FindChild("Barrel")->FindChild("Tip")->ActiveFlag());

    // The template itself is not changed by the scene's overrides.
    ContentErrors errors;
    // Loaded after the scene was built, so a placement that had written its 9 into the shared
    // template would show here in place of 2.
    auto turret = library.LoadTemplate("templates/Turret.json", errors);
    ASSERT_TRUE(turret) << errors.ToString();
    EXPECT_FLOAT_EQ(turret->Root().GetBehaviour<Widget>()->speed, 2.0f);
}

TEST_F(ContentLoad, ReferencesResolveInsideFilesAcrossTemplatesAndToOtherFiles) {
    SceneObject& hub = Root("Hub");
    SceneObject& t1 = Root("Turret");
    SceneObject& t2 = Root("Second Turret");
    auto* w = hub.GetBehaviour<Widget>();

    // Scene objects name objects inside a placement by the placement's id and the path inside it.
    EXPECT_EQ(w->target.Get(), t1.FindChild("Barrel")->FindChild("Tip"));
    // The field is a reference to Part, yet it may hold a behaviour of a derived type.
    EXPECT_EQ(w->part.Get(), t1.FindChild("Muzzle")->GetBehaviour<ArmouredPart>());
    EXPECT_EQ(w->parts[0].Get(), hub.FindChild("Gear")->GetBehaviour<Part>());
    // An empty entry keeps its place in the list, so the indices of its neighbours do not shift.
    EXPECT_TRUE(w->parts[1].IsEmpty());
    EXPECT_EQ(w->onUse.calls[2].target.Get(), t1.FindChild("Muzzle")->GetBehaviour<Part>());

    // References inside a template point into each copy, not into the template.
    EXPECT_EQ(t2.GetBehaviour<Widget>()->part.Get(), t2.FindChild("Muzzle")->GetBehaviour<Part>());
    EXPECT_EQ(t2.GetBehaviour<Widget>()->target.Get(), t2.FindChild("Barrel")->FindChild("Tip"));
    EXPECT_EQ(t1.GetBehaviour<Widget>()->target.Get(), &hub);  // overridden with a scene object

    // Templates and assets named by path are loaded once and shared; a template may name itself.
    ContentErrors errors;
    auto turret = library.LoadTemplate("templates/Turret.json", errors);
    auto barrel = library.LoadTemplate("templates/Barrel.json", errors);
    // Compares the shared pointers themselves: loading again by path gives the same object, not an
    // equal copy.
    EXPECT_EQ(w->anyTemplate.Shared(), turret);
    EXPECT_EQ(w->spawn.Shared(), barrel);
    EXPECT_EQ(turret->Root().GetBehaviour<Widget>()->anyTemplate.Shared(), turret);
    EXPECT_EQ(w->material.Shared(), library.LoadAsset("resources/Steel.json", errors));
    EXPECT_TRUE(errors.Empty()) << errors.ToString();
}

TEST_F(ContentLoad, SceneSettingsAreKeptPerScene) {
    const SceneSettings* s = library.SettingsOf(scene);
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->agentRadius, 0.4f);
    EXPECT_FLOAT_EQ(s->agentHeight, 1.8f);
    EXPECT_FLOAT_EQ(s->agentClimb, 0.3f);
    EXPECT_FLOAT_EQ(s->agentSlope, 40.0f);
    // A second scene built by the same library. It must get the default radius, not the 0.4
    // authored for the arena.
    Scene other("scenes/Boot.json", 0, Scene::Kind::Level);
    library.BuildScene("scenes/Boot.json", other);
    EXPECT_FLOAT_EQ(library.SettingsOf(other)->agentRadius, SceneSettings{}.agentRadius);
}

}  // namespace
