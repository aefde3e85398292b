#pragma once
// A bar of several images filled one after another from the left, each in proportion to its width.
#include <vector>

#include "platform/ui/image.hpp"
#include "ui/kit/progressbar_base.hpp"

namespace KelvaneTessal::Core {

class MultiImageProgressbar : public ProgressbarBase {
    ARENA_BEHAVIOUR(MultiImageProgressbar, ProgressbarBase)
public:
    static void Reflect(engine::TypeBuilder<MultiImageProgressbar>& t);

    std::vector<engine::Ref<engine::Image>> images;

    void SetValue(float v) override;
    void OnFirstFrame() override;

    // The sum of the images' widths (taken on the first frame, or now when asked before it).
    float TotalWidth() const;

private:
    float _totalWidth = 0.0f;
};

}  // namespace KelvaneTessal::Core
