#pragma once
// Shows queued screens one at a time, first in, first out: the next waits until the current one hides.
#include <string>
#include <vector>

#include "platform/scene/behaviour.hpp"
#include "ui/screens/screen_base.hpp"

class ScreenManager : public engine::Behaviour {
    ARENA_BEHAVIOUR(ScreenManager, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<ScreenManager>& t);

    std::vector<engine::Ref<ScreenBase>> screens;

    // Queues the first listed screen whose object bears `screenName`. Throws std::logic_error when none
    // does; nothing is queued then.
    void Show(std::string screenName);
    // Hides the current screen and shows the next waiting one, if any.
    void HideCurrent();

    void AddToQueue(ScreenBase& screen);
    void ProceedQueue();
    void CheckQueue();

    void OnFirstFrame() override;

    ScreenBase* Current() const { return _current.Get(); }
    size_t Waiting() const { return _queue.size(); }

private:
    std::vector<engine::Ref<ScreenBase>> _queue;
    engine::Ref<ScreenBase> _current;
    bool hiding_ = false;  // inside HideCurrent: the hide's own notice does not advance the queue
};
