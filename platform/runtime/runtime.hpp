#pragma once
// Everything a running game needs: the engine and its modules, made in frame-slot order and torn down
// in the safe order (scenes first, while their modules can still hear them leave; then the modules;
// then the engine). The window app, the headless app and whole-game tests all start from one.
#include <memory>

#include "platform/ai/behaviour_tree_module.hpp"
#include "platform/animation/animation_module.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/camera/camera_module.hpp"
#include "platform/content/project_settings.hpp"
#include "platform/input/input_module.hpp"
#include "platform/navigation/navigation_module.hpp"
#include "platform/physics/physics_module.hpp"
#include "platform/render/render_module.hpp"
#include "platform/scene/engine.hpp"
#include "platform/tween/tween_manager.hpp"
#include "platform/ui/pointer_router.hpp"

namespace engine {

struct RuntimeOptions {
    // A render module of the runtime's own, for the headless build and screenshots (its immediate-mode
    // UI hooks run without drawing). A window brings its own instead.
    bool renderModule = true;
    // Sound through the SDL audio device (falls back to silence); otherwise a silent mixer that still
    // records what was played.
    bool audioDevice = false;
};

class Runtime {
public:
    explicit Runtime(std::unique_ptr<Clock> clock = std::make_unique<SimulatedClock>(),
                     RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    Engine& GetEngine() { return engine_; }
    InputModule& Input() { return input_; }
    PointerRouter& Events() { return events_; }
    PhysicsModule& Physics() { return physics_; }
    NavigationModule& Navigation() { return navigation_; }
    BehaviourTreeModule& Trees() { return trees_; }
    TweenManager& Tweens() { return tweens_; }
    AnimationModule& Animation() { return animation_; }
    CameraModule& Cameras() { return cameras_; }
    AudioSystem& Audio() { return *audio_; }
    // Null when a window brings its own.
    RenderModule* Render() { return render_.get(); }

    // Takes up the project's settings that the modules run by (today the physics layer matrix).
    void ApplyProjectSettings(const ProjectSettings& settings);

private:
    Engine engine_;
    InputModule input_;
    PointerRouter events_;
    PhysicsModule physics_;
    NavigationModule navigation_;
    BehaviourTreeModule trees_;
    TweenManager tweens_;
    AnimationModule animation_;
    CameraModule cameras_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<RenderModule> render_;
};

}  // namespace engine
