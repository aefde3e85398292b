/*
 * Holds a win back until the next level is ready, then shows the progress towards the next gun.
 * GameOver only marks the win; OnFrame follows the current mode and decides when to call Show.
 * Show gathers the shop's guns, the owned ids and the balance, then drives the screen and, on a
 * reveal, the popup.
 */
#include "progress/unlock/unlock_flow.hpp"

#include "core/base_game_mode.hpp"
#include "core/flow_record.hpp"
#include "core/game_controller.hpp"
#include "platform/scene/engine.hpp"
#include "platform/scene/scene_object.hpp"
#include "progress/items/item_data.hpp"
#include "progress/save/save_data.hpp"
#include "progress/save/save_manager.hpp"
#include "progress/shop/gun_shop.hpp"
#include "progress/unlock/unlock_popup.hpp"
#include "progress/unlock/unlock_progress.hpp"
#include "progress/unlock/unlock_screen.hpp"

void UnlockFlow::Reflect(engine::TypeBuilder<UnlockFlow>& t) {
    t.Field("Screen", &UnlockFlow::Screen)
        .Field("Popup", &UnlockFlow::Popup)
        .Field("Items", &UnlockFlow::Items)
        .Operation("Close", &UnlockFlow::Close);
}

bool UnlockFlow::Showing() const {
    return Screen && Screen->Obj().ActiveFlag();
}

void UnlockFlow::OnFrame() {
    // Each level brings its own mode; hear how its match ends.
    if (!mode) {
        // Looked up only while the reference is empty, so each mode found is subscribed to once.
        mode = engine::Ref<BaseGameMode>(engine::Engine::Current().FindFirst<BaseGameMode>());
        if (mode) mode->OnGameOver.Subscribe(this, &UnlockFlow::GameOver);
    }
    if (!pending) return;
    GameController* game = engine::Engine::Current().FindFirst<GameController>();
    // The next level's start screen: a new mode, ready, and the game waiting for the tap.
    if (!game || !game->PendingGameStart() || !mode || mode == wonMode || !mode->IsGameBegin) return;
    // Cleared before Show, which may return early: the win is then used up and not tried again on
    // later frames.
    pending = false;
    Show();
}

void UnlockFlow::GameOver(Player* /*leader*/, bool win) {
    if (!win) return;
    pending = true;
    // Remembered so that OnFrame can tell the mode just won, which may still be around for some
    // frames, from the next level's.
    wonMode = mode;
}

void UnlockFlow::Show() {
    GunShop* shop = engine::Engine::Current().FindFirst<GunShop>();
    GameController* game = engine::Engine::Current().FindFirst<GameController>();
    SaveManager* saves = engine::Engine::Current().FindFirst<SaveManager>();
    if (!Screen || !shop || !game || !saves) return;
    SaveData* record = saves->Get<SaveData>();
    if (!record) return;
    std::vector<std::shared_ptr<PlayerGunDefinition>> guns;
    for (const auto& g : shop->Guns) guns.push_back(g.Shared());
    // With a price of 400, a balance of 300 gives 0.75, and 500 is clamped to 1.
    const UnlockProgress next = UnlockProgress::Towards(guns, record->UnlockedGunsID, game->Money());
    if (!next.gun) return;

    Screen->Obj().SetActive(true);
    Screen->Setup();
    Screen->SetPercent(next.progress);
    // insert().second is true only the first time an id goes in. The price test comes first, so a
    // gun that is not yet affordable is not recorded and can still be revealed later.
    const bool reached = next.progress >= 1.0f && revealed.insert(next.gun->id).second;
    FlowRecord::NoteIfRecording("unlock_screen_shown")
        .Str("gun", next.gun->id)
        .Float("progress", next.progress)
        .Bool("revealed", reached);
    Screen->CheckIfUnlocked(reached);
    // Short of a reveal the popup stays out of it; a revealed gun with no matching item shows on
    // the screen alone.
    if (!reached || !Popup) return;
    for (const auto& item : Items) {
        if (item && item->id == next.gun->id) {
            Popup->Show(*item);
            break;
        }
    }
}

void UnlockFlow::Close() {
    FlowRecord::NoteIfRecording("button_pressed").Str("screen", "unlock").Str("button", "next");
    // The check keeps the popup's closed event from firing when no popup was open.
    if (Popup && Popup->Obj().ActiveFlag()) Popup->ClosePopup();
    if (Screen) Screen->Hide();
}
