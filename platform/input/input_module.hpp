#pragma once
// The engine's input subsystem: owns the screen description and the pointer, and latches the injected
// pointer events at the input step of every frame, so every behaviour of the frame reads the same state.
// The application adds it to the engine (Engine::AddModule); behaviours reach it with
// Engine::Current().FindModule<InputModule>().
#include "platform/input/pointer_input.hpp"
#include "platform/input/screen.hpp"
#include "platform/scene/engine_module.hpp"

namespace engine {

class InputModule final : public EngineModule {
public:
    Screen& GetScreen() { return screen_; }
    const Screen& GetScreen() const { return screen_; }
    PointerInput& Pointer() { return pointer_; }
    const PointerInput& Pointer() const { return pointer_; }

    void OnInput() override { pointer_.BeginFrame(); }

private:
    Screen screen_;
    PointerInput pointer_;
};

}  // namespace engine
