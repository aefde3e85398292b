// Pickups met by the characters' collectors in real physics steps: collected once, refused at full
// health, the user's money reported and felt, the jump's hold and flight, and the idle animation.
#include <gtest/gtest.h>

#include "combat/pickups/collector.hpp"
#include "combat/pickups/health_collectible.hpp"
#include "combat/pickups/money_collectible.hpp"
#include "combat/pickups/power_up.hpp"
#include "combat/pickups/token_collectible.hpp"
#include "combat_fixture.hpp"
#include "core/flow_record.hpp"
#include "platform/physics/physics_body.hpp"

using engine::HapticKind;
using engine::Vec3;

namespace {

using CollectibleTest = test::CombatFixture;

// Puts characters and pickups within reach of each other, runs real physics frames and reads what
// changed. A contact leads the collector to the pickup, which applies its effect and marks itself
// used at that moment; a jumping pickup then still flies to its collector before its object goes.
// Money is therefore counted at collection, while the object's end comes later. Where a pickup may
// be gone by the time of a check, the test holds an engine::Ref, which turns false once the object
// is destroyed.
TEST_F(CollectibleTest, TheFirstContactCollectsAPickupAndLaterOnesDoNothing) {
    Player* user = User({0, 0, 0});
    Player* bot = Bot({0.3f, 0, 0});
    auto* money = Pickup<MoneyCollectible>("Money", {0.1f, 0, 0});
    EXPECT_EQ(money->Obj().Tag(), "Collectible");
    Engine().RunFrames(3);
    EXPECT_TRUE(money->Used);
    EXPECT_EQ(user->Money + bot->Money, 20);

    // Direct calls on a used pickup change nothing either.
    money->Collect(*user->GetCollector());
    money->Collect(*bot->GetCollector());
    EXPECT_EQ(user->Money + bot->Money, 20);
}

TEST_F(CollectibleTest, AHealthPickupIsLeftAtFullHealthAndTakenWhenHurt) {
    Player* full = Bot({-5, 0, 0});
    auto* lying = Pickup<HealthCollectible>("Health", {-5, 0, 0});
    // The plain pointer could not tell whether the object still exists, so the Ref is asked first.
    engine::Ref<engine::SceneObject> lyingObject(&lying->Obj());
    Engine().RunFrames(5);
    EXPECT_TRUE(lyingObject);
    EXPECT_FALSE(lying->Used);
    EXPECT_EQ(full->CurrentHealth, 100.0f);

    Player* hurt = Bot({5, 0, 0});
    // One point below full is enough to make the pack useful.
    hurt->SetHealth(99);
    auto* taken = Pickup<HealthCollectible>("Health", {5, 0, 0});
    engine::Ref<engine::SceneObject> takenObject(&taken->Obj());
    Engine().RunFrames(3);
    EXPECT_EQ(hurt->CurrentHealth, 100.0f);  // 99 + 20, held at the maximum
    EXPECT_FALSE(takenObject);               // gone at the end of the frame it was taken
}

TEST_F(CollectibleTest, OnlyTheUsersMoneyIsReportedAndFelt) {
    Player* bot = Bot({-5, 0, 0});
    Pickup("Money", {-5, 0, 0});
    Engine().RunFrames(3);
    EXPECT_EQ(bot->Money, 20);
    // The bot goes first, while the counts are still zero; the single event and pulse below can
    // then come only from the user.
    EXPECT_EQ(MoneyEvents(20), 0);
    EXPECT_EQ(Pulses(HapticKind::LightImpact), 0);

    Player* user = User({5, 0, 0});
    Pickup("Money", {5, 0, 0});
    Engine().RunFrames(3);
    EXPECT_EQ(user->Money, 20);
    EXPECT_EQ(MoneyEvents(20), 1);
    EXPECT_EQ(Pulses(HapticKind::LightImpact), 1);
}

TEST_F(CollectibleTest, AFreshJumpPickupHoldsUntilItIsThreeTenthsOldThenFliesForHalfASecond) {
    Player* user = User({4, 0, 0});
    auto* money = Pickup<MoneyCollectible>("Money", {0, 0, 0});
    ASSERT_TRUE(money->iSJumpToPlayerType());
    engine::Ref<engine::SceneObject> object(&money->Obj());
    Engine().RunFrames(6);  // 0.1 s after it appeared
    // The user stands four units away, so no contact collects the pickup; the call fixes the exact
    // moment instead.
    money->Collect(*user->GetCollector());
    EXPECT_EQ(user->Money, 20);  // the effect comes at collection, not at arrival

    // The pickup flies to a point OffsetY above the user's position, so distances are measured to
    // there.
    const Vec3 aim = user->Obj().Position() + Vec3(0, money->OffsetY, 0);
    const float startDistance = Vec3::Distance(money->Obj().Position(), aim);
    // Held until its first moving frame, when it is 0.3 s old.
    int untilMoving = 0;
    // The object is tested first because the money pointer must not be read once its object is
    // destroyed.
    while (object && money->normalizedTime == 0.0f && untilMoving < 100) {
        Engine().Tick();
        ++untilMoving;
    }
    // Moving from that frame until the one that ends it.
    int moving = 1;
    float lastDistance = startDistance;
    while (object && moving < 100) {
        // Measured before the tick, since that tick may be the one that destroys the pickup.
        lastDistance = Vec3::Distance(money->Obj().Position(), aim);
        Engine().Tick();
        ++moving;
    }
    // Collected at 0.1 s old and held until 0.3 s: the remaining 0.2 s are 12 frames at 60 a
    // second.
    EXPECT_EQ(untilMoving, 12);  // 0.2 s
    EXPECT_EQ(moving, 30);       // 0.5 s
    EXPECT_LT(lastDistance, 0.1f * startDistance);
}

TEST_F(CollectibleTest, JumpShrinksThePickupWithTheCubeOfItsProgress) {
    Player* user = User({2, 0, 0});
    auto* money = Pickup<MoneyCollectible>("Money", {0, 0, 0});
    // Half a second, longer than the 0.3 s hold, so that the jump need not wait when the pickup is
    // collected.
    Engine().RunFrames(30);
    money->Collect(*user->GetCollector());
    Engine().RunFrames(25);  // past the wobble; the jump is well on its way
    const float t = money->normalizedTime;
    ASSERT_GT(t, 0.5f);
    ASSERT_LT(t, 1.0f);
    // At a progress of 0.8 the cube is 0.512 and the scale 0.488: the pickup stays large for long
    // and shrinks fast near the end.
    EXPECT_NEAR(money->Obj().LocalScale().x, 1.0f - t * t * t, 1e-4f);
}

TEST_F(CollectibleTest, TokensCountOneAtATime) {
    Player* bot = Bot();
    int told = 0;
    bot->OnTokensAmountChanged.Subscribe(nullptr, [&](Player*) { ++told; });
    Pickup("Token", {0, 0, 0});
    Pickup("Token", {0.2f, 0, 0});
    Engine().RunFrames(3);
    EXPECT_EQ(bot->Tokens, 2);
    // Two calls, one for each token, even though both may be touched in the same frame.
    EXPECT_EQ(told, 2);
}

TEST_F(CollectibleTest, WhoCollectsNothing) {
    // The dead: the collector is inactive with the character.
    Player* user = User();
    Player* dead = Bot({-5, 0, 0});
    dead->Hit(500, user->ActiveGun.Get(), nullptr, {0, 0, 1});
    // Laid exactly where the dead character is, so distance cannot be the reason it stays.
    auto* beside = Pickup<MoneyCollectible>("Money", dead->Obj().Position());
    // A disabled collector.
    Player* idle = Bot({5, 0, 0});
    // Disabled before the pickup appears, so there is no earlier frame in which it could collect.
    idle->GetCollector()->SetEnabled(false);
    auto* under = Pickup<MoneyCollectible>("Money", {5, 0, 0});
    Engine().RunFrames(5);
    EXPECT_FALSE(beside->Used);
    EXPECT_FALSE(under->Used);
    EXPECT_EQ(idle->Money, 0);
}

TEST_F(CollectibleTest, ACollectorWithoutACharacterUsesUpThePickupWithoutEffect) {
    engine::SceneObject* sweeper = engine::SceneObject::Create("Sweeper");
    // Kinematic, so that physics does not push or drop it, and its trigger sphere reports overlaps
    // without blocking anything.
    sweeper->AddBehaviour<engine::PhysicsBody>()->isKinematic = true;
    sweeper->AddBehaviour<engine::SphereCollider>()->isTrigger = true;
    sweeper->AddBehaviour<Collector>();
    auto* health = Pickup<HealthCollectible>("Health", {0, 0, 0});
    auto* money = Pickup<MoneyCollectible>("Money", {0, 0, 0});
    engine::Ref<engine::SceneObject> moneyObject(&money->Obj());
    Engine().RunFrames(3);
    EXPECT_FALSE(health->Used);  // a health pack wants a character that can heal
    EXPECT_TRUE(money->Used);
    // The hold of 0.3 s and the flight of 0.5 s take 48 frames; 60 leave some to spare.
    Engine().RunFrames(60);
    EXPECT_FALSE(moneyObject);  // it jumped to the sweeper and left
}

TEST_F(CollectibleTest, CollectionStopsTheIdleAnimationWhereItStands) {
    auto* money = Pickup<MoneyCollectible>("Money", {0, 0, 3});
    PowerUp* idle = money->Obj().FindBelow<PowerUp>();
    ASSERT_NE(idle, nullptr);
    Engine().RunFrames(10);
    // The bot arrives only now, after ten frames in which the animation could run and move away
    // from its start.
    Bot({0, 0, 3});
    Engine().RunFrames(2);
    ASSERT_TRUE(money->Used);
    EXPECT_FALSE(idle->Enabled());
    const float y = idle->Obj().LocalPosition().y;
    Engine().RunFrames(5);
    // An exact comparison is right here: a stopped animation does not write the height again.
    EXPECT_EQ(idle->Obj().LocalPosition().y, y);
}

TEST_F(CollectibleTest, PowerUpBobsOnItsOwnPhaseAndScalesWithCameraDistance) {
    engine::SceneObject* o = engine::SceneObject::Create("Bobber");
    o->SetPosition({0, 2, 4});
    auto* p = o->AddBehaviour<PowerUp>();
    p->amplitudeOffsetToZ = 0.5f;
    Engine().RunFrames(12);
    // Start height 2, swing 0.3, ten radians a second. The z of 4 times the offset of 0.5 shifts
    // the time by 2 seconds, so bobbers at different depths move out of step.
    const float expected = 2 + std::sin(10 * (engine::Time::GameTime() + 4 * 0.5f)) * 0.3f;
    EXPECT_NEAR(o->LocalPosition().y, expected, 1e-4f);

    // Scale runs in a straight line from 1.5 at distance 1 to 5 at distance 10 and is held outside
    // that range. At 5.5, halfway along, it is 1.5 + 0.5 * 3.5 = 3.25; 0.5 gives 1.5 and 20 gives
    // 5.
    struct Case {
        float distance, scale;
    } cases[] = {{5.5f, 3.25f}, {20, 5}, {0.5f, 1.5f}, {1, 1.5f}, {10, 5}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(p->ScaleForDistance(c.distance), c.scale) << c.distance;

    engine::SceneObject* camera = engine::SceneObject::Create("Camera");
    camera->SetTag("MainView");
    camera->SetPosition({0, 2, -1.5f});  // 5.5 units from the bobber's start
    p->AutoScale = true;
    // Without the bob the height stays at the start's 2, level with the camera, so the distance is
    // exactly 5.5.
    p->amplitude = 0;
    Engine().Tick();
    EXPECT_NEAR(o->LocalScale().x, 3.25f, 1e-3f);
}

}  // namespace

TEST_F(CollectibleTest, ACollectedPickupIsNotedInTheFlowsRecord) {
    std::vector<std::string> lines;
    // Made before the characters so that it is there for everything they do. The lines are
    // declared before it and so outlive it, as its callback writes into them.
    FlowRecord record(Engine(), [&](std::string_view line) { lines.emplace_back(line); });
    User({0, 0, 0});
    Pickup<MoneyCollectible>("Money", {0.1f, 0, 0});
    Engine().RunFrames(3);
    std::vector<std::string> pickups;
    // The record may hold lines for other events too, so only those for pickups are counted.
    for (auto& l : lines)
        if (l.find("\"pickup_collected\"") != std::string::npos) pickups.push_back(l);
    ASSERT_EQ(pickups.size(), 1u);
    EXPECT_NE(pickups[0].find("\"kind\":\"money\",\"amount\":20"), std::string::npos) << pickups[0];
    EXPECT_NE(pickups[0].find("\"user\":true"), std::string::npos) << pickups[0];
}
