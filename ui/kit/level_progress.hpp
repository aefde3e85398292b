#pragma once
// The level line ("Level 7") with its progress bar.
#include "platform/scene/behaviour.hpp"
#include "platform/ui/text.hpp"
#include "ui/kit/progressbar_base.hpp"

namespace KelvaneTessal::Core {

class LevelProgress : public engine::Behaviour {
    ARENA_BEHAVIOUR(LevelProgress, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<LevelProgress>& t);

    engine::Ref<ProgressbarBase> progressbar;
    engine::Ref<engine::Text> levelText;

    void SetLevel(int value);
    // At once, or gliding from the last value over 0.4 s.
    void SetProgress01(float value, bool instant);

private:
    float _lastValue = 0.0f;
};

}  // namespace KelvaneTessal::Core
