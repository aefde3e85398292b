/*
 * Wires input, pointer events, audio and optional rendering into one engine, unhooks them in
 * reverse order, and passes the project's layer rules to physics.
 */
#include "platform/runtime/runtime.hpp"

namespace engine {

Runtime::Runtime(std::unique_ptr<Clock> clock, RuntimeOptions options)
    : engine_(std::move(clock)),
      events_(input_),
      physics_(engine_),
      navigation_(engine_),
      trees_(engine_),
      tweens_(engine_),
      animation_(engine_),
      cameras_(engine_) {
    engine_.AddModule(&input_);
    engine_.AddModule(&events_);
    audio_ = options.audioDevice ? AudioSystem::CreateWithDevice() : std::make_unique<AudioSystem>();
    engine_.AddModule(audio_.get());
    if (options.renderModule) {
        render_ = std::make_unique<RenderModule>(engine_);
        engine_.AddModule(render_.get());
    }
}

Runtime::~Runtime() {
    engine_.Shutdown();
    // Each module leaves the engine before it is freed, so the engine is not left pointing at a
    // dead one.
    if (render_) engine_.RemoveModule(render_.get());
    render_.reset();
    engine_.RemoveModule(audio_.get());
    audio_.reset();
    engine_.RemoveModule(&events_);
    engine_.RemoveModule(&input_);
}

void Runtime::ApplyProjectSettings(const ProjectSettings& settings) {
    CollisionMatrix matrix;
    // Starting b at a visits each unordered pair once: (1, 2) is asked, (2, 1) is not. Only
    // non-colliding pairs are written.
    for (int a = 0; a < ProjectSettings::kLayerCount; ++a)
        for (int b = a; b < ProjectSettings::kLayerCount; ++b)
            if (!settings.LayersCollide(a, b)) matrix.Set(a, b, false);
    physics_.SetCollisionMatrix(matrix);
}

}  // namespace engine
