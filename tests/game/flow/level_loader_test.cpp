// Which authored level plays a level number: the list in order, then the cycling entries for ever.
#include <gtest/gtest.h>

#include "core/level_loader.hpp"
#include "tests/support/engine_fixture.hpp"

namespace {

using LevelLoaderTest = test::EngineFixture;

TEST_F(LevelLoaderTest, LevelNumbersPastTheListCycleThroughTheCyclingEntriesInListOrder) {
    LevelLoader& loader = *engine::SceneObject::Create("Loader")->AddBehaviour<LevelLoader>();
    loader.levels = {{1, false}, {2, true}, {3, true}};
    const int expected[] = {1, 2, 3, 2, 3, 2, 3};
    for (int level = 0; level < 7; ++level) {
        ASSERT_NE(loader.EntryFor(level), nullptr) << level;
        EXPECT_EQ(loader.EntryFor(level)->scene, expected[level]) << "level " << level;
    }
    loader.levels = {{1, false}, {5, true}, {3, false}};
    for (int level : {3, 4, 50}) EXPECT_EQ(loader.EntryFor(level)->scene, 5) << "a single cycling entry";
}

TEST_F(LevelLoaderTest, ALevelThatMapsToNoSceneShowsNothingAndKeepsTheNumberAskedFor) {
    LevelLoader& loader = *engine::SceneObject::Create("Loader")->AddBehaviour<LevelLoader>();
    loader.levels = {{1, false}, {1, false}};
    EXPECT_EQ(loader.EntryFor(2), nullptr);
    loader.LoadLevelByIndex(2);  // would throw at once if it reached the loading screen: there is no UI
    EXPECT_EQ(loader.loadedLevel, 2);
    EXPECT_EQ(engine.Scenes().LoadedCount(), 1u);
}

}  // namespace
