#pragma once
// When the unlock screen shows: once after each won level, over the next level's start screen, with the
// progress towards the cheapest gun not yet owned. The first time in a run that the balance reaches its
// price the gun is revealed and, when an item is authored for it, the popup presents it. Nothing shows
// once every gun is owned; buying stays in the shop. Lives in the boot scene beside the screen.
#include <set>
#include <string>
#include <vector>

#include "platform/core/object.hpp"
#include "platform/reflect/asset.hpp"
#include "platform/scene/behaviour.hpp"

class BaseGameMode;
class ItemData;
class Player;
class UnlockPopup;
class UnlockScreen;

class UnlockFlow : public engine::Behaviour {
    ARENA_BEHAVIOUR(UnlockFlow, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<UnlockFlow>& t);

    engine::Ref<UnlockScreen> Screen;
    engine::Ref<UnlockPopup> Popup;
    // What the popup shows of each gun, matched by id.
    std::vector<engine::AssetRef<ItemData>> Items;

    void OnFrame() override;
    // Wired to the screen's next button.
    void Close();

    bool Showing() const;

private:
    void GameOver(Player* leader, bool win);
    void Show();

    engine::Ref<BaseGameMode> mode;
    engine::Ref<BaseGameMode> wonMode;
    bool pending = false;
    // Remembered for this run only, not saved: a gun's reveal plays once per run.
    std::set<std::string> revealed;
};
