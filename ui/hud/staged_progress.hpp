#pragma once
// Marks the stages of a segmented bar with evenly spaced separators.
#include "platform/reflect/field_type.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/ui/image.hpp"
#include "ui/kit/multi_image_progressbar.hpp"

class StagedProgress : public engine::Behaviour {
    ARENA_BEHAVIOUR(StagedProgress, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<StagedProgress>& t);

    engine::Ref<KelvaneTessal::Core::MultiImageProgressbar> progressbar;
    engine::TemplateRef<engine::Image> separatorPrefab;

    // `num` stages get num - 1 separators; earlier ones stay.
    void SetStages(int num);
};
