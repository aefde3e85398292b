// The item definition assets as the content loader reads them, and the repository's own content, which
// needs the game's asset kinds to check.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "combat/ai/ai_tasks.hpp"
#include "core/game_types.hpp"
#include "platform/content/content_check.hpp"
#include "platform/content/content_library.hpp"
#include "platform/content/resource_catalogue.hpp"
#include "platform/runtime/engine_types.hpp"
#include "progress/items/item_asset_kinds.hpp"
#include "progress/items/item_data.hpp"
#include "progress/items/player_gun_definition.hpp"
#include "progress/items/player_skin_definition.hpp"
#include "progress/items/purchase_item_data.hpp"

using namespace engine;

namespace {

// Two tests come at the content loader from opposite ends. One runs the full check over the
// repository's own content folder; the other writes a small folder under the system's temporary
// directory and reads it back as typed definitions through a ResourceCatalogue. Both fill an
// AssetKindRegistry before they build the ContentLibrary that takes it, and both collect problems
// in an error list that has to stay empty.
TEST(ItemDefinitions, RepositoryContentPassesTheCheck) {
    // The templates place the engine's and the game's behaviours.
    RegisterEngineTypes();
    RegisterGameTypes();
    AssetKindRegistry kinds;
    RegisterItemAssetKinds(kinds);
    // Bot trees such as bots/Rookie.json are part of that content, and their kind is registered
    // apart from the item kinds.
    RegisterBotTreeKind(kinds);
    ContentLibrary library(std::filesystem::path(ARENA_SOURCE_DIR) / "content", kinds);
    ContentCheckResult result = CheckAllContent(library);
    EXPECT_TRUE(result.errors.Empty()) << result.errors.ToString();
    ContentErrors errors;
    // The order of the build list matters: its first entry has to be the boot scene.
    EXPECT_EQ(library.ReadBuildList(errors).at(0), "scenes/Boot.json");
}

TEST(ItemDefinitions, DefinitionsReadBaseAndOwnFieldsAndComeFromTheCatalogueByPath) {
    // The process id in the name keeps two test runs going on at once out of each other's files.
    auto dir = std::filesystem::temp_directory_path() / ("arena_items_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "resources/guns");
    std::filesystem::create_directories(dir / "templates");
    // Each ofstream here is a temporary that closes at the end of its statement, so the files are
    // complete before the library reads them.
    std::ofstream(dir / "settings.json") << "{}";
    std::ofstream(dir / "templates/Rifle.json") << R"({"kind": "Template", "root": {"id": "rifle"}})";
    // The rifle leaves out Stars and the pistol leaves out price, so each also shows a default:
    // Stars comes back as 1 and price as 0.
    std::ofstream(dir / "resources/guns/rifle.json") << R"({"kind": "PlayerGunDefinition", "fields": {
        "id": "rifle", "price": 250, "friendlyName": "Rifle", "GunPrefab": "templates/Rifle.json"}})";
    std::ofstream(dir / "resources/guns/Pistol.json")
        << R"({"kind": "PlayerGunDefinition", "fields": {"id": "pistol", "Stars": 3}})";
    // A prefab written as null is still a valid definition: the skin loads with its id and price.
    std::ofstream(dir / "resources/Skin.json")
        << R"({"kind": "PlayerSkinDefinition", "fields": {"id": "blue", "price": 5, "PlayerSkinPrefab": null}})";
    std::ofstream(dir / "resources/Item.json") << R"({"kind": "ItemData", "fields": {
        "id": "hat", "itemName": "Hat", "color": [1, 0, 0, 1], "unlockLevel": 4}})";

    AssetKindRegistry kinds;
    RegisterItemAssetKinds(kinds);
    RegisterBotTreeKind(kinds);
    ContentLibrary library(dir, kinds);
    ResourceCatalogue catalogue(library);
    ContentErrors errors;
    auto guns = catalogue.All<PlayerGunDefinition>(&errors);
    EXPECT_TRUE(errors.Empty()) << errors.ToString();
    ASSERT_EQ(guns.size(), 2u);
    // By path, byte order: "Pistol.json" before "rifle.json".
    EXPECT_EQ(guns[0]->id, "pistol");
    EXPECT_EQ(guns[0]->Stars, 3);
    EXPECT_EQ(guns[0]->price, 0);
    EXPECT_EQ(guns[1]->id, "rifle");
    EXPECT_EQ(guns[1]->price, 250);
    EXPECT_EQ(guns[1]->friendlyName, "Rifle");
    EXPECT_EQ(guns[1]->Stars, 1);
    ASSERT_TRUE(guns[1]->GunPrefab);
    EXPECT_EQ(guns[1]->GunPrefab->Path(), "templates/Rifle.json");

    auto skins = catalogue.All<Skins::PlayerSkinDefinition>();
    ASSERT_EQ(skins.size(), 1u);
    EXPECT_EQ(skins[0]->id, "blue");
    EXPECT_EQ(skins[0]->price, 5);
    // The hat is no ItemDefinitionBase, so the count through that base below is two guns and one
    // skin, 3 of the four resource files.
    auto items = catalogue.All<ItemData>();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->color, Color(1, 0, 0, 1));
    EXPECT_EQ(items[0]->unlockLevel, 4);
    // Every item definition, gun or skin, through the common base.
    EXPECT_EQ(catalogue.All<ItemDefinitionBase>().size(), 3u);
    std::filesystem::remove_all(dir);
}

}  // namespace
