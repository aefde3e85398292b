/*
 * Adds the type descriptions of the rect transform, the canvas types and the widgets listed here
 * to the type registry; a behaviour type missing from the list is not registered by this call.
 */
#include "platform/ui/ui_types.hpp"

#include "platform/reflect/type_info.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/joystick.hpp"
#include "platform/ui/model_preview.hpp"
#include "platform/ui/rect_mask.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/snap_scroll_view.hpp"
#include "platform/ui/text.hpp"

namespace engine {

void RegisterUiTypes() {
    TypeRegistry::Add(TypeOf<RectTransform>());
    TypeRegistry::Add(TypeOf<Canvas>());
    TypeRegistry::Add(TypeOf<CanvasGroup>());
    TypeRegistry::Add(TypeOf<Image>());
    TypeRegistry::Add(TypeOf<Text>());
    TypeRegistry::Add(TypeOf<ModelPreview>());
    TypeRegistry::Add(TypeOf<RectMask>());
    TypeRegistry::Add(TypeOf<Button>());
    TypeRegistry::Add(TypeOf<Joystick>());
    // FixedJoystick has no include of its own; its declaration comes in with the headers above.
    TypeRegistry::Add(TypeOf<FixedJoystick>());
    TypeRegistry::Add(TypeOf<SnapScrollView>());
}

}  // namespace engine
