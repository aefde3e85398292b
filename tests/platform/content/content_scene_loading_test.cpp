// Content scenes through the engine's scene manager: the boot scene from the build list, a level loaded
// additively by build index while the boot scene stays, hooks only once the whole scene is built.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "platform/content/content_library.hpp"
#include "platform/content/content_startup.hpp"
#include "platform/scene/engine.hpp"
#include "support/engine_fixture.hpp"
#include "tests/platform/content/content_test_types.hpp"

using namespace engine;
using namespace content_test;

namespace {

TEST(ContentScenes, LevelLoadsByBuildIndexBesideTheBootScene) {
    RegisterTypes();
    // The counter outlives a test, so what earlier tests woke must be cleared before counting.
    Waker::Awakened() = 0;
    LogCapture log;
    AssetKindRegistry kinds;
    // Lives longer than the engine declared below, whose scenes are built through it.
    ContentLibrary library(CorpusDir(), kinds);
    Engine engine;
    ContentErrors errors;
    ASSERT_TRUE(InstallBuildList(library, engine.Scenes(), errors)) << errors.ToString();
    ASSERT_EQ(engine.Scenes().BuildListCount(), 2);
    engine.Boot();
    ASSERT_EQ(engine.Scenes().LoadedCount(), 1u);
    Scene* boot = engine.Scenes().LoadedAt(0);
    EXPECT_EQ(boot->Path(), "scenes/Boot.json");
    // Only the boot scene is loaded at this point, so the first Part found has to be its own.
    EXPECT_EQ(FindFirst<Part>()->hp, 10);

    auto op = engine.Scenes().BeginLoad(1);
    // BeginLoad only queues the work. Nothing is built or woken until the tick, which then
    // finishes the load in one go.
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(Waker::Awakened(), 0);
    engine.Tick();
    ASSERT_TRUE(op->isDone);
    EXPECT_FALSE(op->failed) << op->error;
    ASSERT_EQ(engine.Scenes().LoadedCount(), 2u);
    Scene* arena = engine.Scenes().SceneAtBuildIndex(1);
    ASSERT_NE(arena, nullptr);
    EXPECT_EQ(engine.Scenes().LoadedAt(0), boot);

    // The waker (on an active object, though disabled) woke once, after every reference was set.
    auto wakers = FindAll<Waker>();
    ASSERT_EQ(wakers.size(), 1u);
    EXPECT_EQ(Waker::Awakened(), 1);
    // The Waker stores -2 when its reference is still empty and keeps -1 when its hook never ran,
    // so 4 proves that both the reference and the hp behind it were in place beforehand.
    EXPECT_EQ(wakers[0]->partHpAtAwake, 4);
    EXPECT_FLOAT_EQ(library.SettingsOf(*arena)->agentRadius, 0.4f);
    EXPECT_EQ(library.SettingsOf(*boot)->agentRadius, SceneSettings{}.agentRadius);

    // Unloading the level leaves the boot scene; the level's records go with it.
    engine.Scenes().BeginUnload(arena);
    engine.Tick();
    EXPECT_EQ(engine.Scenes().LoadedCount(), 1u);
    EXPECT_EQ(FindAll<Widget>().size(), 0u);
}

TEST(ContentScenes, BrokenContentInstallsNoBuildList) {
    RegisterTypes();
    AssetKindRegistry kinds;
    auto dir = std::filesystem::temp_directory_path() / ("arena_startup_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::copy(CorpusDir() / "settings.json", dir / "settings.json");
    std::ofstream(dir / "build.json") << R"({"scenes": ["scenes/Boot.json"]})";
    // The build list itself is valid. The fault lies inside the scene, so the install has to check
    // the content behind the list as well.
    std::ofstream(dir / "scenes/Boot.json")
        << R"({"kind": "Scene", "objects": [{"id": "a", "template": "templates/X.json"}]})";
    ContentLibrary library(dir, kinds);
    Engine engine;
    ContentErrors errors;
    EXPECT_FALSE(InstallBuildList(library, engine.Scenes(), errors));
    EXPECT_TRUE(errors.Contains("scenes/Boot.json: /objects/0/template: no file \"templates/X.json\""))
        << errors.ToString();
    // A refused install leaves the manager's list empty, with no entry for the broken scene.
    EXPECT_EQ(engine.Scenes().BuildListCount(), 0);
    std::filesystem::remove_all(dir);
}

TEST(ContentScenes, WiredEventCallsOperationsAndSkipsTargetsThatAreGone) {
    RegisterTypes();
    LogCapture log;
    AssetKindRegistry kinds;
    ContentLibrary library(CorpusDir(), kinds);
    Engine engine;
    // The arena is the only entry, so Boot loads it as the first scene.
    engine.Scenes().SetBuildList(
        {{"scenes/Arena.json", [&](Scene& s) { library.BuildScene("scenes/Arena.json", s); }}});
    engine.Boot();
    Scene* arena = engine.Scenes().ActiveScene();
    ASSERT_NE(arena, nullptr);
    Widget* hub = nullptr;
    // The turrets carry Widgets too, so the hub is picked by its label and not by the order of the
    // search.
    for (Widget* w : FindAll<Widget>())
        if (w->label == "hub") hub = w;
    ASSERT_NE(hub, nullptr);
    Part* gear =
        hub->onUse.calls[0].target.Get() ? static_cast<Part*>(hub->onUse.calls[0].target.Get()) : nullptr;
    // The cast is not checked at run time. It relies on the corpus wiring this call to a Part.
    Part* muzzle = static_cast<Part*>(hub->onUse.calls[2].target.Get());
    ASSERT_NE(gear, nullptr);
    ASSERT_NE(muzzle, nullptr);

    hub->onUse.Invoke();
    // Calls run in the authored order: Hit takes 2 off, then Reset sets hp to 1, so the final
    // value does not depend on the starting one.
    EXPECT_EQ(gear->calls, (std::vector<std::string>{"Hit 2", "Reset"}));
    EXPECT_EQ(gear->hp, 1);
    EXPECT_EQ(muzzle->calls, (std::vector<std::string>{"Say hi"}));

    // Removes the object at once, so gear dangles from here on and only the muzzle is read
    // afterwards.
    DestroyNow(&gear->Obj());
    hub->onUse.Invoke();  // the gear's calls are skipped; the muzzle still hears
    EXPECT_EQ(muzzle->calls, (std::vector<std::string>{"Say hi", "Say hi"}));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

}  // namespace
