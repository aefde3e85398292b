/*
 * Checks how a progress record turns its stored ids into item definitions. The fixture writes
 * small JSON assets to a folder, builds library, catalogue and scope on top of each other, and the
 * queries then find the catalogue without being handed it. That works while the scope lives, so it
 * has to exist before a query runs.
 */
#include <gtest/gtest.h>
#include "tests/support/test_folder.hpp"

#include <filesystem>
#include <fstream>

#include "platform/content/asset_kinds.hpp"
#include "platform/content/content_library.hpp"
#include "platform/content/resources.hpp"
#include "progress/items/item_asset_kinds.hpp"
#include "progress/items/player_gun_definition.hpp"
#include "progress/items/player_skin_definition.hpp"
#include "progress/save/save_data.hpp"

using namespace engine;

namespace {

// A content folder whose catalogue holds three guns and two skins.
class SaveItemQueries : public ::testing::Test {
protected:
    SaveItemQueries() {
        dir = test::TestFolder("arena-items");
        std::filesystem::remove_all(dir);
        // The rifle is written before the pistol although its file name sorts later, so the order
        // of writing differs from the order of names.
        Write("resources/guns/b_rifle.json", "PlayerGunDefinition", "rifle");
        Write("resources/guns/a_pistol.json", "PlayerGunDefinition", "pistol");
        Write("resources/guns/c_shotgun.json", "PlayerGunDefinition", "shotgun");
        Write("resources/skins/a_red.json", "PlayerSkinDefinition", "red");
        Write("resources/skins/b_blue.json", "PlayerSkinDefinition", "blue");
        RegisterItemAssetKinds(kinds);
        library = std::make_unique<ContentLibrary>(dir, kinds);
        catalogue = std::make_unique<ResourceCatalogue>(*library);
        scope = std::make_unique<ResourcesScope>(*catalogue);
    }
    ~SaveItemQueries() override {
        // The scope goes first, so the catalogue is no longer on offer to queries when its files
        // are deleted.
        scope.reset();
        std::filesystem::remove_all(dir);
    }
    void Write(const std::string& path, const std::string& kind, const std::string& id) {
        std::filesystem::create_directories((dir / path).parent_path());
        // The temporary stream closes at the end of the statement, so the JSON is on disk before
        // the library is built.
        std::ofstream(dir / path) << R"({"kind": ")" << kind << R"(", "fields": {"id": ")" << id
                                  << R"(", "price": 10, "friendlyName": ")" << id << R"("}})";
    }
    static std::vector<std::string> Ids(const auto& items) {
        std::vector<std::string> ids;
        for (auto& i : items) ids.push_back(i->id);
        return ids;
    }

    std::filesystem::path dir;
    AssetKindRegistry kinds;
    std::unique_ptr<ContentLibrary> library;
    std::unique_ptr<ResourceCatalogue> catalogue;
    std::unique_ptr<ResourcesScope> scope;
    SaveData save;
};

}  // namespace

// The save names the shotgun before the pistol, yet the result has the pistol first: the stored
// list acts as a filter, not as an order.
TEST_F(SaveItemQueries, UnlockedItemsComeInCatalogueOrderAndUnknownIdsAreSkipped) {
    save.UnlockedGunsID = {"shotgun", "nothing-like-it", "pistol"};
    save.UnlockedSkinsID = {"blue"};
    EXPECT_EQ(Ids(save.GetUnlockedGuns()), (std::vector<std::string>{"pistol", "shotgun"}));
    EXPECT_EQ(Ids(save.GetUnlockedSkins()), (std::vector<std::string>{"blue"}));
}

TEST_F(SaveItemQueries, EquippedItemIsTheOneWithThatIdOrNone) {
    EXPECT_EQ(save.GetEquippedGun(), nullptr);  // "" matches no definition
    save.EquippedGunID = "rifle";
    save.EquippedSkinID = "red";
    ASSERT_NE(save.GetEquippedGun(), nullptr);
    EXPECT_EQ(save.GetEquippedGun()->id, "rifle");
    EXPECT_EQ(save.GetEquippedSkin()->id, "red");
    save.EquippedGunID = "Rifle";  // ordinal comparison
    EXPECT_EQ(save.GetEquippedGun(), nullptr);
}
