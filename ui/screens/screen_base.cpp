#include "ui/screens/screen_base.hpp"

#include "platform/scene/scene_object.hpp"

namespace {
// Every screen's events start with this listener, so raising one never finds it empty.
void NothingToDo() {}
}  // namespace

void ScreenBase::Reflect(engine::TypeBuilder<ScreenBase>& t) {
    t.Field("screenName", &ScreenBase::screenName)
        .Field("priority", &ScreenBase::priority)
        .Operation("Show", &ScreenBase::Show)
        .Operation("Hide", &ScreenBase::Hide);
}

void ScreenBase::Show() {
    Obj().SetActive(true);
    OnShow.Raise();
}

void ScreenBase::Hide() {
    Obj().SetActive(false);
    OnHide.Raise();
}

// The shared empty listener is subscribed when a screen is made.
ScreenBase::ScreenBase() {
    OnShow.Subscribe(&NothingToDo);
    OnHide.Subscribe(&NothingToDo);
}
