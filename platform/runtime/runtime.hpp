#pragma once
// Everything a running game needs: the engine and its modules, made in frame-slot order and torn down
// in the safe order (scenes first, while their modules can still hear them leave; then the modules;
// then the engine). The window app, the headless app and whole-game tests all start from one.
#include <memory>

#include "platform/ai/behaviour_tree_module.hpp"
#include "platform/animation/animation_module.hpp"
#include "platform/camera/camera_module.hpp"
#include "platform/input/input_module.hpp"
#include "platform/navigation/navigation_module.hpp"
#include "platform/physics/physics_module.hpp"
#include "platform/scene/engine.hpp"
#include "platform/tween/tween_manager.hpp"
#include "platform/ui/event_system.hpp"

namespace engine {

class Runtime {
public:
    explicit Runtime(std::unique_ptr<Clock> clock = std::make_unique<SimulatedClock>());
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    Engine& GetEngine() { return engine_; }
    InputModule& Input() { return input_; }
    EventSystem& Events() { return events_; }
    PhysicsModule& Physics() { return physics_; }
    NavigationModule& Navigation() { return navigation_; }
    BehaviourTreeModule& Trees() { return trees_; }
    TweenManager& Tweens() { return tweens_; }
    AnimationModule& Animation() { return animation_; }
    CameraModule& Cameras() { return cameras_; }

private:
    Engine engine_;
    InputModule input_;
    EventSystem events_;
    PhysicsModule physics_;
    NavigationModule navigation_;
    BehaviourTreeModule trees_;
    TweenManager tweens_;
    AnimationModule animation_;
    CameraModule cameras_;
};

}  // namespace engine
