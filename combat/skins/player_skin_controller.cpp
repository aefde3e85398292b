/*
 * Turns a skin definition into a live child of the character. The copy is made first and its root
 * checked afterwards; Skin and SkinId are written together only once that check passes, so they
 * keep describing the same skin.
 */
#include "combat/skins/player_skin_controller.hpp"

#include "platform/core/log.hpp"
#include "platform/scene/engine.hpp"

namespace Skins {

void PlayerSkinController::Reflect(engine::TypeBuilder<PlayerSkinController>&) {}

void PlayerSkinController::SetSkin(const PlayerSkinDefinition* playerSkinDefinition) {
    if (!playerSkinDefinition || !playerSkinDefinition->PlayerSkinPrefab) {
        engine::Log::Error("PlayerSkinController on '" + Obj().Name() + "': " +
                           (playerSkinDefinition
                                ? "skin '" + playerSkinDefinition->id + "' has no PlayerSkinPrefab"
                                : std::string("no skin definition given")));
        return;
    }
    engine::SceneObject* made = engine::MakeCopy(*playerSkinDefinition->PlayerSkinPrefab.Get(), &Obj());
    PlayerSkin* skin = made->GetBehaviour<PlayerSkin>();
    if (!skin) {
        engine::Log::Error("PlayerSkinController on '" + Obj().Name() + "': the template of skin '" +
                           playerSkinDefinition->id + "' holds no PlayerSkin on its root");
        // The copy already hangs under the character at this point, so without this it would
        // remain there with nothing referring to it.
        engine::Destroy(made);
        return;
    }
    Skin = skin;
    SkinId = playerSkinDefinition->id;
}

}  // namespace Skins
