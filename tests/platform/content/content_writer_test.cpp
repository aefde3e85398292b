// Writing a loaded scene back: what was written loads to the same scene, placements stay placements
// with their overrides, and edits made to the loaded scene become values or overrides in the file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/content/content_library.hpp"
#include "platform/content/scene_dump.hpp"
#include "platform/content/scene_writer.hpp"
#include "platform/scene/scene.hpp"
#include "tests/platform/content/content_test_types.hpp"

using namespace engine;
using namespace content_test;
using ojson = nlohmann::ordered_json;

namespace {

// A copy of the corpus, so written files do not land in the source tree.
class ContentWriterTest : public ::testing::Test {
protected:
    // The default member initialisers have run before this body, so the library already has its
    // folder path when the folder is filled. The folder is removed first because an earlier
    // process with the same id could have left files in it.
    ContentWriterTest() {
        RegisterTypes();
        std::filesystem::remove_all(dir);
        std::filesystem::copy(CorpusDir(), dir, std::filesystem::copy_options::recursive);
    }
    ~ContentWriterTest() override { std::filesystem::remove_all(dir); }

    // The dump's first line differs between files with equal scenes, so it is cut to let two dumps
    // be compared. Without any newline, find gives npos, npos + 1 wraps to 0 and the whole dump is
    // returned.
    std::string Load(const std::string& path, Scene& into) {
        library.BuildScene(path, into);
        std::string dump = DumpScene(into, library);
        return dump.substr(dump.find('\n') + 1);  // without the header naming the file
    }
    // A failed write is reported with its errors and yields a null document, so the caller goes
    // on. The ordered JSON type keeps keys as they were written, which the exact dump comparisons
    // below depend on.
    ojson Write(const Scene& scene) {
        ContentErrors errors;
        auto text = SceneWriter(library).Write(scene, errors);
        EXPECT_TRUE(text) << errors.ToString();
        return text ? ojson::parse(*text) : ojson();
    }
    void Save(const ojson& doc, const std::string& path) { std::ofstream(dir / path) << doc.dump(2); }
    // Searches root objects only, not their children. The result points into doc, so doc must
    // outlive it, and it is null when no root has the id.
    static const ojson* ObjectById(const ojson& doc, const std::string& id) {
        for (const auto& o : doc["objects"])
            if (o["id"] == id) return &o;
        return nullptr;
    }

    // The process id keeps test processes that run at the same time out of each other's folder.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("arena_writer_" + std::to_string(::getpid()));
    AssetKindRegistry kinds;
    // Members are initialised in declaration order, so dir and kinds must stay above the library
    // built from them.
    ContentLibrary library{dir, kinds};
};

TEST_F(ContentWriterTest, WrittenSceneLoadsToTheSameScene) {
    Scene source("scenes/Arena.json", 1, Scene::Kind::Level);
    std::string sourceDump = Load("scenes/Arena.json", source);
    ojson written = Write(source);
    // Saved inside the library's own folder, so it can be loaded by a relative path like any
    // corpus scene.
    Save(written, "scenes/Written.json");

    Scene reloaded("scenes/Written.json", 1, Scene::Kind::Level);
    EXPECT_EQ(Load("scenes/Written.json", reloaded), sourceDump);
    // Writing is a fixed point: the reloaded scene writes the same document.
    EXPECT_EQ(Write(reloaded).dump(2), written.dump(2));

    // Placements stay placements, with only what differs from the template.
    const ojson* turret = ObjectById(written, "turret1");
    ASSERT_NE(turret, nullptr);
    EXPECT_EQ((*turret)["template"], "templates/Turret.json");
    EXPECT_FALSE(turret->contains("children"));
    EXPECT_FALSE(turret->contains("behaviours"));
    EXPECT_EQ((*turret)["transform"].dump(), R"({"position":[5,0,0]})");
    EXPECT_EQ((*turret)["overrides"].size(), 4u) << turret->dump(2);
    // An unchanged placement has no overrides key at all, not an empty list.
    EXPECT_FALSE(ObjectById(written, "turret2")->contains("overrides"));
    // Defaults are left out.
    const ojson& gear = (*ObjectById(written, "hub"))["children"][0];
    // Comparing text also fixes the key order and shows that no other key is written for this
    // child.
    EXPECT_EQ(
        gear.dump(),
        R"({"id":"gear","name":"Gear","active":false,"behaviours":[{"type":"Part","fields":{"hp":4}}]})");
}

TEST_F(ContentWriterTest, EditsToALoadedSceneAreWrittenAsValuesAndOverrides) {
    Scene scene("scenes/Arena.json", 1, Scene::Kind::Level);
    Load("scenes/Arena.json", scene);
    SceneObject* second = nullptr;
    SceneObject* hub = nullptr;
    for (size_t i = 0; i < scene.RootCount(); ++i) {
        if (scene.Root(i)->Name() == "Second Turret") second = scene.Root(i);
        if (scene.Root(i)->Name() == "Hub") hub = scene.Root(i);
    }
    ASSERT_TRUE(second && hub);
    // Second Turret is a placement, so this edit must come out as an override whose path leads to
    // the child. Hub is a plain object, so its edited label is written straight into its fields.
    second->FindChild("Muzzle")->GetBehaviour<Part>()->hp = 99;
    // A reference to a behaviour is written as the id of its object plus the behaviour's type,
    // here gear and Part.
    second->GetBehaviour<Widget>()->part = hub->FindChild("Gear")->GetBehaviour<Part>();
    hub->GetBehaviour<Widget>()->label = "edited";
    // This root came from no file and has no id there; the lookup below finds it with its name as
    // id.
    SceneObject* added = scene.CreateRoot("Added Thing");
    added->AddBehaviour<Part>()->hp = 12;

    ojson doc = Write(scene);
    const ojson& overrides = (*ObjectById(doc, "turret2"))["overrides"];
    EXPECT_EQ(overrides.dump(),
              R"([{"path":"","behaviour":"Widget","fields":{"part":{"object":"gear","type":"Part"}}},)"
              R"({"path":"muzzle","behaviour":"Part","fields":{"hp":99}}])");
    EXPECT_EQ((*ObjectById(doc, "hub"))["behaviours"][0]["fields"]["label"], "edited");
    ASSERT_NE(ObjectById(doc, "Added Thing"), nullptr);

    Save(doc, "scenes/Edited.json");
    Scene reloaded("scenes/Edited.json", 1, Scene::Kind::Level);
    library.BuildScene("scenes/Edited.json", reloaded);
    // Both dumps are cut at their first newline, since the headers name different files.
    EXPECT_EQ(DumpScene(reloaded, library).substr(DumpScene(reloaded, library).find('\n')),
              DumpScene(scene, library).substr(DumpScene(scene, library).find('\n')));
}

TEST_F(ContentWriterTest, WhatCannotBeWrittenIsAnErrorNotALoss) {
    Scene scene("scenes/Arena.json", 1, Scene::Kind::Level);
    Load("scenes/Arena.json", scene);
    SceneObject* turret = nullptr;
    for (size_t i = 0; i < scene.RootCount(); ++i)
        if (scene.Root(i)->Name() == "Turret") turret = scene.Root(i);
    ASSERT_NE(turret, nullptr);
    // An override changes fields of what the template has; a child added below a placement has no
    // such form.
    turret->FindChild("Muzzle")->CreateChild("Extra");
    // An object outside the scene, so a reference to it has no id that this file could resolve.
    ObjectTemplate elsewhere("Elsewhere");
    turret->GetBehaviour<Widget>()->target = &elsewhere.Root();

    ContentErrors errors;
    // Both problems are expected from one call: the writer goes on collecting after the first
    // error and then returns no text.
    EXPECT_FALSE(SceneWriter(library).Write(scene, errors));
    EXPECT_TRUE(errors.Contains("cannot be written as a placement")) << errors.ToString();
    EXPECT_TRUE(errors.Contains("refers to object 'Elsewhere', which is not in this file"))
        << errors.ToString();
}

}  // namespace
