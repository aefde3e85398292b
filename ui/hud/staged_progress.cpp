/*
 * Copies a separator onto the bar at each inner boundary between stages.
 */
#include "ui/hud/staged_progress.hpp"

#include "platform/scene/engine.hpp"
#include "platform/ui/rect_transform.hpp"

void StagedProgress::Reflect(engine::TypeBuilder<StagedProgress>& t) {
    t.Field("progressbar", &StagedProgress::progressbar)
        .Field("separatorPrefab", &StagedProgress::separatorPrefab);
}

void StagedProgress::SetStages(int num) {
    const float total = progressbar->TotalWidth();
    // Spaced evenly across a bar centred on its pivot.
    for (int i = 1; i < num; ++i) {
        engine::Image* separator = engine::MakeCopy(separatorPrefab, &progressbar->Obj());
        // Positions count from the middle: a width of 300 in 3 stages puts separators at -50 and
        // 50; fewer than 2 stages add none.
        separator->GetRectTransform()->SetAnchoredPosition(
            {total / static_cast<float>(num) * static_cast<float>(i) - total * 0.5f, 0.0f});
    }
}
