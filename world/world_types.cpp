/*
 * Enters the behaviours of the world folders, along with the unlock ones from progress, in the
 * engine's type registry. RegisterWorldTypes is a flat list with one Add per type and no
 * conditions, so each call registers the same set. A further type needs both its header among the
 * includes and a line in the list.
 */
#include "world/world_types.hpp"

#include "platform/reflect/type_info.hpp"
#include "progress/unlock/unlock_flow.hpp"
#include "progress/unlock/unlock_popup.hpp"
#include "progress/unlock/unlock_screen.hpp"
#include "world/effects/animation_trigger.hpp"
#include "world/effects/auto_destroy.hpp"
#include "world/effects/camera_facing_billboard.hpp"
#include "world/effects/face_camera.hpp"
#include "world/effects/fade_in_fx.hpp"
#include "world/effects/material_blink.hpp"
#include "world/effects/object_controller.hpp"
#include "world/effects/path_movement.hpp"
#include "world/effects/random_name.hpp"
#include "world/effects/rotate.hpp"
#include "world/effects/sin_movement.hpp"
#include "world/features/bump_fx.hpp"
#include "world/features/door.hpp"
#include "world/features/fooliage.hpp"
#include "world/features/laser.hpp"
#include "world/features/level_bounds_bonus.hpp"
#include "world/features/volume.hpp"
#include "world/features/water.hpp"
#include "world/grass/grass_controller.hpp"
#include "world/grass/grass_renderer.hpp"
#include "world/obstacles/destroyable_obstacle.hpp"
#include "world/obstacles/rigid_body_ex.hpp"
#include "world/obstacles/rigid_body_utils.hpp"
#include "world/obstacles/settling_piece.hpp"

void RegisterWorldTypes() {
    using engine::TypeOf;
    using engine::TypeRegistry;
    TypeRegistry::Add(TypeOf<DestroyableObstacle>());
    // The three unlock types live under progress/unlock but are registered together with the
    // world's.
    TypeRegistry::Add(TypeOf<UnlockScreen>());
    TypeRegistry::Add(TypeOf<UnlockPopup>());
    TypeRegistry::Add(TypeOf<UnlockFlow>());
    TypeRegistry::Add(TypeOf<RigidBodyEx>());
    TypeRegistry::Add(TypeOf<RigidBodyUtils>());
    // DestroyableObstacle adds this one to pieces from code as a prop breaks.
    TypeRegistry::Add(TypeOf<SettlingPiece>());
    // The grass types. GrassBlade and ScatterRandom have no entry because they are plain helper
    // classes, not behaviours. The bend follower and the marker are declared in the controller's
    // header, so they need no include of their own.
    TypeRegistry::Add(TypeOf<GrassRenderer>());
    TypeRegistry::Add(TypeOf<GrassController>());
    TypeRegistry::Add(TypeOf<GrassBendFollower>());
    TypeRegistry::Add(TypeOf<GrassObject>());
    // From here to LevelBoundsBonus come the types from world/features.
    TypeRegistry::Add(TypeOf<Water>());
    TypeRegistry::Add(TypeOf<Fooliage>());
    TypeRegistry::Add(TypeOf<BumpFx>());
    TypeRegistry::Add(TypeOf<Laser>());
    TypeRegistry::Add(TypeOf<Volume>());
    TypeRegistry::Add(TypeOf<Door>());
    TypeRegistry::Add(TypeOf<LevelBoundsBonus>());
    // The rest come from world/effects, one type for each header included from that folder, which
    // makes a forgotten one easy to spot by comparing the two lists.
    TypeRegistry::Add(TypeOf<MaterialBlink>());
    TypeRegistry::Add(TypeOf<FadeInFx>());
    TypeRegistry::Add(TypeOf<FaceCamera>());
    TypeRegistry::Add(TypeOf<Rotate>());
    TypeRegistry::Add(TypeOf<SinMovement>());
    TypeRegistry::Add(TypeOf<AutoDestroy>());
    TypeRegistry::Add(TypeOf<AnimationTrigger>());
    TypeRegistry::Add(TypeOf<RandomName>());
    TypeRegistry::Add(TypeOf<CameraFacingBillboard>());
    TypeRegistry::Add(TypeOf<ObjectController>());
    TypeRegistry::Add(TypeOf<PathMovement>());
}
