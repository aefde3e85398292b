// The queued screens: one shown at a time, first in first out; a hide lets exactly one waiting screen in.
#include <stdexcept>

#include "kit_fixture.hpp"
#include "ui/screens/screen_manager.hpp"

namespace {

// Builds a manager with three hidden screens. Their index in `screens` follows the order of the
// names, so 0 is Shop, 1 is Daily and 2 is Rate.
class ScreenQueue : public test::KitFixture {
protected:
    ScreenQueue() {
        engine::SceneObject* root = engine::SceneObject::Create("Screens");
        manager = root->AddBehaviour<ScreenManager>();
        for (const char* name : {"Shop", "Daily", "Rate"}) {
            engine::SceneObject* o = root->CreateChild(name);
            // Hidden from the start, so a screen found active later was shown by the queue.
            o->SetActive(false);
            auto* s = o->AddBehaviour<ScreenBase>();
            manager->screens.emplace_back(s);
            screens.push_back(s);
        }
        engine.Tick();  // the manager's first frame subscribes to the screens
    }
    bool Shown(int i) const { return screens[i]->Obj().ActiveFlag(); }

    ScreenManager* manager = nullptr;
    std::vector<ScreenBase*> screens;
};

TEST_F(ScreenQueue, FirstQueuedShowsAtOnceTheNextWaits) {
    manager->AddToQueue(*screens[0]);
    manager->AddToQueue(*screens[1]);
    EXPECT_TRUE(Shown(0));
    EXPECT_FALSE(Shown(1));
    EXPECT_EQ(manager->Current(), screens[0]);
    // Waiting() leaves out the screen being shown: two were added, one is current and one waits.
    EXPECT_EQ(manager->Waiting(), 1u);
}

TEST_F(ScreenQueue, HideCurrentAdvancesTheQueueOnce) {
    manager->Show("Shop");
    manager->Show("Daily");
    manager->Show("Rate");
    manager->HideCurrent();
    EXPECT_FALSE(Shown(0));
    EXPECT_TRUE(Shown(1));
    EXPECT_FALSE(Shown(2));
    EXPECT_EQ(manager->Current(), screens[1]);
    EXPECT_EQ(manager->Waiting(), 1u);
    manager->HideCurrent();
    EXPECT_EQ(manager->Current(), screens[2]);
    // Hiding the last screen with nothing waiting leaves no current screen.
    manager->HideCurrent();
    EXPECT_EQ(manager->Current(), nullptr);
    EXPECT_FALSE(Shown(2));
}

TEST_F(ScreenQueue, AScreenThatHidesItselfLetsTheNextIn) {
    int shows = 0, hides = 0;
    screens[1]->OnShow.Subscribe(nullptr, [&] { ++shows; });
    screens[0]->OnHide.Subscribe(nullptr, [&] { ++hides; });
    manager->Show("Shop");
    manager->Show("Daily");
    // The screen is hidden directly, not through the manager, so the queue can advance only
    // through the manager's subscription to the screen.
    screens[0]->Hide();
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(shows, 1);
    EXPECT_TRUE(Shown(1));
    EXPECT_EQ(manager->Current(), screens[1]);
}

TEST_F(ScreenQueue, UnknownNameFailsAndQueuesNothing) {
    manager->Show("Shop");
    // Names match case-sensitively, and the lookup fails before the queue is touched.
    EXPECT_THROW(manager->Show("shop"), std::logic_error);
    EXPECT_EQ(manager->Current(), screens[0]);
    EXPECT_EQ(manager->Waiting(), 0u);
}

// Duplicates are kept, so hiding the first showing brings the same screen straight back.
TEST_F(ScreenQueue, TheSameScreenMayWaitTwice) {
    manager->Show("Shop");
    manager->Show("Shop");
    manager->HideCurrent();
    EXPECT_TRUE(Shown(0));
    EXPECT_EQ(manager->Current(), screens[0]);
}

}  // namespace
