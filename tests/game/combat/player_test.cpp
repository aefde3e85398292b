// The character's state: hits, death and who hears of it in what order, healing, knock-back, money, guns,
// promotion, respawn and the match's calls, on characters copied from the game's templates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/popups/damage_popup.hpp"
#include "combat/popups/promote_fx.hpp"
#include "combat_fixture.hpp"
#include "platform/navigation/nav_agent_behaviour.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/text_mesh.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"

using engine::Vec3;

namespace {

class PlayerTest : public test::CombatFixture {
protected:
    // Every DamagePopup now in the scenes.
    std::vector<DamagePopup*> Popups() { return engine::FindAll<DamagePopup>(); }
    // Strength of the hit flash, read as the alpha of the body material's flash colour: 0 is no
    // flash, 0.75 its peak. The character must already wear a skin, as none of the pointers on the
    // way is checked.
    float Flash(Player* p) {
        return p->SkinController()->Skin->BodyMaterial()->GetColor(Skins::PlayerSkin::kHitFlashProperty).a;
    }
};

// Pins the order a death is told in: the victim's OnDead first, then the killer's OnMakeKill.
// Whoever handles the kill can therefore count on the victim being dead and inactive already.
TEST_F(PlayerTest, LethalHitFloorsHealthAtZeroAndRaisesVictimsOnDeadBeforeKillersOnMakeKill) {
    Player* user = User({-3, 0, 0});
    Player* bot = Bot({3, 0, 0});
    Gun* gun = user->ActiveGun.Get();
    std::vector<std::string> trace;
    bot->OnDead.Subscribe(nullptr, [&](Player* p) {
        // Subscribers see a dead, inactive character.
        EXPECT_TRUE(p->IsDead);
        EXPECT_FALSE(p->Obj().ActiveFlag());
        trace.push_back(p == bot ? "bot dead" : "?");
    });
    user->OnMakeKill.Subscribe(nullptr, [&](Player* killer, Gun* g, Player* victim) {
        // A wrong argument is recorded as "?", so the single comparison of the trace below checks
        // the arguments as well as the order.
        trace.push_back(killer == user && g == gun && victim == bot ? "user killed bot" : "?");
    });

    // 100 health less 150 would be -50; the floor makes it 0. The null is the bullet, which a hit
    // can do without.
    bot->Hit(150, gun, nullptr, {-1, 0, 0});
    EXPECT_EQ(bot->CurrentHealth, 0.0f);
    EXPECT_TRUE(bot->IsDead);
    EXPECT_EQ(trace, (std::vector<std::string>{"bot dead", "user killed bot"}));
    EXPECT_EQ(Popups().size(), 1u);

    // A bullet arriving after the killing one, in the same frame: nothing shows, nothing is raised.
    bot->Hit(30, gun, nullptr, {-1, 0, 0});
    // Calling Die directly on a dead character must be just as silent as the late hit, or a kill
    // would be counted twice. The trace therefore stays at two entries.
    bot->Die();
    EXPECT_EQ(trace.size(), 2u);
    EXPECT_EQ(Popups().size(), 1u);
}

TEST_F(PlayerTest, OnlyAHitLeavingNoHealthKills) {
    struct Case {
        float damage;
        bool dies;
        float left;
    } cases[] = {{100, true, 0}, {99.5f, false, 0.5f}, {1, false, 99}, {250, true, 0}};
    // A new pair is made for each case, so damage does not add up from one case to the next. The
    // hit of 99.5 is the close one: it leaves 0.5, which is not rounded down to a death.
    for (const Case& c : cases) {
        Player* user = User();
        Player* bot = Bot({2, 0, 0});
        bot->Hit(c.damage, user->ActiveGun.Get(), nullptr, {0, 0, -1});
        EXPECT_EQ(bot->IsDead, c.dies) << c.damage;
        EXPECT_FLOAT_EQ(bot->CurrentHealth, c.left) << c.damage;
        EXPECT_FLOAT_EQ(bot->GetHealthPercentage(), c.left / 100.0f) << c.damage;
    }
}

TEST_F(PlayerTest, HitAndHealShowTheirAmountOneUnitAboveTheCharacter) {
    Player* user = User();
    Player* bot = Bot({2, 0, 4});
    // Read before the hits, because a hit can push a bot. No frame runs before the popup's
    // position is compared, so its hop has not begun and the height is exactly one unit.
    const Vec3 at = bot->Obj().Position();
    bot->Hit(30.7f, user->ActiveGun.Get(), nullptr, {0, 0, -1});
    // A hit of negative zero still makes a popup, and its text must be a plain "0" without a sign.
    bot->Hit(-0.0f, user->ActiveGun.Get(), nullptr, {0, 0, -1});
    ASSERT_EQ(Popups().size(), 2u);
    DamagePopup* hit = Popups()[0];
    // The fraction is cut off, not rounded: 30.7 shows as "-30", not "-31".
    EXPECT_EQ(hit->Text(), "-30");
    EXPECT_EQ(hit->TextColor(), hit->NegativeColor);
    EXPECT_EQ(hit->Obj().Position(), at + Vec3(0, 1, 0));
    EXPECT_EQ(Popups()[1]->Text(), "0");

    // The health bar is told the value asked for and clamps it itself.
    auto* bar = bot->Obj().CreateChild("Health Bar")->AddBehaviour<HealthBar>();
    bar->SetEnabled(false);  // no layout under it to draw
    bot->HealthBar = bar;
    bot->SetHealth(50);
    EXPECT_FLOAT_EQ(bar->Value(), 0.5f);

    // The user has not been hit and is at full health, so there is nothing to heal. At 90 of 100
    // the bot has room.
    EXPECT_FALSE(user->CanHeal());
    bot->SetHealth(90);
    EXPECT_TRUE(bot->CanHeal());
    // 90 + 20 would be 110, so health stops at 100. The popup still reads "+20", the amount asked
    // for, not the 10 that was gained.
    bot->Heal(20);
    EXPECT_EQ(bot->CurrentHealth, 100.0f);
    EXPECT_FLOAT_EQ(bar->Value(), 1.0f);
    DamagePopup* heal = Popups().back();
    EXPECT_EQ(heal->Text(), "+20");
    EXPECT_EQ(heal->TextColor(), heal->PositiveColor);
}

TEST_F(PlayerTest, BotIsThrownAlongTheBulletsTravelAndTheUserStaysPut) {
    Player* user = User({-4, 0, 0});
    Player* bot = Bot({0, 0, 0});
    Engine().Tick();  // the bot's agent joins the crowd
    Gun* gun = user->ActiveGun.Get();
    ASSERT_EQ(gun->KnockBackPower, 1.0f);
    // The contact's direction points back against the bullet, which flew along +x.
    const Vec3 dir{-1, 0, 0};
    const Vec3 botBefore = bot->Obj().Position();
    bot->Hit(10, gun, nullptr, dir);
    // The push is the reverse of the contact direction times the gun's power: -(-1) * 1 = +1 along
    // x. The small tolerance is there because the bot is moved through its navigation agent.
    EXPECT_NEAR(bot->Obj().Position().x, botBefore.x + 1.0f, 1e-3f);
    EXPECT_NEAR(bot->Obj().Position().z, botBefore.z, 1e-3f);

    Player* other = Bot({4, 0, 0});
    const Vec3 userBefore = user->Obj().Position();
    // By the bot's rule this contact would push the user to x = -5. The comparison is exact
    // because a hit must not move the user at all.
    user->Hit(10, other->ActiveGun.Get(), nullptr, {1, 0, 0});
    EXPECT_EQ(user->Obj().Position(), userBefore);
}

TEST_F(PlayerTest, HitFlashJumpsToThreeQuartersAndFadesOverAThirdOfASecond) {
    Player* user = User();
    Player* bot = Bot({2, 0, 0});
    EXPECT_EQ(Flash(bot), 0.0f);
    bot->Hit(5, user->ActiveGun.Get(), nullptr, {0, 0, 1});
    // Exact, because no frame has run since the hit and the fade has not taken its first step.
    EXPECT_EQ(Flash(bot), 0.75f);
    Engine().RunFrames(9);  // 0.15 s: out-cubic is 7/8 of the way
    // Halfway through the fade, out-cubic gives 1 - 0.5^3 = 0.875, which leaves 0.75 * 0.125,
    // about 0.094.
    EXPECT_NEAR(Flash(bot), 0.75f * (1 - 0.875f), 0.01f);
    // A new hit stops the running fade and starts again from the top.
    bot->Hit(5, user->ActiveGun.Get(), nullptr, {0, 0, 1});
    EXPECT_EQ(Flash(bot), 0.75f);
    // 18 frames of 1/60 s make 0.3 s, the whole length of the fade counted from the second hit.
    Engine().RunFrames(18);
    EXPECT_EQ(Flash(bot), 0.0f);
}

TEST_F(PlayerTest, MoneyAndTokensNotifyWithEveryChange) {
    Player* bot = Bot();
    std::vector<int> money;
    int tokens = 0;
    // The number passed is the new total, not the change: the second call changes nothing and
    // still passes 40. The tokens event carries only the character, so its listeners have to read
    // Tokens themselves.
    bot->OnMoneyAmountChanged.Subscribe(nullptr, [&](Player* p, int32_t amount) {
        EXPECT_EQ(p, bot);
        money.push_back(amount);
    });
    bot->OnTokensAmountChanged.Subscribe(nullptr, [&](Player*) { ++tokens; });
    bot->SetMoneyAmount(40);
    bot->SetMoneyAmount(40);  // the same amount still tells
    bot->SetTokensAmount(3);
    EXPECT_EQ(money, (std::vector<int>{40, 40}));
    EXPECT_EQ(bot->Money, 40);
    EXPECT_EQ(bot->Tokens, 3);
    EXPECT_EQ(tokens, 1);
}

TEST_F(PlayerTest, TakingUpAGunReplacesTheHeldOneAndTheDefaultKeyStandsInWhenNoneIsHeld) {
    Player* user = User();
    Gun* first = user->ActiveGun.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Id, "pistol");
    EXPECT_EQ(first->FriendlyName, "Pistol");
    EXPECT_EQ(first->OwnerPlayer.Get(), user);
    EXPECT_EQ(first->Obj().Parent(), &user->Obj());
    EXPECT_EQ(first->Obj().LocalPosition(), Vec3(0.3f, 1.2f, 0.4f));  // the template's own placement

    auto smg = std::make_shared<PlayerGunDefinition>();
    smg->id = "smg";
    smg->friendlyName = "Smg";
    // The smg borrows the pistol's template, so the id and name checked below can only have come
    // from the definition handed to PickupGun.
    smg->GunPrefab = pistol->GunPrefab;
    user->PickupGun(smg.get());
    EXPECT_EQ(user->GetGunID(), "smg");
    EXPECT_EQ(user->ActiveGun->FriendlyName, "Smg");
    EXPECT_EQ(user->GunSpeedMul, user->ActiveGun->PlayerSpeedMul);
    EXPECT_EQ(user->LookAtPosition, user->Obj().Position() + user->Obj().Forward() * 10.0f);
    // The replaced gun can still be referred to here because destruction waits for the end of the
    // frame. The reference turns empty once the object is gone, which a raw pointer could not
    // show.
    engine::Ref<Gun> old(first);
    Engine().Tick();
    EXPECT_FALSE(old);  // destroyed at the end of the frame

    // Destroying the gun's object directly leaves the character with empty hands. GetGunID then
    // answers "pistol", although the last gun held was the smg, so its answer does not prove that
    // a gun is held.
    engine::Destroy(&user->ActiveGun->Obj());
    Engine().Tick();
    EXPECT_FALSE(user->ActiveGun);
    EXPECT_EQ(user->GetGunID(), "pistol");
    EXPECT_EQ(user->GetSkinID(), "default");
}

TEST_F(PlayerTest, DeathLeavesAPuffAndRespawnBringsTheCharacterBackWhole) {
    Player* user = User();
    Player* bot = Bot({2, 0, 2});
    bot->Obj().SetLocalScale({1.5f, 1.5f, 1.5f});
    bot->Hit(200, user->ActiveGun.Get(), nullptr, {0, 0, 1});
    EXPECT_FALSE(bot->Obj().ActiveFlag());
    bool puffFound = false;
    // The visit goes on while the callback returns true, so it stops at the first puff standing
    // where the bot died. A puff anywhere else does not count.
    Engine().VisitActive([&](engine::SceneObject& o) {
        if (o.Name() == "Puff Fx") puffFound = o.Position() == Vec3(2, 0, 2);
        return !puffFound;
    });
    EXPECT_TRUE(puffFound);

    bot->Respawn({-5, 0, 5});
    EXPECT_TRUE(bot->Obj().ActiveFlag());
    EXPECT_FALSE(bot->IsDead);
    EXPECT_EQ(bot->CurrentHealth, 100.0f);
    EXPECT_EQ(Flash(bot), 0.0f);
    EXPECT_EQ(bot->Obj().Position(), Vec3(-5, 0, 5));
    EXPECT_NE(bot->Obj().FindChild("Respawn Fx"), nullptr);
    // The agent of the dead bot rejoins the crowd where the bot came back.
    Engine().RunFrames(5);
    EXPECT_NEAR(bot->Obj().Position().x, -5.0f, 0.2f);
    EXPECT_NEAR(bot->Obj().Position().z, 5.0f, 0.2f);
    // Reset keeps the money, the tokens and the gun.
    EXPECT_EQ(bot->GetGunID(), "pistol");
}

TEST_F(PlayerTest, RespawnAtPlacesTheUserDirectlyAndWarpsABotsAgent) {
    Player* user = User();
    Player* bot = Bot({3, 0, 0});
    // The bot's agent joins the crowd in this frame, so there is a working agent for RespawnAt to
    // warp. Both characters are alive here: RespawnAt does not need a death first.
    Engine().Tick();
    user->RespawnAt({1, 0, 6});
    bot->RespawnAt({-6, 0, -2});
    EXPECT_EQ(user->Obj().Position(), Vec3(1, 0, 6));
    EXPECT_NEAR(bot->Obj().Position().x, -6.0f, 1e-3f);
    EXPECT_NEAR(bot->Obj().Position().z, -2.0f, 1e-3f);
    EXPECT_NE(user->Obj().FindChild("Respawn Fx"), nullptr);
    EXPECT_NE(bot->Obj().FindChild("Respawn Fx"), nullptr);
}

TEST_F(PlayerTest, ActivateRaisesOnActivateThenGathersTheOtherLiveCharacters) {
    Player* user = User();
    Player* a = Bot({2, 0, 0});
    Player* b = Bot({4, 0, 0});
    Player* away = Bot({6, 0, 0});
    away->Obj().SetActive(false);
    // A count that cannot occur with these characters. If OnActivate were never raised, the 99
    // would remain and the check for 0 would fail.
    size_t enemiesWhenRaised = 99;
    user->OnActivate.Subscribe(nullptr, [&](Player* p) {
        EXPECT_TRUE(p->IsActive());
        enemiesWhenRaised = p->Enemies().size();
    });
    user->Activate();
    // The character already counts as active when OnActivate is raised, but its list of enemies is
    // still empty. A subscriber that needs the enemies has to read them after Activate returns.
    EXPECT_EQ(enemiesWhenRaised, 0u);
    // Three bots were made, but the inactive one is left out. The other two are listed in the
    // order they were created.
    ASSERT_EQ(user->Enemies().size(), 2u);
    EXPECT_EQ(user->Enemies()[0].Get(), a);
    EXPECT_EQ(user->Enemies()[1].Get(), b);
}

TEST_F(PlayerTest, PromotionLabelNamesTheHeldGunAndReplacesTheLastOne) {
    Player* user = User();
    user->Promote();
    PromoteFx* first = user->PromotionEffect();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Obj().Parent(), &user->Obj());
    // The ">" that closes the colour tag and the line break after the name pin the whole line: the
    // gun "Pistol" appears in capitals with nothing around it.
    EXPECT_NE(first->Label().find(">PISTOL\n"), std::string::npos);
    engine::Ref<PromoteFx> old(first);
    user->Promote();
    Engine().Tick();
    EXPECT_FALSE(old);
    ASSERT_NE(user->PromotionEffect(), nullptr);
    engine::Ref<PromoteFx> second(user->PromotionEffect());
    // Reset takes the label down as well, so one earned before a reset does not stay over the
    // character after it.
    user->Reset();
    Engine().Tick();
    EXPECT_FALSE(second);
}

// The label rises from its bottom edge, so however many lines it has it stays clear of the health bar
// it sits over; it was once centred on the bar's height and the gun's name ran behind the bar.
TEST_F(PlayerTest, PromotionLabelSitsAboveTheHealthBar) {
    for (Player* p : {User({-3, 0, 0}), Bot({3, 0, 0})}) {
        p->Promote();
        PromoteFx* fx = p->PromotionEffect();
        ASSERT_NE(fx, nullptr);
        engine::TextMesh* text = fx->Text.Get();
        ASSERT_NE(text, nullptr);
        // The anchors are numbered row by row, three to a row from the top, so dividing by 3 gives
        // the row: 6, 7 and 8 all give 2, the bottom one.
        const int row = static_cast<int>(text->Anchor) / 3;
        EXPECT_EQ(row, 2) << "the label's anchor is not on its bottom edge";
        auto* bar = p->HealthBar.Get() ? p->HealthBar->Obj().GetBehaviour<engine::RectTransform>() : nullptr;
        ASSERT_NE(bar, nullptr);
        Vec3 corners[4];
        bar->WorldCorners(corners);
        // With a bottom anchor the text's own position is its lower edge, so it can be compared
        // directly with the bar's upper corner. The 0.1 asks for a visible gap, not mere contact.
        EXPECT_GT(text->Obj().Position().y, corners[1].y + 0.1f) << "label bottom against the bar's top";
    }
}

TEST_F(PlayerTest, PromotionLabelIsTakenDownWhenTheMatchIsOver) {
    Player* user = User();
    user->Promote();
    engine::Ref<PromoteFx> label(user->PromotionEffect());
    ASSERT_TRUE(label);
    user->OnGameOver();
    Engine().Tick();
    EXPECT_FALSE(label);
    EXPECT_EQ(user->PromotionEffect(), nullptr);
}

TEST_F(PlayerTest, GameOverReviveDanceAndLeadershipReachTheSkin) {
    Player* user = User();
    Engine().Tick();  // the skin's first frame hides the crown
    Skins::PlayerSkin* skin = user->SkinController()->Skin.Get();
    engine::SceneObject* crown = skin->Crown.Get();
    ASSERT_NE(crown, nullptr);
    EXPECT_FALSE(crown->ActiveFlag());
    // The crown hangs from the head, so it follows the head through every animation.
    EXPECT_EQ(crown->Parent(), skin->Head.Get());

    user->OnLeaderPositionChanged(true);
    EXPECT_TRUE(crown->ActiveFlag());
    // A place given as a number, here 3, leaves the crown on; false is what takes it off.
    user->OnLeaderPositionChanged(int32_t{3});
    EXPECT_TRUE(crown->ActiveFlag());
    user->OnLeaderPositionChanged(false);
    EXPECT_FALSE(crown->ActiveFlag());

    user->OnGameOver();
    EXPECT_TRUE(user->IsGameOver());
    EXPECT_TRUE(skin->Idle());
    user->OnReviveGame();
    EXPECT_FALSE(user->IsGameOver());
    auto* gunMesh = user->ActiveGun->Obj().FindBelow<engine::MeshRenderer>();
    ASSERT_NE(gunMesh, nullptr);
    // Asserted before the dance, so the mesh found disabled afterwards was switched off by Dance
    // and not earlier.
    ASSERT_TRUE(gunMesh->Enabled());
    user->Dance();
    EXPECT_TRUE(skin->Dancing());
    EXPECT_FALSE(gunMesh->Enabled()) << "the hands leave the gun, and it goes out of sight";
}

TEST_F(PlayerTest, CrosshairShowsFromActivationUntilGameOverAndAgainOnRevive) {
    Player* user = User();
    engine::SceneObject* mark = user->Obj().CreateChild("Crosshair");
    mark->AddBehaviour<Crosshair>()->SetEnabled(false);  // no layout under it to animate
    // Must be set before the tick below: the character hides its crosshair in its first frame, and
    // one assigned later would miss that.
    user->Crosshair = mark->GetBehaviour<Crosshair>();
    Engine().Tick();
    EXPECT_FALSE(mark->ActiveFlag());  // hidden from the character's first frame
    user->Activate();
    EXPECT_TRUE(mark->ActiveFlag());
    user->OnGameOver();
    EXPECT_FALSE(mark->ActiveFlag());
    user->OnReviveGame();
    EXPECT_TRUE(mark->ActiveFlag());
}

TEST_F(PlayerTest, SkinChangesLeaveTheOldSkinAndFollowTheNewOne) {
    Player* user = User();
    Skins::PlayerSkin* first = user->SkinController()->Skin.Get();
    auto red = std::make_shared<Skins::PlayerSkinDefinition>();
    red->id = "red";
    // The same template under another id: the two skins look alike, so the change is told by the
    // new instance and the new id.
    red->PlayerSkinPrefab = skin->PlayerSkinPrefab;
    user->SetSkin(red.get());
    EXPECT_NE(user->SkinController()->Skin.Get(), first);
    EXPECT_EQ(user->GetSkinID(), "red");
    std::vector<Skins::PlayerSkin*> skins;
    user->Obj().FindAllBelow(skins);
    // Right after the change both skins are below the character, so a search by type can still
    // find the old one. Skin on the controller is the one in use.
    EXPECT_EQ(skins.size(), 2u);

    // A null definition is refused with a logged error, and the character keeps the red skin.
    user->SetSkin(nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no skin definition"));
    EXPECT_EQ(user->GetSkinID(), "red");
}

TEST_F(PlayerTest, ShotsAndDeliveredDamageAreReported) {
    Player* user = User();
    Player* bot = Bot({2, 0, 0});
    std::vector<std::string> trace;
    user->OnShoot.Subscribe(nullptr, [&](Player* s, Gun* g, Player* t) {
        trace.push_back(s == user && g == user->ActiveGun.Get() && t == bot ? "shot" : "?");
    });
    user->OnDamageDelivered.Subscribe(
        nullptr, [&](Player* enemy) { trace.push_back(enemy == bot ? "hurt bot" : "?"); });
    engine::SceneObject* mark = user->Obj().CreateChild("Crosshair");
    auto* crosshair = mark->AddBehaviour<Crosshair>();
    auto* flash = mark->CreateChild("Hit")->AddBehaviour<engine::Image>();
    // Starts fully transparent, so the alpha of 1 below can only come from the blink. No frame
    // runs in between, so it has not begun to fade.
    flash->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    crosshair->HitSprite = flash;
    user->Crosshair = crosshair;

    // Both reports are called directly, without a bullet in flight, so the trace shows just what
    // these two calls raise.
    user->OnShootAction(user->ActiveGun.Get(), bot);
    user->DamageDelivered(bot);
    EXPECT_EQ(trace, (std::vector<std::string>{"shot", "hurt bot"}));
    EXPECT_EQ(flash->GetColor().a, 1.0f) << "delivered damage blinks the crosshair";
}

}  // namespace
