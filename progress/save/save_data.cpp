/*
 * Gives the progress record its fresh state, its duplicate-free unlock lists and its
 * field-by-field equality.
 */
#include "progress/save/save_data.hpp"

#include <algorithm>

#include "platform/text/number_text.hpp"

namespace {

void AddUnique(std::vector<std::string>& list, std::string_view id) {
    // A repeated id keeps its first place: adding a, b, a leaves a, b.
    if (std::find(list.begin(), list.end(), id) == list.end()) list.emplace_back(id);
}

}  // namespace

void SaveDataBase::Init(std::int64_t nowBinary) {
    startDate = engine::text::DecimalText(nowBinary);
}

// lastLaunchDate is left as it was; loading stamps it separately.
void SaveData::Init(std::int64_t nowBinary) {
    Level = 0;
    Money = 0;
    EquippedGunID.clear();
    EquippedSkinID.clear();
    UnlockedGunsID.clear();
    UnlockedSkinsID.clear();
    SaveDataBase::Init(nowBinary);
}

void SaveData::AddUnlockedGun(std::string_view id) {
    AddUnique(UnlockedGunsID, id);
}

void SaveData::AddUnlockedSkin(std::string_view id) {
    AddUnique(UnlockedSkinsID, id);
}

// Lists compare in order, so the same ids unlocked in another order make two records unequal.
bool SaveData::operator==(const SaveData& o) const {
    return startDate == o.startDate && lastLaunchDate == o.lastLaunchDate && Level == o.Level &&
           Money == o.Money && EquippedGunID == o.EquippedGunID && EquippedSkinID == o.EquippedSkinID &&
           UnlockedGunsID == o.UnlockedGunsID && UnlockedSkinsID == o.UnlockedSkinsID;
}
