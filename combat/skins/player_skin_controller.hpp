#pragma once
// Dresses the character it sits on: creates a skin from a PlayerSkinDefinition as a child of the
// character and remembers the definition's key, which the save record keeps as the equipped skin.
#include <string>

#include "combat/skins/player_skin.hpp"
#include "platform/scene/behaviour.hpp"
#include "progress/items/player_skin_definition.hpp"

namespace Skins {

class PlayerSkinController : public engine::Behaviour {
    ARENA_BEHAVIOUR(PlayerSkinController, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<PlayerSkinController>& t);

    engine::Ref<PlayerSkin> Skin;
    std::string SkinId;

    // A skin made earlier stays where it is; Skin and SkinId follow the new one. A definition without a
    // skin template (or none at all) is an authoring error: logged, and nothing changes.
    void SetSkin(const PlayerSkinDefinition* playerSkinDefinition);
    bool HasSkin() const { return static_cast<bool>(Skin); }
};

}  // namespace Skins
