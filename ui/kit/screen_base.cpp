/*
 * Switches the screen's own scene object on and off; the result screens write their texts first,
 * then call this Show.
 */
#include "ui/kit/screen_base.hpp"

#include "platform/scene/scene_object.hpp"

namespace KelvaneTessal::Core {

void ScreenBase::Reflect(engine::TypeBuilder<ScreenBase>& t) {
    t.Operation("Show", &ScreenBase::Show).Operation("Hide", &ScreenBase::Hide);
}

void ScreenBase::Show() {
    Obj().SetActive(true);
}

void ScreenBase::Hide() {
    Obj().SetActive(false);
}

}  // namespace KelvaneTessal::Core
