#include "ui/screens/screen_manager.hpp"

#include <stdexcept>

#include "platform/scene/scene_object.hpp"

void ScreenManager::Reflect(engine::TypeBuilder<ScreenManager>& t) {
    t.Field("screens", &ScreenManager::screens)
        .Operation("Show", &ScreenManager::Show)
        .Operation("HideCurrent", &ScreenManager::HideCurrent);
}

void ScreenManager::OnFirstFrame() {
    _queue.clear();
    // A screen that hides itself lets the next waiting one in.
    for (const auto& screen : screens)
        if (screen) screen->OnHide.Subscribe(this, &ScreenManager::ProceedQueue);
}

void ScreenManager::Show(std::string screenName) {
    for (const auto& screen : screens) {
        if (screen && screen->Obj().Name() == screenName) {
            AddToQueue(*screen);
            return;
        }
    }
    throw std::logic_error("ScreenManager::Show: no screen named '" + screenName + "' on '" + Obj().Name() +
                           "'");
}

void ScreenManager::AddToQueue(ScreenBase& screen) {
    _queue.emplace_back(&screen);
    CheckQueue();
}

void ScreenManager::CheckQueue() {
    if (!_current) ProceedQueue();
}

void ScreenManager::ProceedQueue() {
    // Inside HideCurrent the hidden screen's own notice is not a turn of the queue: the queue moves on
    // once, after the current screen is cleared, so one hide shows one next screen.
    if (hiding_ || _queue.empty()) return;
    _current = _queue.front();
    // Taken off the queue after it is shown, so a screen that queues another from its OnShow waits behind.
    if (_current) _current->Show();
    _queue.erase(_queue.begin());
}

void ScreenManager::HideCurrent() {
    hiding_ = true;
    if (_current) _current->Hide();
    hiding_ = false;
    _current = nullptr;
    ProceedQueue();
}
