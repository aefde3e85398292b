// The save record's item queries over the resource catalogue.
#include <algorithm>

#include "platform/content/resources.hpp"
#include "progress/items/player_gun_definition.hpp"
#include "progress/items/player_skin_definition.hpp"
#include "progress/save/save_data.hpp"

namespace {

// Stops at the first match, so when two definitions share an id the earlier one wins. The id is
// compared as it stands, an empty one included.
template <class T>
std::shared_ptr<T> FirstWithId(const std::string& id) {
    for (auto& item : engine::Resources::All<T>())
        if (item->id == id) return item;
    return nullptr;
}

// Walks the catalogue, not the ids: with ids c, x, a and a catalogue of a, b, c the result is a,
// c. An id without a definition is dropped silently, and an id listed twice still yields its
// definition once.
template <class T>
std::vector<std::shared_ptr<T>> AllListed(const std::vector<std::string>& ids) {
    std::vector<std::shared_ptr<T>> out;
    for (auto& item : engine::Resources::All<T>())
        if (std::find(ids.begin(), ids.end(), item->id) != ids.end()) out.push_back(item);
    return out;
}

}  // namespace

std::shared_ptr<PlayerGunDefinition> SaveData::GetEquippedGun() const {
    return FirstWithId<PlayerGunDefinition>(EquippedGunID);
}

std::shared_ptr<Skins::PlayerSkinDefinition> SaveData::GetEquippedSkin() const {
    return FirstWithId<Skins::PlayerSkinDefinition>(EquippedSkinID);
}

std::vector<std::shared_ptr<PlayerGunDefinition>> SaveData::GetUnlockedGuns() const {
    return AllListed<PlayerGunDefinition>(UnlockedGunsID);
}

std::vector<std::shared_ptr<Skins::PlayerSkinDefinition>> SaveData::GetUnlockedSkins() const {
    return AllListed<Skins::PlayerSkinDefinition>(UnlockedSkinsID);
}
