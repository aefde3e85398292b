/*
 * Checks when routines resume and what ends them. Host's coroutines append a line to its events
 * around each wait, and the tests start them, run frames of 1/60 s and compare the lines. Frame
 * numbers in those lines show the exact frame of a resume, with 0 meaning the step ran before the
 * first tick. Tests about ending a routine also look at the engine's count of live ones.
 */
#include <gtest/gtest.h>

#include "support/engine_fixture.hpp"

using namespace engine;

namespace {

// Hosts routines and records what they saw.
class Host : public Behaviour {
    ARENA_BEHAVIOUR(Host, Behaviour)
public:
    std::vector<std::string> events;

    // A member coroutine keeps only the this pointer, so the Host it was called on must outlive it
    // even when another object runs the routine. The argument is copied into the coroutine.
    FrameRoutine WaitGameSeconds(float s) {
        events.push_back("begin");
        co_await WaitSeconds{s};
        events.push_back("after " + std::to_string(Time::FrameCount()));
    }
    FrameRoutine WaitRealtime(float s) {
        co_await WaitRealSeconds{s};
        events.push_back("real " + std::to_string(Time::FrameCount()));
    }
    // Writes n frame lines, each before its wait, so "done" comes one resume after the last of
    // them.
    FrameRoutine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            events.push_back("frame " + std::to_string(Time::FrameCount()));
            co_await NextFrame{};
        }
        events.push_back("done");
    }
    FrameRoutine EndOfFrameTwice() {
        co_await WaitFrameEnd{};
        events.push_back("eof " + std::to_string(Time::FrameCount()));
        co_await WaitFrameEnd{};
        events.push_back("eof " + std::to_string(Time::FrameCount()));
    }
    FrameRoutine Child() {
        events.push_back("child start");
        co_await NextFrame{};
        events.push_back("child end");
    }
    FrameRoutine Parent() {
        co_await Child();
        events.push_back("parent resumed");
    }
    FrameRoutine Throws() {
        co_await NextFrame{};
        throw std::runtime_error("bad step");
    }
    FrameRoutine Fixed() {
        co_await WaitPhysicsStep{};
        events.push_back("fixed");
    }
};

class Routines : public test::EngineFixture {
protected:
    // The base fixture is constructed before this initialiser runs, so the engine is there when
    // the object is created.
    Host* host = SceneObject::Create("host")->AddBehaviour<Host>();
};

}  // namespace

TEST_F(Routines, FirstStepRunsInsideStart) {
    host->StartRoutine(host->WaitGameSeconds(1));
    EXPECT_EQ(host->events, (std::vector<std::string>{"begin"}));
}

TEST_F(Routines, GameTimeWaitFollowsTimeScale) {
    host->StartRoutine(host->WaitGameSeconds(0.5f));  // 30 frames at scale 1
    engine.RunFrames(15);                             // 0.25 s
    Time::SetTimeScale(0.5f);                         // the rest takes twice as long: 30 frames
    // One frame short of the end: 0.25 s of game time is left, each frame now gives 1/120 s, and
    // so 30 frames are needed, ending at frame 45.
    engine.RunFrames(29);
    EXPECT_EQ(host->events.size(), 1u);
    engine.Tick();
    ASSERT_EQ(host->events.size(), 2u);
    EXPECT_EQ(host->events[1], "after 45");
}

TEST_F(Routines, TimeScaleZeroFreezesGameTimeButNotRealTime) {
    Time::SetTimeScale(0.0f);
    host->StartRoutine(host->WaitGameSeconds(0.1f));
    host->StartRoutine(host->WaitRealtime(0.1f));
    engine.RunFrames(120);
    // The real-time wait of 0.1 s takes 6 frames. The game-time wait gains nothing at scale 0, so
    // its "after" line is missing even after 120 frames.
    EXPECT_EQ(host->events, (std::vector<std::string>{"begin", "real 6"}));
}

TEST_F(Routines, ZeroWaitResumesNextFrameNotThisOne) {
    host->StartRoutine(host->Frames(2));
    engine.RunFrames(3);
    // Frame 0 is recorded inside StartRoutine, frame 1 by the first tick and "done" by the second;
    // the third finds nothing left to run.
    EXPECT_EQ(host->events, (std::vector<std::string>{"frame 0", "frame 1", "done"}));
}

TEST_F(Routines, EndOfFrameWaitBegunAtEndOfFrameWaitsForNextFrame) {
    host->StartRoutine(host->EndOfFrameTwice());
    engine.RunFrames(3);
    // Resuming the second wait within the same end of frame would give "eof 1" twice.
    EXPECT_EQ(host->events, (std::vector<std::string>{"eof 1", "eof 2"}));
}

TEST_F(Routines, ParentResumesRightAfterChildEnds) {
    host->StartRoutine(host->Parent());
    EXPECT_EQ(host->events, (std::vector<std::string>{"child start"}));
    engine.Tick();
    // One tick ends the child and resumes the parent; the parent does not lose a frame to the
    // handover.
    EXPECT_EQ(host->events, (std::vector<std::string>{"child start", "child end", "parent resumed"}));
}

TEST_F(Routines, DeactivationAbandonsButDisablingDoesNot) {
    host->StartRoutine(host->Frames(5));
    host->SetEnabled(false);
    engine.Tick();
    EXPECT_EQ(host->events.size(), 2u);  // still running while disabled
    // Deactivating drops the routine for good, and activating the object again does not bring it
    // back.
    host->Obj().SetActive(false);
    host->Obj().SetActive(true);
    engine.RunFrames(5);
    EXPECT_EQ(host->events.size(), 2u);
    EXPECT_EQ(engine.Routines().LiveCount(), 0u);
}

TEST_F(Routines, StopAllAndDestroyAbandonEvenRoutinesFromOtherObjects) {
    Host* other = SceneObject::Create("other")->AddBehaviour<Host>();
    // The routine's code belongs to `other`, but `host` hosts it: its life is the host's.
    host->StartRoutine(other->Frames(5));
    RoutineHandle h = host->StartRoutine(other->Frames(5));
    host->StopRoutine(h);
    EXPECT_EQ(engine.Routines().LiveCount(), 1u);
    // Destruction waits for the end of the frame, so the remaining routine still takes one step in
    // the first of these frames.
    Destroy(&host->Obj());
    engine.RunFrames(3);
    EXPECT_EQ(engine.Routines().LiveCount(), 0u);
    EXPECT_EQ(other->events.size(), 3u);  // two first steps plus the one frame before the destroy
}

TEST_F(Routines, ThrowingRoutineEndsAndIsLogged) {
    // The first step only reaches the wait, so the exception is raised inside a tick, where the
    // engine logs it and drops the routine.
    host->StartRoutine(host->Throws());
    engine.RunFrames(2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "bad step"));
    EXPECT_EQ(engine.Routines().LiveCount(), 0u);
}

TEST_F(Routines, CannotStartOnInactiveObject) {
    host->Obj().SetActive(false);
    RoutineHandle h = host->StartRoutine(host->Frames(1));
    EXPECT_TRUE(h.IsEmpty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "inactive"));
}

TEST_F(Routines, FixedWaitResumesAfterNextPhysicsStep) {
    host->StartRoutine(host->Fixed());
    // A physics step is 1/50 s: one frame gathers 0.0167 s, too little, and two gather 0.033 s,
    // enough for one step.
    engine.Tick();  // 1/60: no step yet
    EXPECT_TRUE(host->events.empty());
    engine.Tick();
    EXPECT_EQ(host->events, (std::vector<std::string>{"fixed"}));
}
