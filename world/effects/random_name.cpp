/*
 * Picks one name on the first frame and writes it to the text found below the object.
 */
#include "world/effects/random_name.hpp"

#include "platform/core/log.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/ui/text.hpp"
#include "util/list_ex.hpp"

void RandomName::Reflect(engine::TypeBuilder<RandomName>& t) {
    t.Field("ValueText", &RandomName::ValueText).Field("Names", &RandomName::Names);
}

void RandomName::OnFirstFrame() {
    // This lookup replaces whatever ValueText was authored with.
    ValueText = engine::Ref<engine::Text>(Obj().FindBelow<engine::Text>());
    if (!ValueText) return;
    // With an empty list the text keeps its authored content.
    if (Names.empty()) {
        engine::Log::Warning("RandomName on '" + Obj().Name() + "' has no names to choose from");
        return;
    }
    ValueText->SetText(ListEx::RandomElement(Names));
}
