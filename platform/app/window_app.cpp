/*
 * Runs the engine inside an SDL window. Create builds the window, GL context, renderer and render
 * module in that order, and the destructor takes them down in reverse. Each Frame pumps events,
 * stops if a quit was asked for, and otherwise ticks the engine, presents the picture and waits
 * for the next deadline. UpdateDrawableSize fits the portrait game screen into the drawable; the
 * renderer's origin and the pointer coordinates both depend on the numbers it stores.
 */
#include "platform/app/window_app.hpp"

#include <cmath>

#include <SDL.h>

#include <thread>

#include "platform/core/log.hpp"
#include "platform/render/gl_renderer.hpp"
#include "platform/render/render_module.hpp"
#include "platform/scene/engine.hpp"

namespace engine {

std::string WindowApp::MissingDisplayMessage(const std::string& detail) {
    return "arena: cannot open a window (" + detail + "); run with --headless to play without a display";
}

std::unique_ptr<WindowApp> WindowApp::Create(Engine& engine, const WindowOptions& options,
                                             std::string& error) {
    // EGL on X11 too, so offscreen pictures (also EGL) can share the process with the window.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = MissingDisplayMessage(SDL_GetError());
        // Shuts SDL down as a whole just when no other subsystem is in use, so other users of SDL
        // in the process keep theirs.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();  // also lets go of SDL's D-Bus connection
        return nullptr;
    }
    // Made before the window, so that each failing return below runs the destructor, which frees
    // what exists so far and balances SDL_InitSubSystem.
    auto app = std::make_unique<WindowApp>(Key{}, engine, options);
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!window) {
        error = MissingDisplayMessage(SDL_GetError());
        return nullptr;
    }
    app->window_ = window;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        error = MissingDisplayMessage(std::string("no OpenGL ES 3 context: ") + SDL_GetError());
        return nullptr;
    }
    app->context_ = context;
    SDL_GL_MakeCurrent(window, context);
    // Acts on the current context, so it follows SDL_GL_MakeCurrent. Fixed-step mode turns vsync
    // off as well, or the display's rate would hold it back.
    SDL_GL_SetSwapInterval(options.vsync && !options.fixedStep ? 1 : 0);
    try {
        app->gpu_ = std::make_unique<GlRenderer>();
    } catch (const std::exception& e) {
        error = std::string("arena: the renderer cannot start: ") + e.what();
        return nullptr;
    }
    app->render_ = std::make_unique<RenderModule>(engine);
    app->render_->AttachGpu(app->gpu_.get());
    // Needs gpu_ and render_ in place, as it skips whichever is null. It runs before AddModule, so
    // the module knows its screen size when the engine gets it.
    app->UpdateDrawableSize();
    engine.AddModule(app->render_.get());
    // The first frame's deadline counts from here.
    app->nextFrame_ = std::chrono::steady_clock::now();
    return app;
}

WindowApp::WindowApp(Key, Engine& engine, const WindowOptions& options)
    : engine_(engine), options_(options) {}

// Every step checks its member, because Create can fail halfway and leave the later ones null. The
// module leaves the engine before it is destroyed, so the engine keeps no pointer to it.
WindowApp::~WindowApp() {
    if (render_) engine_.RemoveModule(render_.get());
    render_.reset();
    gpu_.reset();  // GL objects go while their context is still there
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

uint32_t WindowApp::WindowId() const {
    return SDL_GetWindowID(static_cast<SDL_Window*>(window_));
}

void WindowApp::UpdateDrawableSize() {
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &targetWidth_, &targetHeight_);
    // At least one pixel each way, which keeps the divisions below defined when the drawable
    // reports zero.
    targetWidth_ = std::max(1, targetWidth_);
    targetHeight_ = std::max(1, targetHeight_);
    // The game is laid out for a 9:16 portrait phone: any other shape shows that shape, as large as
    // fits, centred between black bars.
    constexpr double aspect = 9.0 / 16.0;
    width_ = targetWidth_;
    height_ = targetHeight_;
    // A 1920x1080 drawable is too wide: the width becomes 608 and originX_ 656. A 1080x2400 one is
    // too tall: the height becomes 1920 and originY_ 240. The small tolerance lets a shape that
    // misses 9:16 by rounding fill the window without thin bars.
    if (double(targetWidth_) / double(targetHeight_) > aspect + 1e-3)
        width_ = std::max(1, int(std::lround(targetHeight_ * aspect)));
    else if (double(targetWidth_) / double(targetHeight_) < aspect - 1e-3)
        height_ = std::max(1, int(std::lround(targetWidth_ / aspect)));
    originX_ = (targetWidth_ - width_) / 2;
    originY_ = (targetHeight_ - height_) / 2;
    if (gpu_) gpu_->SetOrigin(originX_, originY_);
    if (render_) render_->SetScreenSize(width_, height_);
}

void WindowApp::PumpEvents() {
    SDL_Event e;
    int windowW = 1, windowH = 1;
    SDL_GetWindowSize(static_cast<SDL_Window*>(window_), &windowW, &windowH);
    // Mouse positions come in window points from the top; pointers want drawable pixels from the bottom.
    // ... and inside the letterbox, relative to the game screen's corner.
    auto toPixels = [&](float x, float y) {
        // On a high-DPI display a 540-point window can have a 1080-pixel drawable, which gives a
        // scale of 2. Results are not clamped, so a point on the bars comes out negative or beyond
        // the game screen.
        float sx = float(targetWidth_) / float(std::max(1, windowW)),
              sy = float(targetHeight_) / float(std::max(1, windowH));
        return Vec2{x * sx - float(originX_), float(targetHeight_) - y * sy - float(originY_)};
    };
    auto send = [&](PointerEvent::Phase phase, int id, Vec2 at) {
        if (pointer_) pointer_({phase, id, at});
    };
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quitRequested_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && options_.forwardFocus)
                    engine_.SendFocusChanged(true);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && options_.forwardFocus)
                    engine_.SendFocusChanged(false);
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateDrawableSize();
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) quitRequested_ = true;
                break;
            case SDL_KEYDOWN:
                // Escape on a desktop, the back button on a phone: the one key the game listens to.
                if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) &&
                    back_)
                    back_();
                break;
            case SDL_MOUSEBUTTONDOWN:
                // SDL also reports touches as mouse events under this id. The finger cases below
                // already send those, so taking them here would deliver each touch twice.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                mouseDown_ = true;
                send(PointerEvent::Phase::Down, 0, toPixels(float(e.button.x), float(e.button.y)));
                break;
            case SDL_MOUSEMOTION:
                // Movement counts just while the left button is held, so pointer 0 sends no hover
                // moves.
                if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
                send(PointerEvent::Phase::Move, 0, toPixels(float(e.motion.x), float(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                mouseDown_ = false;
                send(PointerEvent::Phase::Up, 0, toPixels(float(e.button.x), float(e.button.y)));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // SDL gives finger positions as fractions of the window, from 0 to 1, so they
                // scale by the drawable directly and need no points-to-pixels ratio.
                auto phase = e.type == SDL_FINGERDOWN ? PointerEvent::Phase::Down
                             : e.type == SDL_FINGERUP ? PointerEvent::Phase::Up
                                                      : PointerEvent::Phase::Move;
                // Fingers are numbered from 1 so they never share an id with the mouse.
                send(phase, int(e.tfinger.fingerId % 1000) + 1,
                     {e.tfinger.x * float(targetWidth_) - float(originX_),
                      (1.0f - e.tfinger.y) * float(targetHeight_) - float(originY_)});
                break;
            }
            default:
                break;
        }
    }
}

// Takes the same path as a real focus change, so with forwardFocus off the engine does not hear
// this one either.
void WindowApp::PostFocus(bool focused) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = WindowId();
    e.window.event = focused ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
}

void WindowApp::PostQuit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

// Motion and button events use different parts of the SDL_Event union, so each branch fills its
// own. The zeroed `which` keeps them from being taken for touch. A Move is dropped unless a Down
// was handled before it.
void WindowApp::PostMouse(PointerEvent::Phase phase, int x, int y) {
    SDL_Event e{};
    if (phase == PointerEvent::Phase::Move) {
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = WindowId();
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.type = phase == PointerEvent::Phase::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = WindowId();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

// Both Frame and Run can get here, and Frame may be called again after quitting; the flag keeps
// the quit hook to one call.
void WindowApp::SendQuitOnce() {
    if (quitSent_) return;
    quitSent_ = true;
    engine_.SendQuit();
}

bool WindowApp::Frame() {
    PumpEvents();
    // Checked after the events, so a quit in this batch stops before the tick. A RequestQuit made
    // during the tick still lets that frame be shown and takes effect at the next Frame.
    if (quitRequested_) {
        SendQuitOnce();
        return false;
    }
    // Offscreen pictures can share the process with their own context, so the window's is made
    // current again before drawing.
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), static_cast<SDL_GLContext>(context_));
    gpu_->ClearTarget(targetWidth_, targetHeight_);  // the bars
    engine_.Tick();
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
    if (!options_.fixedStep && options_.targetFrameRate > 0) {
        auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(1.0 / options_.targetFrameRate));
        // The deadline moves on from the previous one, not from now, so a slightly late frame
        // shortens the next wait and the average rate holds. At 60 frames a second the period is
        // about 16.7 ms, and falling more than about 67 ms behind resets it.
        nextFrame_ += period;
        auto now = std::chrono::steady_clock::now();
        if (nextFrame_ > now)
            std::this_thread::sleep_until(nextFrame_);
        else if (now - nextFrame_ > period * 4)
            nextFrame_ = now;  // far behind (a hitch): start counting again rather than racing to catch up
    }
    return true;
}

void WindowApp::Run(int maxFrames) {
    // A negative maxFrames loops until Frame returns false, by which time the quit hook has run.
    for (int i = 0; maxFrames < 0 || i < maxFrames; ++i)
        if (!Frame()) return;
    SendQuitOnce();
}

}  // namespace engine
