#pragma once
// Eases the global time scale into and out of slow motion. One ease runs at a time: each request
// abandons the previous ease where it stands and starts from the time scale it left.
#include "platform/reflect/field_type.hpp"
#include "platform/scene/routine.hpp"
#include "util/singleton.hpp"

class SlowMotionController : public Singleton<SlowMotionController> {
    ARENA_BEHAVIOUR(SlowMotionController, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<SlowMotionController>& t);

    float DurationIn = 300;   // milliseconds
    float DurationOut = 300;  // milliseconds
    float SlowmoTimeScale = 0.2f;
    bool InProgress = false;

    void ToSlowmo();
    void ToNormal();

private:
    // Progress is measured in game time, which itself runs at the scale being eased, so an ease towards a
    // small scale takes longer in real time than `durationMs`.
    engine::FrameRoutine TweenTimeScale(float to, float durationMs);
};
