/*
 * Drives a navigation crowd in fixed steps over small test arenas and checks how its agents move.
 * A destination is merely requested when it is set; the path appears and the agent moves during
 * Update, so the tests alternate between giving orders and stepping. The fixture builds a new mesh
 * and crowd for each of its tests and offers helpers that step until a condition holds. Covered
 * are arrival, braking, teleporting, disabling, leaving and rejoining, facing, avoidance, partial
 * paths and refused input. Times are simulated seconds, so the speed of the machine does not
 * matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "platform/navigation/nav_crowd.hpp"
#include "tests/platform/navigation/nav_test_arena.hpp"

using namespace engine;
using navtest::WallArena;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Distance on the ground plane. Height is left out, so a mesh surface slightly above or below the
// requested point does not count as an error.
float Flat(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

class NavCrowdTest : public ::testing::Test {
protected:
    void SetUp() override {
        mesh = WallArena::Build();
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can use mesh and
        // crowd without checking them again.
        ASSERT_TRUE(mesh);
        auto created = NavCrowd::Create(mesh);
        ASSERT_TRUE(created.ok()) << created.error;
        crowd = std::move(created.value);
    }

    // A refused agent is reported as a failure, but the handle is returned regardless and the test
    // goes on.
    NavAgentHandle Add(Vec3 at, NavAgentParams params = {}) {
        auto added = crowd->AddAgent(at, params);
        EXPECT_TRUE(added.ok()) << added.error;
        return added.value;
    }

    // Steps the crowd until `done` holds or `seconds` pass, calling `each` after every step; returns the
    // time it took, or infinity.
    float RunUntil(float seconds, const std::function<bool()>& done, const std::function<void()>& each = {}) {
        // The condition is checked after a step and after the callback, so one that already holds
        // still costs one step. Results are therefore rounded up to whole steps of 1/60 s.
        for (float t = 0.0f; t < seconds; t += kDt) {
            crowd->Update(kDt);
            if (each) each();
            if (done()) return t + kDt;
        }
        // Infinity fails any "less than" check, so callers can compare the result directly without
        // a separate timeout flag.
        return std::numeric_limits<float>::infinity();
    }
    void Run(float seconds, const std::function<void()>& each = {}) {
        // The condition never holds, so the whole time passes and the infinite result is dropped.
        RunUntil(
            seconds, [] { return false; }, each);
    }

    std::shared_ptr<const NavMesh> mesh;
    std::unique_ptr<NavCrowd> crowd;
};

}  // namespace

TEST_F(NavCrowdTest, AgentWalksRoundTheWallAndArrivesWithinStoppingDistance) {
    NavAgentParams params;
    params.stoppingDistance = 0.5f;
    NavAgentHandle a = Add({0, 0, -5}, params);
    // Up to the next Update the request is just pending: there is no path, and the remaining
    // distance is infinite rather than 0, which could be mistaken for having arrived.
    ASSERT_TRUE(crowd->SetDestination(a, {0, 0, 5}));
    EXPECT_TRUE(crowd->PathPending(a));
    EXPECT_FALSE(crowd->HasPath(a));
    EXPECT_TRUE(std::isinf(crowd->RemainingDistance(a)));

    crowd->Update(kDt);
    EXPECT_FALSE(crowd->PathPending(a));
    EXPECT_TRUE(crowd->HasPath(a));
    const float firstRemaining = crowd->RemainingDistance(a);
    // The straight line is 10 units long but blocked. Going by way of the wall's end takes two
    // slanted legs, each at least the hypotenuse of the half length and 5.
    EXPECT_GT(firstRemaining, 2.0f * std::hypot(WallArena::kWallHalfLength, 5.0f));

    float topSpeed = 0.0f;
    const float took = RunUntil(
        20.0f, [&] { return crowd->HasArrived(a); },
        [&] {
            Vec3 p = crowd->Position(a);
            EXPECT_FALSE(navtest::InsideFootprint(WallArena::Wall(), p, params.radius * 0.5f))
                << "walked into the wall at " << p.x << ", " << p.z;
            EXPECT_TRUE(mesh->IsOnMesh(p));
            topSpeed = std::fmax(topSpeed, crowd->Velocity(a).Length());
        });
    ASSERT_TRUE(std::isfinite(took)) << "never arrived; stuck at " << crowd->Position(a).x << ", "
                                     << crowd->Position(a).z;
    // At 3.5 units/s the detour of about 17 units takes some five seconds.
    EXPECT_GT(took, firstRemaining / params.speed);
    // The three extra seconds leave room for speeding up, braking and steering round the corner.
    EXPECT_LT(took, firstRemaining / params.speed + 3.0f);
    EXPECT_LE(topSpeed, params.speed + 1e-3f);
    EXPECT_GT(topSpeed, params.speed * 0.9f);

    Run(1.0f);  // it brakes and stands
    EXPECT_LT(crowd->Velocity(a).Length(), 0.05f);
    EXPECT_LE(Flat(crowd->Position(a), {0, 0, 5}), params.stoppingDistance + 0.1f);
    // Arriving does not discard the path.
    EXPECT_TRUE(crowd->HasPath(a));
}

TEST_F(NavCrowdTest, StoppingDistanceIsWhereTheAgentComesToRest) {
    for (float stop : {0.0f, 1.0f, 3.0f}) {
        NavAgentParams params;
        params.stoppingDistance = stop;
        NavAgentHandle a = Add({-8, 0, -5}, params);
        crowd->SetDestination(a, {8, 0, -5});
        // The way is 16 units, about 4.6 s at 3.5 units/s, which leaves more than three seconds to
        // come to rest.
        Run(8.0f);
        // For a stopping distance of 3 the agent must rest between 2.75 and 3.1 units from the
        // goal. For 0 the lower bound is negative and the upper one alone matters.
        const float d = Flat(crowd->Position(a), {8, 0, -5});
        EXPECT_LE(d, stop + 0.1f) << "stoppingDistance " << stop;
        // Braking starts in time, so it does not coast far past the stopping point either.
        EXPECT_GE(d, stop - 0.25f) << "stoppingDistance " << stop;
        EXPECT_TRUE(crowd->HasArrived(a)) << "stoppingDistance " << stop;
        EXPECT_LT(crowd->Velocity(a).Length(), 0.05f) << "stoppingDistance " << stop;
        // Taken out so that it does not stand in the way of the next agent, which walks the same
        // line.
        crowd->RemoveAgent(a);
    }
}

TEST_F(NavCrowdTest, SpeedAndAccelerationChangeAtRunTime) {
    NavAgentParams params;
    params.speed = 2.0f;
    params.acceleration = 4.0f;
    NavAgentHandle a = Add({-9, 0, -5}, params);
    crowd->SetDestination(a, {9, 0, -5});
    // Reaching 2 units/s at 4 units/s² takes half a second.
    const float reach = RunUntil(2.0f, [&] { return crowd->Velocity(a).Length() > 1.95f; });
    // The threshold of 1.95 is reached after 1.95 / 4, or about 0.49 s; the tolerance covers the
    // step size and the start of the path.
    EXPECT_NEAR(reach, 0.5f, 0.1f);
    Run(0.5f);
    EXPECT_NEAR(crowd->Velocity(a).Length(), 2.0f, 0.05f);

    ASSERT_TRUE(crowd->SetSpeed(a, 5.0f));
    ASSERT_TRUE(crowd->SetAcceleration(a, 20.0f));
    const float boost = RunUntil(1.0f, [&] { return crowd->Velocity(a).Length() > 4.95f; });
    // From 2 to 5 units/s at 20 units/s² takes 3 / 20 = 0.15 s, so both new values have to act on
    // an agent already walking.
    EXPECT_NEAR(boost, 0.15f, 0.05f);
    EXPECT_LE(crowd->Velocity(a).Length(), 5.0f + 1e-3f);
    EXPECT_FLOAT_EQ(crowd->Params(a).speed, 5.0f);

    // Refused values return false and leave the earlier setting in force, as the speed of 5 below
    // shows.
    EXPECT_FALSE(crowd->SetSpeed(a, -1.0f));
    EXPECT_FALSE(crowd->SetAcceleration(a, std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FLOAT_EQ(crowd->Params(a).speed, 5.0f);
}

TEST_F(NavCrowdTest, WarpTeleportsAndSnapsOutOfWalls) {
    NavAgentHandle a = Add({-5, 0, -5});
    crowd->SetDestination(a, {5, 0, -5});
    Run(0.5f);
    // The agent has to be moving here, or the zero velocity after the teleport would prove
    // nothing.
    ASSERT_GT(crowd->Velocity(a).Length(), 1.0f);

    // Knock-back style: a plain teleport keeps the destination and stops the agent's momentum.
    ASSERT_TRUE(crowd->PlaceAt(a, {-5, 0, -8}));
    EXPECT_LT(Flat(crowd->Position(a), {-5, 0, -8}), 0.01f);
    EXPECT_EQ(crowd->Velocity(a), Vec3::Zero());
    EXPECT_TRUE(crowd->HasDestination(a));
    // From (-5, -8) to (5, -5) is about 10.4 units, or three seconds at 3.5 units/s, so six
    // seconds are enough if the walk resumes by itself.
    EXPECT_TRUE(RunUntil(6.0f, [&] { return crowd->HasArrived(a); }) < 6.0f);

    // Into the wall: lands on the mesh beside it.
    ASSERT_TRUE(crowd->PlaceAt(a, {3, 0, 0.05f}));
    Vec3 p = crowd->Position(a);
    EXPECT_TRUE(mesh->IsOnMesh(p));
    EXPECT_FALSE(navtest::InsideFootprint(WallArena::Wall(), p, 0.5f));
    // x must stay near 3: the agent is pushed out through the side of the wall, not moved along to
    // its end.
    EXPECT_NEAR(p.x, 3.0f, 0.05f);
    EXPECT_LT(std::fabs(p.z), 1.1f);

    // Far from any mesh: refused, and the agent stays put.
    EXPECT_FALSE(crowd->PlaceAt(a, {0, 0, 100}));
    EXPECT_EQ(crowd->Position(a), p);
}

TEST_F(NavCrowdTest, DisabledAgentStandsWhereItIsAndReenablingCarriesOn) {
    NavAgentHandle a = Add({-8, 0, -5});
    crowd->SetDestination(a, {8, 0, -5});
    Run(1.0f);
    ASSERT_TRUE(crowd->SetEnabled(a, false));
    EXPECT_FALSE(crowd->IsEnabled(a));
    const Vec3 held = crowd->Position(a);
    // Past -6 means it had really set out from -8 and is disabled in the middle of its way.
    EXPECT_GT(held.x, -6.0f);
    EXPECT_EQ(crowd->Velocity(a), Vec3::Zero());

    // Another agent walking through its spot does not push it.
    NavAgentHandle other = Add({0, 0, -8});
    crowd->SetDestination(other, {held.x, 0, -2});
    Run(3.0f);
    // Exact equality, since a disabled agent must not drift even by a rounding error.
    EXPECT_EQ(crowd->Position(a), held);
    EXPECT_EQ(crowd->Velocity(a), Vec3::Zero());
    EXPECT_TRUE(crowd->HasDestination(a));
    // Removed before the timed part, so that avoiding it cannot slow the first agent down.
    crowd->RemoveAgent(other);

    ASSERT_TRUE(crowd->SetEnabled(a, true));
    const float took = RunUntil(10.0f, [&] { return crowd->HasArrived(a); });
    // The rest of the way at 3.5 units/s plus two seconds for starting and stopping. From x = -5
    // that would be 13 / 3.5 + 2, or about 5.7 s.
    EXPECT_LT(took, (8.0f - held.x) / 3.5f + 2.0f);
    EXPECT_LT(Flat(crowd->Position(a), {8, 0, -5}), 0.1f);
}

TEST_F(NavCrowdTest, StoppedAgentBrakesKeepsItsPathAndResumes) {
    NavAgentHandle a = Add({-8, 0, -5});
    crowd->SetDestination(a, {8, 0, -5});
    Run(1.5f);
    // Unlike disabling, which zeroes the velocity at once, stopping lets the agent brake over
    // several steps.
    ASSERT_TRUE(crowd->SetStopped(a, true));
    // Braking from 3.5 units/s at 8 units/s² takes under half a second.
    Run(0.5f);
    EXPECT_LT(crowd->Velocity(a).Length(), 0.01f);
    // Measured after braking has ended, so the second that follows checks for creeping alone.
    const Vec3 held = crowd->Position(a);
    Run(1.0f);
    EXPECT_LT(Flat(crowd->Position(a), held), 0.01f);
    EXPECT_TRUE(crowd->IsStopped(a));
    EXPECT_TRUE(crowd->HasPath(a));
    // The rest of the way is straight, so the path length has to match the plain distance.
    EXPECT_NEAR(crowd->RemainingDistance(a), Flat(held, {8, 0, -5}), 0.1f);

    crowd->SetStopped(a, false);
    EXPECT_TRUE(RunUntil(6.0f, [&] { return crowd->HasArrived(a); }) < 6.0f);
}

TEST_F(NavCrowdTest, LeavingAndRejoiningOnRespawn) {
    NavAgentHandle dead = Add({-8, 0, -5});
    // Walks on the other side of the wall as a control: it shows that the crowd keeps running
    // while the first agent is out.
    NavAgentHandle walker = Add({-8, 0, 5});
    crowd->SetDestination(dead, {8, 0, -5});
    crowd->SetDestination(walker, {8, 0, 5});
    Run(1.0f);
    ASSERT_TRUE(crowd->Leave(dead));
    EXPECT_TRUE(crowd->HasLeft(dead));
    const Vec3 fell = crowd->Position(dead);
    Run(1.0f);
    EXPECT_EQ(crowd->Position(dead), fell);
    // Two seconds at 3.5 units/s cover at most 7 units, from -8 to -1, so the bound of -2 leaves
    // one unit for speeding up.
    EXPECT_GT(crowd->Position(walker).x, -2.0f);  // the rest of the crowd goes on

    // A warp while out of the crowd (the respawn placement) just moves it.
    ASSERT_TRUE(crowd->PlaceAt(dead, {5, 0, 8}));
    EXPECT_LT(Flat(crowd->Position(dead), {5, 0, 8}), 0.01f);

    ASSERT_TRUE(crowd->Rejoin(dead, {-3, 0, -8}));
    EXPECT_FALSE(crowd->HasLeft(dead));
    EXPECT_LT(Flat(crowd->Position(dead), {-3, 0, -8}), 0.01f);
    // Rejoining drops the destination set before leaving, whereas PlaceAt keeps it for an agent in
    // the crowd. The half second that follows shows that the agent does not walk off.
    EXPECT_FALSE(crowd->HasDestination(dead));
    Run(0.5f);
    EXPECT_LT(Flat(crowd->Position(dead), {-3, 0, -8}), 0.01f);
    crowd->SetDestination(dead, {-3, 0, -2});
    EXPECT_LT(RunUntil(4.0f, [&] { return crowd->HasArrived(dead); }), 4.0f);
}

TEST_F(NavCrowdTest, FacingTurnsTowardsTheVelocityAtTheAngularSpeed) {
    NavAgentParams params;
    // Slow on purpose of the measurement: half a second allows a turn of at most 45 degrees, so
    // the turn can be caught halfway.
    params.angularSpeed = 90.0f;
    NavAgentHandle a = Add({-4, 0, -5}, params);
    EXPECT_FLOAT_EQ(crowd->Yaw(a), 0.0f);  // facing +z
    crowd->SetDestination(a, {4, 0, -5});  // walks along +x: yaw 90
    Run(0.5f);
    EXPECT_GT(crowd->Yaw(a), 10.0f);
    EXPECT_LE(crowd->Yaw(a), 45.0f + 1e-3f);
    ASSERT_LT(RunUntil(5.0f, [&] { return crowd->HasArrived(a); }), 5.0f);
    // Avoidance picks among sampled velocities, so the heading wanders by a few degrees.
    EXPECT_NEAR(crowd->Yaw(a), 90.0f, 5.0f);

    // Towards -z: a quarter turn clockwise, through 135 rather than back through 0.
    crowd->SetDestination(a, crowd->Position(a) + Vec3(0, 0, -3.5f));
    Run(0.5f);
    EXPECT_GT(crowd->Yaw(a), 95.0f);
    // Starting near 90, half a second adds at most 45 degrees. Turning the long way round would
    // have taken the yaw below 90 instead.
    EXPECT_LE(crowd->Yaw(a), 135.0f + 1e-3f);
    ASSERT_LT(RunUntil(5.0f, [&] { return crowd->HasArrived(a); }), 5.0f);
    EXPECT_NEAR(crowd->Yaw(a), 180.0f, 5.0f);
    // Standing still keeps the facing.
    const float yaw = crowd->Yaw(a);
    Run(1.0f);
    EXPECT_FLOAT_EQ(crowd->Yaw(a), yaw);
}

TEST_F(NavCrowdTest, CrowdSwappingSidesKeepsApart) {
    // Twelve agents on a circle each head for the opposite point, all meeting in the middle.
    constexpr int kAgents = 12;
    constexpr float kRing = 4.0f;
    const Vec3 centre{0, 0, -5};
    std::vector<NavAgentHandle> agents;
    std::vector<Vec3> goals;
    for (int i = 0; i < kAgents; ++i) {
        const float angle = 2.0f * kPi * static_cast<float>(i) / kAgents;
        // The factor 0.9 flattens the ring to 3.6 units in z, so it spans -8.6 to -1.4 and stays
        // on one side of the wall.
        Vec3 offset{std::cos(angle) * kRing, 0, std::sin(angle) * kRing * 0.9f};
        agents.push_back(Add(centre + offset));
        // Agents and goals share an index, which the arrival count at the end relies on.
        goals.push_back(centre - offset);
        crowd->SetDestination(agents.back(), goals.back());
    }
    float closest = std::numeric_limits<float>::max();
    // Looks at all 66 pairs after each step, because a squeeze may last just a moment. The limit
    // below comes to 0.9 units, with touching at 1.0.
    Run(10.0f, [&] {
        for (int i = 0; i < kAgents; ++i)
            for (int j = i + 1; j < kAgents; ++j)
                closest = std::fmin(closest, Flat(crowd->Position(agents[i]), crowd->Position(agents[j])));
    });
    // Two radii apart is touching. Contact resolution alone lets them squeeze to about 0.8 of that
    // in this jam; steering around each other keeps them to a slight press at most.
    EXPECT_GT(closest, 0.9f * 2.0f * 0.5f);
    int arrived = 0;
    // Adds 1 for each agent within 0.6 units of its goal. The check allows one of the twelve to be
    // still held up.
    for (int i = 0; i < kAgents; ++i) arrived += Flat(crowd->Position(agents[i]), goals[i]) < 0.6f;
    EXPECT_GE(arrived, kAgents - 1);
}

TEST(NavCrowdPartialPath, UnreachableDestinationWalksToTheNearestReachablePoint) {
    using navtest::PenArena;
    auto crowd = std::move(NavCrowd::Create(PenArena::Build()).value);
    // The error from Create is not looked at, so this is what stops the test if the crowd could
    // not be built.
    ASSERT_TRUE(crowd);
    NavAgentHandle a = crowd->AddAgent({-5, 0, -5}).value;
    // Accepted although no route leads there; that the path is partial shows up later, while
    // updating.
    ASSERT_TRUE(crowd->SetDestination(a, {PenArena::kCentre, 0, PenArena::kCentre}));
    bool sawPartial = false;
    // 600 steps are ten simulated seconds, and the loop ends early on arrival.
    for (int frame = 0; frame < 600 && !crowd->HasArrived(a); ++frame) {
        crowd->Update(kDt);
        // Remembers a partial path seen in any step, whatever the last step reports.
        sawPartial = sawPartial || crowd->IsPathPartial(a);
        ASSERT_FALSE(navtest::InsideFootprint(PenArena::Inside(), crowd->Position(a)));
    }
    EXPECT_TRUE(sawPartial);
    EXPECT_TRUE(crowd->HasArrived(a));  // at the end of what can be walked
    EXPECT_TRUE(crowd->HasPath(a));
    EXPECT_LT(Vec3::Distance(crowd->Position(a), {PenArena::kCentre, 0, PenArena::kCentre}),
              PenArena::kHalf * 1.5f + 1.0f);
}

TEST_F(NavCrowdTest, StaleHandlesAreAbsentAndBadInputIsRefused) {
    NavAgentHandle a = Add({-5, 0, -5});
    ASSERT_TRUE(crowd->RemoveAgent(a));
    EXPECT_FALSE(crowd->IsValid(a));
    EXPECT_FALSE(crowd->RemoveAgent(a));
    // The freed slot goes to the next agent; the old handle must not reach it.
    NavAgentHandle b = Add({-5, 0, -5});
    // Same slot but a different handle: comparing the index alone would let the old handle control
    // the new agent.
    EXPECT_EQ(b.index, a.index);
    EXPECT_NE(b, a);
    EXPECT_FALSE(crowd->SetDestination(a, {5, 0, -5}));
    EXPECT_FALSE(crowd->PlaceAt(a, {0, 0, -3}));
    EXPECT_FALSE(crowd->SetEnabled(a, false));
    // A stale handle reads as the origin, not as the new agent's (-5, 0, -5).
    EXPECT_EQ(crowd->Position(a), Vec3::Zero());
    EXPECT_TRUE(crowd->IsEnabled(b));
    EXPECT_FALSE(crowd->IsValid(NavAgentHandle{}));

    // Destinations far from the mesh, and non-finite input, change nothing.
    EXPECT_FALSE(crowd->SetDestination(b, {0, 0, 100}));
    EXPECT_FALSE(crowd->SetDestination(b, {std::numeric_limits<float>::quiet_NaN(), 0, 0}));
    EXPECT_FALSE(crowd->HasDestination(b));
    // A step that is not a number or runs backwards must leave the agent where it is.
    crowd->Update(std::numeric_limits<float>::quiet_NaN());
    crowd->Update(-1.0f);
    EXPECT_LT(Flat(crowd->Position(b), {-5, 0, -5}), 0.01f);

    // An agent put down far from the mesh stands off it until warped on.
    NavAgentHandle lost = Add({0, 0, 100});
    EXPECT_FALSE(crowd->IsOnMesh(lost));
    crowd->Update(kDt);
    // Compared exactly: an agent off the mesh keeps the position it was given and is not snapped
    // to the nearest ground.
    EXPECT_EQ(crowd->Position(lost), Vec3(0, 0, 100));
    EXPECT_TRUE(crowd->PlaceAt(lost, {0, 0, 9}));
    EXPECT_TRUE(crowd->IsOnMesh(lost));
}

TEST(NavCrowdSetup, RefusesBadSettingsAndParameters) {
    auto mesh = WallArena::Build();
    // Create reports a refusal through its error text, and the tests look for the word that names
    // the cause.
    EXPECT_NE(NavCrowd::Create(nullptr).error.find("no navigation mesh"), std::string::npos);
    EXPECT_NE(NavCrowd::Create(mesh, {.maxAgents = 0}).error.find("maxAgents"), std::string::npos);

    // Room for two agents, so that the third one at the end has to be refused.
    auto crowd = NavCrowd::Create(mesh, {.maxAgents = 2}).value;
    ASSERT_TRUE(crowd);
    struct Case {
        NavAgentParams params;
        const char* expected;
    };
    // Each case spoils a single field and leaves the others at their defaults, so the message has
    // to name that field. A radius of 1.5 is valid in itself but exceeds the crowd's limit.
    const Case cases[] = {
        {{.radius = 0.0f}, "radius"},
        {{.radius = 1.5f}, "maxAgentRadius"},
        {{.height = -1.0f}, "height"},
        {{.speed = std::numeric_limits<float>::infinity()}, "speed"},
        {{.stoppingDistance = -0.5f}, "stoppingDistance"},
        {{.angularSpeed = -1.0f}, "angularSpeed"},
    };
    for (const Case& c : cases) {
        auto added = crowd->AddAgent({0, 0, -5}, c.params);
        EXPECT_FALSE(added.ok());
        EXPECT_TRUE(added.value.IsNone());
        EXPECT_NE(added.error.find(c.expected), std::string::npos) << added.error;
    }
    // The refused agents above must not have used up a slot, or these two would no longer fit.
    EXPECT_TRUE(crowd->AddAgent({0, 0, -5}).ok());
    EXPECT_TRUE(crowd->AddAgent({0, 0, -7}).ok());
    auto full = crowd->AddAgent({0, 0, -3});
    EXPECT_NE(full.error.find("full"), std::string::npos) << full.error;
    EXPECT_EQ(crowd->AgentCount(), 2);
}
