/*
 * Checks that following an empty or destroyed Ref raises an error naming the field at fault, and
 * that the engine logs it and carries on. Follower dereferences its target in a frame hook and in
 * a routine, and its counters show how far each call got. The last test needs no engine and looks
 * at the exception itself.
 */
#include <gtest/gtest.h>

#include "platform/core/missing_reference.hpp"
#include "support/engine_fixture.hpp"

using namespace engine;
using test::Recorder;

namespace {

// Follows its authored target every frame, as a content-wired behaviour would.
class Follower : public Behaviour {
    ARENA_BEHAVIOUR(Follower, Behaviour)
public:
    Ref<Recorder> target;
    bool chasing = true;
    int frames = 0;
    int reached = 0;
    void OnFrame() override {
        if (!chasing) return;
        // Counted before the dereference, while reached is counted after it, so the gap between
        // them is the number of calls that raised.
        ++frames;
        target->SetEnabled(true);
        ++reached;
    }
    FrameRoutine FollowLater() {
        co_await NextFrame{};
        target->SetEnabled(true);
    }
    // Registering the field under this name is what lets the message say "Follower.target"; a Ref
    // outside any field is described by its type alone.
    static void Reflect(TypeBuilder<Follower>& t) { t.Field("target", &Follower::target); }
};

class MissingReferences : public test::EngineFixture {
protected:
    // The trace is static and outlives each test, so lines left by an earlier one would upset the
    // counts.
    MissingReferences() { Recorder::Trace().clear(); }
};

}  // namespace

TEST_F(MissingReferences, UnsetAuthoredFieldIsNamedAndTheFrameGoesOn) {
    Follower* follower = SceneObject::Create("hunter")->AddBehaviour<Follower>();
    SceneObject::Create("bystander")->AddBehaviour<Recorder>();
    engine.RunFrames(3);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Exception in Follower.OnFrame on 'hunter': Missing reference: "
                             "Follower.target (a Ref to Recorder) has no target"));
    EXPECT_EQ(follower->frames, 3);  // it is still called every frame
    EXPECT_EQ(follower->reached, 0);
    int bystanderUpdates = 0;
    // Each matching line adds 1, as the comparison converts to 0 or 1; other hooks in the trace
    // add nothing.
    for (const std::string& s : Recorder::Trace()) bystanderUpdates += s == "bystander.OnFrame";
    EXPECT_EQ(bystanderUpdates, 3);
}

TEST_F(MissingReferences, DestroyedTargetReadsAsMissingToo) {
    SceneObject* prey = SceneObject::Create("prey");
    Follower* follower = SceneObject::Create("hunter")->AddBehaviour<Follower>();
    follower->target = prey->AddBehaviour<Recorder>();
    engine.Tick();
    EXPECT_EQ(follower->reached, 1);
    Destroy(prey);  // lands at the end of the frame
    engine.Tick();
    EXPECT_EQ(follower->reached, 2);
    EXPECT_FALSE(log.Contains(LogLevel::Error, "Missing reference"));
    // The first frame after the one that destroyed the prey: frames still rises, but the
    // dereference raises and reached stays at 2.
    engine.Tick();
    EXPECT_EQ(follower->reached, 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Follower.target (a Ref to Recorder) has no target"));
}

TEST_F(MissingReferences, RoutineOfTheOwnerNamesTheFieldToo) {
    Follower* follower = SceneObject::Create("hunter")->AddBehaviour<Follower>();
    follower->target = SceneObject::Create("prey")->AddBehaviour<Recorder>();
    follower->StartRoutine(follower->FollowLater());
    // The routine is already suspended at its wait, so it reads the field only on resuming and
    // finds it empty.
    follower->target = nullptr;
    follower->chasing = false;  // only the routine follows the field
    engine.RunFrames(2);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Exception in routine of Follower on 'hunter': Missing reference: "
                             "Follower.target (a Ref to Recorder) has no target"));
}

TEST(MissingReferenceError, RefOutsideAnyFieldNamesItsType) {
    Ref<SceneObject> nothing;
    try {
        (void)nothing->Name();
        FAIL() << "following an empty Ref should raise";
    } catch (const MissingReference& e) {
        EXPECT_STREQ(e.what(), "Missing reference: a Ref to SceneObject has no target");
        // The exception carries the address of the Ref that was followed, not that of a target.
        EXPECT_EQ(e.Where(), &nothing);
    }
    EXPECT_THROW((void)*nothing, MissingReference);
    EXPECT_EQ(nothing.Get(), nullptr);  // asking does not raise
}
