#include "platform/scene/placement_watch.hpp"

#include <gtest/gtest.h>

#include "platform/scene/scene_object.hpp"
#include "support/engine_fixture.hpp"

using namespace engine;

namespace {
class Watching : public test::EngineFixture {};
}  // namespace

// An object known by a cookie is listed once however often it moves, not while the watch is muted, and
// leaves the list when it is unfollowed or destroyed; one followed without a cookie is listed only for
// its layer. Moving an object above one with a cookie is counted instead.
TEST_F(Watching, FollowedObjectsAreListedOnceUntilTheListsAreCleared) {
    PlacementWatch watch;
    SceneObject* a = SceneObject::Create("a");
    SceneObject* b = SceneObject::Create("b");
    SceneObject* wall = SceneObject::Create("wall");
    SceneObject* holder = SceneObject::Create("holder");
    SceneObject* shelf = SceneObject::Create("shelf");
    a->SetParent(holder, false);
    wall->SetParent(shelf, false);
    ASSERT_TRUE(watch.Follow(*a, 7));
    ASSERT_TRUE(watch.Follow(*b, 9));
    ASSERT_TRUE(watch.Follow(*wall));
    PlacementWatch other;
    EXPECT_FALSE(other.Follow(*a, 1)) << "one watch per object";

    a->SetPosition({1, 0, 0});
    a->SetLocalRotation(Quat::Euler(0, 90, 0));
    wall->SetPosition({0, 0, 1});
    ASSERT_EQ(watch.Moved().size(), 1u) << "a moved twice and the wall, without a cookie, not at all";
    EXPECT_EQ(PlacementWatch::CookieOf(*watch.Moved()[0]), 7u);

    watch.SetMuted(true);
    b->SetPosition({2, 0, 0});
    watch.SetMuted(false);
    EXPECT_EQ(watch.Moved().size(), 1u) << "a muted move is not listed";

    uint64_t ancestorMoves = SceneObject::FollowedAncestorMoves();
    shelf->SetPosition({0, 2, 0});
    EXPECT_EQ(SceneObject::FollowedAncestorMoves(), ancestorMoves) << "nothing below has a cookie";
    holder->SetPosition({0, 1, 0});
    EXPECT_GT(SceneObject::FollowedAncestorMoves(), ancestorMoves);
    EXPECT_EQ(watch.Moved().size(), 1u);

    wall->SetLayer(4);
    wall->SetLayer(5);
    a->SetLayer(a->Layer());
    ASSERT_EQ(watch.Relayered().size(), 1u) << "only an actual change, once";
    EXPECT_EQ(watch.Relayered()[0], wall);

    b->SetPosition({3, 0, 0});
    ASSERT_EQ(watch.Moved().size(), 2u);
    DestroyNow(b);
    ASSERT_EQ(watch.Moved().size(), 1u) << "a destroyed object leaves the list";
    EXPECT_EQ(watch.Moved()[0], a);
    ASSERT_TRUE(watch.Follow(*a));
    watch.Unfollow(*a);
    EXPECT_EQ(watch.Moved().size(), 1u) << "followed twice, let go once";
    watch.Unfollow(*a);
    EXPECT_TRUE(watch.Moved().empty());
    EXPECT_EQ(watch.FollowedCount(), 1u);

    ASSERT_TRUE(watch.Follow(*a, 3));
    watch.ClearLists();
    EXPECT_TRUE(watch.Relayered().empty());
    a->SetPosition({4, 0, 0});
    EXPECT_EQ(watch.Moved().size(), 1u) << "listed again after the lists were cleared";
}
