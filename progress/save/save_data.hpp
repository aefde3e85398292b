#pragma once
// The progress record kept in the progress file: level, money, equipped and unlocked items.
//
// Field names are the ones the file records; readers elsewhere match members by them. The item queries
// read the running game's resource catalogue anew at every call (they run when a level begins, when the
// shop is made and at start).
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Base of progress records: when the record was first created and last loaded, as decimal text of
// kind-tagged dates. Nothing reads them back; they are kept for whoever looks at the file.
class PlayerGunDefinition;
namespace Skins {
class PlayerSkinDefinition;
}

class SaveDataBase {
public:
    virtual ~SaveDataBase() = default;

    std::string startDate;
    std::string lastLaunchDate;

    // Stamps startDate with the given kind-tagged date.
    virtual void Init(std::int64_t nowBinary);
};

class SaveData : public SaveDataBase {
public:
    // The highest level a record may hold: the level after it must still be a level.
    static constexpr std::int32_t kMaxLevel = INT32_MAX - 1;

    std::int32_t Level = 0;  // 0-based; shown to the user as Level + 1
    std::int32_t Money = 0;
    std::string EquippedGunID;
    std::string EquippedSkinID;
    std::vector<std::string> UnlockedGunsID;   // in order of unlocking, no duplicates
    std::vector<std::string> UnlockedSkinsID;  // in order of unlocking, no duplicates

    // Resets every field to its construction value and stamps startDate.
    void Init(std::int64_t nowBinary) override;

    // Append the id unless the list already holds it (ordinal comparison).
    void AddUnlockedGun(std::string_view id);
    void AddUnlockedSkin(std::string_view id);

    bool operator==(const SaveData& o) const;

    // The first definition in catalogue order whose id equals the equipped id; none when nothing matches.
    std::shared_ptr<PlayerGunDefinition> GetEquippedGun() const;
    std::shared_ptr<Skins::PlayerSkinDefinition> GetEquippedSkin() const;
    // Every definition whose id is in the unlocked list, in catalogue order (not list order).
    std::vector<std::shared_ptr<PlayerGunDefinition>> GetUnlockedGuns() const;
    std::vector<std::shared_ptr<Skins::PlayerSkinDefinition>> GetUnlockedSkins() const;
};
