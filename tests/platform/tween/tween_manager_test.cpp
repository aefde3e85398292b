/*
 * Drives a tween manager frame by frame and checks what its tweens write into scene objects,
 * materials and callbacks. A test starts tweens through the manager, shapes them with chained
 * calls on the returned handle, advances the engine's clock and then reads the target. The clock
 * moves in steps of 1/60 s, so expected values are worked out from whole frame counts. Handles,
 * kills, destroyed targets and callbacks that change the tween set are covered too, and the last
 * part plays a list of authored tweens through a behaviour.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/core/random.hpp"
#include "tween_test_support.hpp"

using namespace engine;

namespace {

// The base fixture is constructed before this member's initialiser runs, so the engine and the
// manager already exist when the object is created.
class Tweens : public test::TweenFixture {
protected:
    SceneObject* obj = SceneObject::Create("box");
};

TEST_F(Tweens, MoveFollowsItsEaseAndCompletesOnTheLastFrame) {
    int completed = 0;
    tweens.Move(*obj, {10, 0, 0}, 1.0f).OnComplete([&] { ++completed; });
    // Thirty frames put out-quad at 1 - 0.5^2 = 0.75 of the way. Another 29 make 59, one short of
    // the full second, so the single tick after them must both land exactly on the target and
    // complete.
    RunSeconds(0.5f);
    EXPECT_NEAR(obj->Position().x, 7.5f, 1e-3f);  // out-quad by default
    engine.RunFrames(29);
    EXPECT_EQ(completed, 0);
    engine.Tick();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(obj->Position(), (Vec3{10, 0, 0}));
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(Tweens, EaseByEnumAndByCurve) {
    SceneObject* other = SceneObject::Create("other");
    tweens.MoveLocal(*obj, {8, 0, 0}, 1.0f).SetEase(Ease::InCubic);
    // The curve's value is the fraction of the way to the target: 1 at half time puts the object
    // at x = 8, and 0 at the end brings it back to its start. The last frame must therefore apply
    // the curve's end value and not jump to the target.
    AnimationCurve curve{{{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}}};  // there and back
    tweens.MoveLocal(*other, {8, 0, 0}, 1.0f).SetEase(curve);
    RunSeconds(0.5f);
    EXPECT_NEAR(obj->LocalPosition().x, 1.0f, 1e-3f);
    EXPECT_NEAR(other->LocalPosition().x, 8.0f, 1e-3f);
    RunSeconds(0.5f);
    EXPECT_NEAR(other->LocalPosition().x, 0.0f, 1e-3f);
}

TEST_F(Tweens, DelayHoldsTheValueAndTakesTheStartWhenItEnds) {
    bool started = false;
    tweens.MoveLocal(*obj, {4, 0, 0}, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear).OnStart([&] {
        started = true;
    });
    // Fifteen frames are half of the delay. The next fifteen end it, with the object still at x =
    // 2. Half of the one-second linear move from 2 to 4 then gives 3.
    RunSeconds(0.25f);
    obj->SetLocalPosition({2, 0, 0});  // moved during the delay: the tween starts from here
    RunSeconds(0.25f);
    EXPECT_TRUE(started);
    EXPECT_NEAR(obj->LocalPosition().x, 2.0f, 1e-4f);
    RunSeconds(0.5f);
    EXPECT_NEAR(obj->LocalPosition().x, 3.0f, 1e-3f);
}

TEST_F(Tweens, YoyoLoopsComeBackAndRestartLoopsRepeat) {
    SceneObject* other = SceneObject::Create("other");
    int completed = 0;
    // One loop of 0.1 s is six frames: the scale peaks at frame 6, is half-way back at frame 9 and
    // is 1 again at frame 12. Completion comes once for the whole set, not once per loop.
    tweens.Scale(*obj, 1.25f, 0.1f).SetLoops(2, LoopType::Yoyo).SetEase(Ease::Linear).OnComplete([&] {
        ++completed;
    });
    tweens.MoveLocal(*other, {1, 0, 0}, 0.5f).SetLoops(3).SetEase(Ease::Linear);
    engine.RunFrames(6);
    EXPECT_NEAR(obj->LocalScale().x, 1.25f, 1e-4f);
    engine.RunFrames(3);
    EXPECT_NEAR(obj->LocalScale().x, 1.125f, 1e-3f);
    engine.RunFrames(3);
    EXPECT_EQ(obj->LocalScale(), Vec3::One());
    EXPECT_EQ(completed, 1);
    // 12 frames have run and 0.55 s adds 33, so 45 frames or 0.75 s in all: 0.25 s into the second
    // loop of 0.5 s.
    RunSeconds(0.55f);  // 1.5 s into the restart loops... 0.75 s: half-way through the second loop
    EXPECT_NEAR(other->LocalPosition().x, 0.5f, 0.02f);
    // 60 more frames pass the 1.5 s of three loops; a restart loop set stays at its end value and
    // does not snap back.
    RunSeconds(1.0f);
    EXPECT_EQ(other->LocalPosition(), (Vec3{1, 0, 0}));
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(Tweens, InfiniteLoopsRunUntilKilled) {
    // A count of -1 means no end: 5 s is fifty passes of 0.1 s and the tween is still active.
    Tween t = tweens.MoveLocal(*obj, {1, 0, 0}, 0.1f).SetLoops(-1, LoopType::Yoyo);
    RunSeconds(5.0f);
    EXPECT_TRUE(t.IsActive());
    t.Kill();
    EXPECT_FALSE(t.IsActive());
}

TEST_F(Tweens, SingleAxisTargetsLeaveTheOtherAxes) {
    obj->SetPosition({1, 2, 3});
    obj->SetLocalScale({2, 3, 4});
    // Targets differ from the starting values on one axis alone, so a tween that wrote a whole
    // vector with stale or zero components would show up in the exact comparisons below.
    tweens.MoveAxis(*obj, Axis::Y, 5.0f, 0.2f);
    tweens.ScaleAxis(*obj, Axis::X, 6.0f, 0.2f);
    RunSeconds(0.2f);
    EXPECT_EQ(obj->Position(), (Vec3{1, 5, 3}));
    EXPECT_EQ(obj->LocalScale(), (Vec3{6, 3, 4}));
}

TEST_F(Tweens, RotateSlerpsToTheTarget) {
    tweens.Rotate(*obj, Quat::Euler(0, 90, 0), 1.0f).SetEase(Ease::Linear);
    RunSeconds(0.5f);
    EXPECT_NEAR(obj->EulerAngles().y, 45.0f, 0.05f);
    RunSeconds(0.5f);
    // Compared by angle and not by component, because a quaternion and its negation are the same
    // rotation.
    EXPECT_NEAR(Quat::Angle(obj->Rotation(), Quat::Euler(0, 90, 0)), 0.0f, 0.05f);
}

TEST_F(Tweens, FromJumpsToTheGivenValueAndEndsAtTheCurrentOne) {
    obj->SetLocalScale({2, 2, 2});
    bool started = false;
    // From() swaps the roles: 20 becomes the start and the present scale of 2 becomes the end. The
    // start is written at once, so the object already shows 20 throughout the delay and not just
    // when OnStart fires.
    tweens.Scale(*obj, 20.0f, 0.3f).SetDelay(0.5f).SetEase(Ease::InCubic).From().OnStart([&] {
        started = true;
    });
    EXPECT_EQ(obj->LocalScale(), (Vec3{20, 20, 20}));
    RunSeconds(0.5f);
    EXPECT_TRUE(started);
    EXPECT_EQ(obj->LocalScale(), (Vec3{20, 20, 20}));
    RunSeconds(0.3f);
    EXPECT_EQ(obj->LocalScale(), (Vec3{2, 2, 2}));

    // With an explicit start the given target stays the end: linear from -5 to 5 is at 0 half-way.
    tweens.MoveLocal(*obj, {5, 0, 0}, 1.0f).From(Vec3{-5, 0, 0}).SetEase(Ease::Linear);
    EXPECT_EQ(obj->LocalPosition(), (Vec3{-5, 0, 0}));
    RunSeconds(0.5f);
    EXPECT_NEAR(obj->LocalPosition().x, 0.0f, 1e-3f);
}

TEST_F(Tweens, RelativeEndIsAnOffsetFromTheStart) {
    obj->SetLocalPosition({1, 1, 1});
    // The end is start plus offset, (1,1,1) + (0,2,0) = (1,3,1); as an absolute target, x and z
    // would fall to 0.
    tweens.MoveLocal(*obj, {0, 2, 0}, 0.1f).SetRelative();
    RunSeconds(0.1f);
    EXPECT_EQ(obj->LocalPosition(), (Vec3{1, 3, 1}));
}

TEST_F(Tweens, PunchSwingsAndReturnsToTheStart) {
    obj->SetLocalScale({1, 1, 1});
    tweens.PunchScale(*obj, {0.5f, 0.5f, 0.5f}, 0.4f, 10, 1.0f);
    float highest = 1.0f, lowest = 1.0f;
    // 0.4 s is 24 frames. The loop samples 23 of them and leaves the last for the exact check that
    // the start value is restored, not merely approached.
    for (int f = 0; f < 23; ++f) {
        engine.Tick();
        highest = std::max(highest, obj->LocalScale().x);
        lowest = std::min(lowest, obj->LocalScale().x);
    }
    EXPECT_GT(highest, 1.3f);
    // The start of 1 plus the punch of 0.5 is the ceiling for the swing.
    EXPECT_LE(highest, 1.5f);
    EXPECT_LT(lowest, 0.95f);  // elasticity 1 swings past the start
    engine.Tick();
    EXPECT_EQ(obj->LocalScale(), Vec3::One());
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(Tweens, PunchWithoutElasticityNeverPassesTheStart) {
    tweens.PunchPosition(*obj, {0, 1, 0}, 0.5f, 10, 0.0f);
    for (int f = 0; f < 30; ++f) {
        engine.Tick();
        EXPECT_GE(obj->LocalPosition().y, 0.0f);
    }
    EXPECT_EQ(obj->LocalPosition(), Vec3::Zero());
}

TEST_F(Tweens, ShakeStaysWithinStrengthFadesAndReturns) {
    // The shake draws from the global random source, so a fixed seed keeps the thresholds below
    // repeatable.
    Random::Seed(7);
    const Quat start = Quat::Euler(0, 30, 0);
    obj->SetLocalRotation(start);
    tweens.ShakeRotation(*obj, 0.4f, {90, 90, 90}, 10, 90.0f, true);
    float first = 0.0f, last = 0.0f, moved = 0.0f;
    for (int f = 0; f < 23; ++f) {
        engine.Tick();
        float angle = Quat::Angle(obj->LocalRotation(), start);
        moved = std::max(moved, angle);
        // Maxima over a window of early frames and a window of late ones are compared, since a
        // single frame may happen to lie close to the start even at full strength.
        if (f < 8) first = std::max(first, angle);
        if (f > 16) last = std::max(last, angle);
    }
    EXPECT_GT(moved, 20.0f);
    EXPECT_LT(last, first);  // fading out
    engine.Tick();
    EXPECT_LT(Quat::Angle(obj->LocalRotation(), start), 1e-3f);

    Random::Seed(3);
    Vec3 startScale = obj->LocalScale();
    // Without fading the full strength may occur up to the end, so the limit of 0.2 is checked per
    // axis on 11 of the 12 frames; the twelfth must restore the start exactly.
    tweens.ShakeScale(*obj, 0.2f, {0.2f, 0.2f, 0.2f}, 10, 5.0f, false);
    for (int f = 0; f < 11; ++f) {
        engine.Tick();
        Vec3 d = obj->LocalScale() - startScale;
        EXPECT_LE(std::fabs(d.x), 0.2f + 1e-4f);
        EXPECT_LE(std::fabs(d.y), 0.2f + 1e-4f);
    }
    engine.Tick();
    EXPECT_EQ(obj->LocalScale(), startScale);
}

TEST_F(Tweens, ShakeIsTheSameForTheSameSeed) {
    // Each run seeds the source, resets the position and kills its unfinished shake after reading
    // the result. Without the kill, the 0.5 s shake would go on writing to the same object during
    // the next run. It also makes the order in which the two arguments of a comparison are
    // evaluated irrelevant.
    auto run = [&](uint64_t seed) {
        Random::Seed(seed);
        obj->SetLocalPosition({});
        tweens.ShakePosition(*obj, 0.5f, {1, 1, 1});
        RunSeconds(0.2f);
        Vec3 p = obj->LocalPosition();
        tweens.Kill(obj);
        return p;
    };
    EXPECT_EQ(run(11), run(11));
    EXPECT_NE(run(11), run(12));
}

TEST_F(Tweens, JumpArcsToItsHeightAndLandsOnTheEnd) {
    SceneObject* twice = SceneObject::Create("twice");
    // The height is added to the straight line between the ends. At half time the single hop is at
    // its peak; with two hops that is a landing, and the second peak comes at 0.75 s.
    tweens.Jump(*obj, {4, 1, 0}, 2.0f, 1, 1.0f).SetEase(Ease::Linear);
    tweens.Jump(*twice, {4, 0, 0}, 2.0f, 2, 1.0f).SetEase(Ease::Linear);
    RunSeconds(0.5f);
    EXPECT_NEAR(obj->Position().x, 2.0f, 1e-3f);
    EXPECT_NEAR(obj->Position().y, 0.5f + 2.0f, 1e-3f);  // half-way up the line, plus the arc's height
    EXPECT_NEAR(twice->Position().y, 0.0f, 1e-3f);       // landing between its two hops
    RunSeconds(0.25f);
    EXPECT_NEAR(twice->Position().y, 2.0f, 1e-3f);
    RunSeconds(0.25f);
    EXPECT_EQ(obj->Position(), (Vec3{4, 1, 0}));
}

TEST_F(Tweens, KillLeavesTheValueWhereItStoodOrCompletes) {
    int completed = 0;
    Tween t = tweens.MoveLocal(*obj, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    RunSeconds(0.5f);
    // A plain kill freezes the object at x = 5 and skips OnComplete, so the count is still 0 when
    // the second half of the test starts.
    t.Kill();
    RunSeconds(1.0f);
    EXPECT_NEAR(obj->LocalPosition().x, 5.0f, 1e-3f);
    EXPECT_EQ(completed, 0);

    tweens.MoveLocal(*obj, {10, 0, 0}, 1.0f).OnComplete([&] { ++completed; });
    tweens.Scale(*obj, 3.0f, 1.0f).SetLoops(2, LoopType::Yoyo);
    test::FakeMaterial material;
    // This tween writes to the material, but SetTarget files it under the object, which is why the
    // kill below finds three tweens and not two.
    tweens.TweenFloat(material, "_Glow", 1.0f, 1.0f).SetTarget(obj);
    RunSeconds(0.25f);
    // Passing true finishes each tween first: the move jumps from part-way to 10 and fires the one
    // OnComplete that was attached.
    EXPECT_EQ(tweens.Kill(obj, true), 3);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(obj->LocalPosition(), (Vec3{10, 0, 0}));
    EXPECT_EQ(obj->LocalScale(), Vec3::One());  // a yoyo pair ends where it began
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(Tweens, DestroyedTargetEndsSilently) {
    SceneObject* linked = SceneObject::Create("owner");
    int calls = 0;
    tweens.MoveLocal(*obj, {10, 0, 0}, 1.0f).OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; });
    test::FakeMaterial plain;
    tweens.TweenFloat(plain, "_Glow", 1.0f, 1.0f).SetLink(*linked).OnComplete([&] { ++calls; });
    // One tick gives one OnUpdate call and completes nothing, so 1 is the baseline. After the
    // target and the linked owner are destroyed, neither updates nor completions may add to it,
    // though the manager must still drop both tweens.
    engine.Tick();
    EXPECT_EQ(calls, 1);
    DestroyNow(obj);
    Destroy(linked);
    engine.RunFrames(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(Tweens, UnscaledTweensRunWhileTimeStands) {
    SceneObject* other = SceneObject::Create("other");
    // At scale 0 the first tween gains no time while the unscaled one finishes. At scale 0.5, half
    // a second of frames then gives the first tween 0.25 s of its 0.5 s, where out-quad is at
    // 0.75.
    Time::SetTimeScale(0.0f);
    tweens.MoveLocal(*obj, {1, 0, 0}, 0.5f);
    tweens.MoveLocal(*other, {1, 0, 0}, 0.5f).SetUnscaled();
    RunSeconds(0.5f);
    EXPECT_EQ(obj->LocalPosition(), Vec3::Zero());
    EXPECT_EQ(other->LocalPosition(), (Vec3{1, 0, 0}));
    Time::SetTimeScale(0.5f);
    RunSeconds(0.5f);
    EXPECT_NEAR(obj->LocalPosition().x, 0.75f, 1e-3f);  // half of its time: out-quad at 0.5
}

TEST_F(Tweens, MaterialColourFadeAndFloatByName) {
    auto material = std::make_shared<test::FakeMaterial>();
    material->colors["_Color2"] = Color(1, 1, 1, 0.75f);
    material->colors["_Tint"] = Color(1, 0, 0, 1);
    tweens.TweenColor(material, "_Color2", Color(1, 1, 1, 0), 0.3f).SetEase(Ease::OutCubic);
    tweens.Fade(material, "_Tint", 0.0f, 0.2f);
    // The material has no value under this name and reports 0, so the tween runs from 0 to 2 and
    // reads 1 after half of its 0.1 s.
    tweens.TweenFloat(material, "_Glow", 2.0f, 0.1f).SetEase(Ease::Linear);
    RunSeconds(0.05f);
    EXPECT_NEAR(material->floats["_Glow"], 1.0f, 1e-4f);
    RunSeconds(0.25f);
    EXPECT_EQ(material->colors["_Color2"], Color(1, 1, 1, 0));
    EXPECT_EQ(material->colors["_Tint"], Color(1, 0, 0, 0));  // alpha only

    tweens.TweenColor(material, "_Color2", Color(0, 0, 0, 1), 1.0f);
    // The tween must not keep its material alive: if it held a share, this one-second tween would
    // still be active after the tick.
    material.reset();  // the last owner let go
    engine.Tick();
    EXPECT_EQ(tweens.ActiveCount(), 0);
    EXPECT_THROW(tweens.Fade(std::shared_ptr<TweenTarget>{}, "_Color", 0.0f, 1.0f), std::invalid_argument);
}

TEST_F(Tweens, FreeFloatAndDelayedCall) {
    float seen = -1.0f;
    std::vector<float> calledAt;
    tweens.Value(2.0f, 4.0f, 0.4f, [&](float v) { seen = v; }).SetEase(Ease::Linear);
    tweens.DelayedCall(0.25f, [&] { calledAt.push_back(Time::GameTime()); });
    RunSeconds(0.2f);
    EXPECT_NEAR(seen, 3.0f, 1e-4f);
    EXPECT_TRUE(calledAt.empty());
    RunSeconds(0.1f);
    // An assertion that stops the test, because the next line indexes the vector.
    ASSERT_EQ(calledAt.size(), 1u);
    // The call lands on a frame boundary; the tolerance is a little over one frame of 0.0167 s.
    EXPECT_NEAR(calledAt[0], 0.25f + 1.0f / 60.0f, 0.02f);
    RunSeconds(0.2f);
    EXPECT_EQ(seen, 4.0f);
}

TEST_F(Tweens, CallbacksMayStartAndKillTweens) {
    SceneObject* other = SceneObject::Create("other");
    Tween follower;
    // Declared before the tween is started because the lambda captures the handle by reference and
    // uses it on later frames, once the assignment is done.
    Tween self;
    self = tweens.MoveLocal(*obj, {1, 0, 0}, 0.1f).OnUpdate([&] {
        if (obj->LocalPosition().x > 0.5f) self.Kill();  // killing itself from its own callback
    });
    tweens.DelayedCall(0.05f, [&] {
        follower = tweens.MoveLocal(*other, {1, 0, 0}, 0.5f).SetEase(Ease::Linear);
    });
    // Three frames. The first tween moves by out-quad over six, so it reaches 0.31 and then 0.56,
    // where it kills itself. The delayed call fires on the third frame and creates the follower,
    // whose first step, 1/60 s of 0.5 s, is 1/30 on the next tick.
    RunSeconds(0.05f);
    EXPECT_TRUE(follower.IsActive());
    EXPECT_EQ(other->LocalPosition(), Vec3::Zero());  // started inside the pass: waits for the next
    engine.Tick();
    EXPECT_NEAR(other->LocalPosition().x, 1.0f / 30.0f, 1e-4f);
    RunSeconds(0.1f);
    EXPECT_FALSE(self.IsActive());
    EXPECT_GT(obj->LocalPosition().x, 0.5f);
    EXPECT_LT(obj->LocalPosition().x, 1.0f);
}

TEST_F(Tweens, ThrowingCallbackIsLoggedAndTheFrameGoesOn) {
    // Started before the move, so an exception that escaped the callback would cut short the
    // frame's work and be noticed.
    tweens.DelayedCall(0.0f, [] { throw std::runtime_error("boom"); });
    tweens.MoveLocal(*obj, {1, 0, 0}, 0.1f);
    RunSeconds(0.1f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
    EXPECT_EQ(obj->LocalPosition(), (Vec3{1, 0, 0}));
}

TEST_F(Tweens, StaleHandlesDoNothing) {
    Tween t = tweens.MoveLocal(*obj, {1, 0, 0}, 0.1f);
    RunSeconds(0.1f);
    Tween reused = tweens.MoveLocal(*obj, {5, 0, 0}, 1.0f);  // takes the finished tween's record
    // If the old handle still matched the reused record, this chain would end the new tween. A
    // default-made handle is equally inert.
    t.SetDelay(3.0f).SetLoops(-1).Kill(true);
    EXPECT_TRUE(reused.IsActive());
    EXPECT_FALSE(Tween{}.IsActive());
    Tween{}.SetEase(Ease::InBack).Kill();
}

// A plain test without the fixture, since the fixture already owns a manager and the first lookup
// needs there to be none.
TEST(TweenManagerLookup, GetWithoutAManagerIsAClearError) {
    engine::LogCapture log;
    engine::Engine e;
    EXPECT_THROW(TweenManager::Get(), std::logic_error);
    TweenManager m(e);
    EXPECT_EQ(&TweenManager::Get(), &m);
}

}  // namespace

#include "platform/tween/tween_animation.hpp"

namespace {

TEST_F(Tweens, AuthoredAnimationPlaysItsListAndRestartsOnPlay) {
    auto* anim = obj->AddBehaviour<TweenAnimation>();
    SceneObject* child = obj->CreateChild("icon");
    // No target is given here, so the entry acts on the object that carries the behaviour; the
    // next entry names the child instead.
    anim->Tweens.push_back(
        {.Kind = AuthoredTweenKind::Scale, .Value = {2, 2, 2}, .Duration = 0.5f, .EaseType = Ease::Linear});
    anim->Tweens.push_back({.Kind = AuthoredTweenKind::MoveLocal,
                            .Target = child,
                            .Value = {0, 1, 0},
                            .Duration = 0.5f,
                            .Delay = 0.25f,
                            .Relative = true});
    anim->Play();
    RunSeconds(0.25f);
    EXPECT_NEAR(obj->LocalScale().x, 1.5f, 1e-3f);
    EXPECT_EQ(child->LocalPosition(), Vec3::Zero());
    // The scale now runs from 1.5 to 2 over a new 0.5 s, and the child's delay begins again. The
    // child needs 0.25 + 0.5 = 0.75 s, so the animation is still playing after 0.5 s and has ended
    // after 0.75 s. The child had not moved before the restart, so its relative step lands at 1.
    anim->Play();  // starts over: the scale runs from where it stands
    RunSeconds(0.5f);
    EXPECT_TRUE(anim->IsPlaying());
    RunSeconds(0.25f);
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_EQ(obj->LocalScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(child->LocalPosition(), (Vec3{0, 1, 0}));
}

}  // namespace
