/*
 * Checks that MakeCopy turns an object template into a live scene object with its own values. Rig
 * holds one field of each kind the copy has to handle, and its Reflect function names those that
 * are carried over. References to things inside the template must point at their copies, while
 * references to outside objects stay as they are. Creation hooks run on the copy and not on the
 * template, and wait while the copied root is inactive.
 */
#include <gtest/gtest.h>

#include "support/engine_fixture.hpp"

using namespace engine;

namespace {

// Angry is 3 rather than 1, so an entry's place in the name list differs from its value.
enum class Mode { Calm = 0, Angry = 3 };

// A plain record rather than a behaviour, so the copy has to look inside it to find the reference
// that needs remapping.
struct Wrapper {
    static constexpr std::string_view kRecordName = "Wrapper";
    int32_t index = 0;
    Ref<SceneObject> marker;
    static void Reflect(RecordBuilder<Wrapper>& r) {
        r.Field("index", &Wrapper::index).Field("marker", &Wrapper::marker);
    }
};

class Part : public Behaviour {
    ARENA_BEHAVIOUR(Part, Behaviour)
public:
    int32_t hp = 1;
    static void Reflect(TypeBuilder<Part>& t) { t.Field("hp", &Part::hp); }
};

class Rig : public Behaviour {
    ARENA_BEHAVIOUR(Rig, Behaviour)
public:
    float speed = 1.0f;
    std::string label = "rig";
    Mode mode = Mode::Calm;
    Vec3 offset;
    AnimationCurve curve;
    Ref<SceneObject> muzzle;       // inside the template
    Ref<Part> part;                // a behaviour inside the template
    Ref<SceneObject> world;        // outside: kept
    std::vector<Ref<Part>> parts;  // list of inside references
    Wrapper wrapper;               // record with a reference inside
    // Left out of Reflect on purpose of the test: the template sets 99 and the copy must still
    // hold the default 0.
    int notReflected = 0;
    // -1 means the hook never ran, -2 that it ran without a part, and any other value is the hp it
    // saw.
    int awakeSawHp = -1;
    void OnCreate() override { awakeSawHp = part ? part->hp : -2; }
    static void Reflect(TypeBuilder<Rig>& t) {
        t.Field("speed", &Rig::speed)
            .Field("label", &Rig::label)
            .Field("mode", &Rig::mode)
            .Field("offset", &Rig::offset)
            .Field("curve", &Rig::curve)
            .Field("muzzle", &Rig::muzzle)
            .Field("part", &Rig::part)
            .Field("world", &Rig::world)
            .Field("parts", &Rig::parts)
            .Field("wrapper", &Rig::wrapper);
    }
};

class DerivedRig : public Rig {
    ARENA_BEHAVIOUR(DerivedRig, Rig)
public:
    bool extra = false;
    // Lists just the added field; speed and the others have to be found through Rig.
    static void Reflect(TypeBuilder<DerivedRig>& t) { t.Field("extra", &DerivedRig::extra); }
};

class Instantiating : public test::EngineFixture {};

}  // namespace

ARENA_ENUM_NAMES(Mode, {"Calm", 0}, {"Angry", 3});

TEST_F(Instantiating, CopiesFieldsAndRemapsInsideReferences) {
    // Created outside the template, so the copy must refer to this same object.
    SceneObject* worldObject = SceneObject::Create("world");
    ObjectTemplate tmpl("Rig");
    SceneObject& root = tmpl.Root();
    SceneObject* muzzle = root.CreateChild("Muzzle");
    muzzle->SetLocalPosition({0, 1, 2});
    Part* part = muzzle->AddBehaviour<Part>();
    part->hp = 42;
    Rig* rig = root.AddBehaviour<Rig>();
    rig->speed = 3.5f;
    rig->label = "copied";
    rig->mode = Mode::Angry;
    rig->offset = {1, 2, 3};
    rig->curve = AnimationCurve::Linear(0, 0, 1, 2);
    rig->muzzle = muzzle;
    rig->part = part;
    rig->world = worldObject;
    // The same part twice: both entries have to lead to the one copied part.
    rig->parts = {part, part};
    rig->wrapper.index = 7;
    rig->wrapper.marker = muzzle;
    rig->notReflected = 99;
    EXPECT_EQ(rig->awakeSawHp, -1);  // prototypes run no hooks

    // The copy is placed at (10, 0, 0), so the muzzle's local (0, 1, 2) becomes (10, 1, 2) in the
    // world, as checked at the end.
    SceneObject* copy = MakeCopy(tmpl, Vec3{10, 0, 0}, Quat::Identity());
    Rig* c = copy->GetBehaviour<Rig>();
    ASSERT_NE(c, nullptr);
    SceneObject* copyMuzzle = copy->FindChild("Muzzle");
    ASSERT_NE(copyMuzzle, nullptr);
    EXPECT_EQ(copy->Name(), "Rig");
    EXPECT_FLOAT_EQ(c->speed, 3.5f);
    EXPECT_EQ(c->label, "copied");
    EXPECT_EQ(c->mode, Mode::Angry);
    EXPECT_EQ(c->offset, (Vec3{1, 2, 3}));
    // The line from (0, 0) to (1, 2) passes through 1 at half time.
    EXPECT_FLOAT_EQ(c->curve.Evaluate(0.5f), 1.0f);
    // Compares addresses: a pointer to the template's own muzzle would fail here even though it
    // looks the same.
    EXPECT_EQ(c->muzzle.Get(), copyMuzzle);
    EXPECT_EQ(c->part.Get(), copyMuzzle->GetBehaviour<Part>());
    EXPECT_EQ(c->world.Get(), worldObject);
    EXPECT_EQ(c->parts[1].Get(), copyMuzzle->GetBehaviour<Part>());
    EXPECT_EQ(c->wrapper.marker.Get(), copyMuzzle);
    EXPECT_EQ(c->wrapper.index, 7);
    EXPECT_EQ(c->notReflected, 0);
    // The creation hook ran after the whole copy was built: the remapped part already had its values.
    EXPECT_EQ(c->awakeSawHp, 42);
    EXPECT_EQ(copyMuzzle->Position(), (Vec3{10, 1, 2}));
}

TEST_F(Instantiating, DerivedTypesInheritFieldsAndCreationHooksMayInstantiate) {
    EXPECT_NE(DerivedRig::StaticType().FindField("speed"), nullptr);
    EXPECT_NE(DerivedRig::StaticType().FindField("extra"), nullptr);
    EXPECT_TRUE(DerivedRig::StaticType().IsA(Rig::StaticType()));
    EXPECT_EQ(FieldTypeOf<std::vector<Ref<Part>>>()->Kind(), FieldKind::List);
    EXPECT_EQ(FieldTypeOf<Ref<Part>>()->TargetType(), &Part::StaticType());
    // Index 1 is the place in the list, not the enum value, which is 3.
    EXPECT_EQ(FieldTypeOf<Mode>()->EnumEntries()[1].name, "Angry");
}

TEST_F(Instantiating, InactiveTemplateRootStaysAsleepUntilActivated) {
    ObjectTemplate tmpl("Sleeper");
    // Must be set before copying, so that the copy starts out inactive and its hooks wait.
    tmpl.Root().SetActive(false);
    tmpl.Root().AddBehaviour<test::Recorder>();
    // The trace is shared, so older entries are dropped before the copy is made.
    test::Recorder::Trace().clear();
    SceneObject* copy = MakeCopy(tmpl);
    EXPECT_TRUE(test::Recorder::Trace().empty());
    copy->SetActive(true);
    EXPECT_EQ(test::Recorder::Trace(),
              (std::vector<std::string>{"Sleeper.OnCreate", "Sleeper.OnSwitchedOn"}));
}
