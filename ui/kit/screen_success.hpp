#pragma once
// The level-completed screen: the level line and the money taken in the level.
#include "platform/ui/text.hpp"
#include "ui/kit/screen_base.hpp"

namespace KelvaneTessal::Core {

class ScreenSuccess : public ScreenBase {
    ARENA_BEHAVIOUR(ScreenSuccess, ScreenBase)
public:
    static void Reflect(engine::TypeBuilder<ScreenSuccess>& t);

    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Text> MoneyText;

    using ScreenBase::Show;
    // Writes "LEVEL {level}" and "+{collectedMoney}", then shows the screen.
    void Show(int level, int collectedMoney);
};

}  // namespace KelvaneTessal::Core
