/*
 * Fills in both result lines before the object goes active, so the screen comes up with its new
 * numbers: level 3 with 250 collected reads "LEVEL 3" and "+250".
 */
#include "ui/kit/screen_success.hpp"

#include "platform/text/number_text.hpp"

namespace KelvaneTessal::Core {

void ScreenSuccess::Reflect(engine::TypeBuilder<ScreenSuccess>& t) {
    t.Field("levelText", &ScreenSuccess::levelText).Field("MoneyText", &ScreenSuccess::MoneyText);
}

void ScreenSuccess::Show(int level, int collectedMoney) {
    levelText->SetText("LEVEL " + engine::text::DecimalText(level));
    MoneyText->SetText("+" + engine::text::DecimalText(collectedMoney));
    ScreenBase::Show();
}

}  // namespace KelvaneTessal::Core
