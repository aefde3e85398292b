#pragma once
// Walks round the target to a point beside it rather than straight at it: the point lies on a circle
// about the target (the bot's current distance, kept between minDistance and maxDistance), turned by
// `arc` degrees to one side of the line between them, or by twice that, or to the other side. With
// `needSight` only points from which the target can be seen are taken, so a bot whose target hides
// behind cover walks round the cover; with a small arc and the target in view it is a sidestep that
// keeps the bot moving while it fires.
//
//   target, minDistance = 2, maxDistance = 10, arc = 60, needSight = true, eyeHeight = 1.2,
//   arriveDistance = 0.6, timeout = 3 (game seconds), stopOnEnd = false
//
// Success on arrival or when the timeout runs out (the tree then looks again); Failure when the
// target is gone, the object has no agent, or no point on either side can be reached.
#include "platform/ai/bt_task.hpp"
#include "platform/core/object.hpp"
#include "platform/math/vec3.hpp"

class Player;

class FlankTarget : public engine::Task {
public:
    void Bind(engine::TaskBinder& b) override;
    void OnStart() override;
    engine::TaskStatus OnUpdate() override;
    void OnEnd() override;

    // The point chosen at the last start (meaningful while the task runs).
    engine::Vec3 Destination() const { return destination_; }

private:
    bool Choose();

    engine::SharedVar<engine::Ref<engine::SceneObject>> target;
    engine::SharedVar<float> minDistance, maxDistance, arc, eyeHeight, arriveDistance, timeout;
    engine::SharedVar<bool> needSight, stopOnEnd;
    engine::NavAgentControl* agent_ = nullptr;
    engine::Vec3 destination_;
    double until_ = 0.0;
    bool chosen_ = false;
};
