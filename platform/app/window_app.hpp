#pragma once
// The desktop shell: an SDL2 window with an OpenGL ES 3 context, the renderer drawing the engine's frames
// into it, window events fed to the engine (focus into the focus hook; closing the window, Ctrl+C or
// SIGTERM into the quit hook), mouse and touch handed to a pointer callback, Escape to a back callback,
// and frame pacing at a target frame rate. In fixed-step mode (replays, tests) frames are not paced: the
// engine's own clock decides.
//
//     auto app = WindowApp::Create(engine, {}, error);   // nullptr: print error, suggest --headless
//     app->SetPointerHandler([&](const PointerEvent& e) { input.Feed(e); });
//     app->Run();
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/app/pointer_event.hpp"

namespace engine {

class Engine;
class GlRenderer;
class RenderModule;

struct WindowOptions {
    std::string title = "Arena";
    int width = 540;  // portrait by default
    int height = 960;
    int targetFrameRate = 60;  // 0: as fast as vsync allows
    bool vsync = true;
    bool fixedStep = false;
    bool hidden = false;
    // False: the window's focus changes are not passed to the engine (a replay plays the recorded ones).
    bool forwardFocus = true;
};

class WindowApp {
public:
    // Opens the window and adds its render module to `engine`; nullptr with `error` (one line) when there
    // is no display or no GLES3 context.
    static std::unique_ptr<WindowApp> Create(Engine& engine, const WindowOptions& options,
                                             std::string& error);
    // What the game prints when it cannot open a window.
    static std::string MissingDisplayMessage(const std::string& detail);
    ~WindowApp();
    WindowApp(const WindowApp&) = delete;
    WindowApp& operator=(const WindowApp&) = delete;

    void SetPointerHandler(std::function<void(const PointerEvent&)> handler) {
        pointer_ = std::move(handler);
    }
    // Heard when Escape (or a phone's back button) goes down.
    void SetBackHandler(std::function<void()> handler) { back_ = std::move(handler); }
    void SetTargetFrameRate(int fps) { options_.targetFrameRate = fps; }

    // Handles pending window events without running a frame.
    void PumpEvents();
    // One frame: events, the engine's tick (which draws), present, pacing. False once quitting: the quit
    // hook has then run and no further frame should be asked for.
    bool Frame();
    // Frames until quit (or `maxFrames`, when not negative); the quit hook runs either way.
    void Run(int maxFrames = -1);
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // Put events on SDL's queue as the system would (replays and tests drive the window this way); they
    // are handled at the next PumpEvents or Frame. Mouse positions are window points from the top-left.
    void PostFocus(bool focused);
    void PostQuit();
    void PostMouse(PointerEvent::Phase phase, int x, int y);

    RenderModule& Render() { return *render_; }
    GlRenderer& Gpu() { return *gpu_; }
    // The game screen inside the window: the drawable, or its letterboxed portrait part.
    int DrawableWidth() const { return width_; }
    int DrawableHeight() const { return height_; }
    int LetterboxX() const { return originX_; }
    int LetterboxY() const { return originY_; }
    uint32_t WindowId() const;

private:
    struct Key {};

public:
    WindowApp(Key, Engine& engine, const WindowOptions& options);

private:
    void UpdateDrawableSize();
    void SendQuitOnce();

    Engine& engine_;
    WindowOptions options_;
    void* window_ = nullptr;   // SDL_Window
    void* context_ = nullptr;  // SDL_GLContext
    std::unique_ptr<GlRenderer> gpu_;
    std::unique_ptr<RenderModule> render_;
    std::function<void(const PointerEvent&)> pointer_;
    std::function<void()> back_;
    int width_ = 0, height_ = 0;              // the game screen
    int targetWidth_ = 0, targetHeight_ = 0;  // the whole drawable
    int originX_ = 0, originY_ = 0;           // the game screen's corner in it
    bool mouseDown_ = false;
    bool quitRequested_ = false;
    bool quitSent_ = false;
    std::chrono::steady_clock::time_point nextFrame_;
};

}  // namespace engine
