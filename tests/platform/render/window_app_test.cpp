/*
 * Opens a real application window on the engine and checks what passes between the two: focus
 * changes and quit requests become behaviour hooks, mouse input becomes pointer events, and frames
 * lead to draw calls. The fixture's members prepare the ground in declaration order, first muting
 * the leak checker and then securing an X display, before SetUp creates the app. Without a display
 * or a window its tests are skipped, not failed. A last test outside the fixture covers the error
 * text when no display can be reached.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/app/window_app.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/render_module.hpp"
#include "support/engine_fixture.hpp"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

extern char** environ;

using namespace engine;

namespace {

// Records the application hooks it receives.
class AppHookProbe : public Behaviour {
    ARENA_BEHAVIOUR(AppHookProbe, Behaviour)
public:
    std::vector<std::string> seen;
    void OnFocusChanged(bool focused) override { seen.push_back(focused ? "focus" : "blur"); }
    void OnQuit() override { seen.push_back("quit"); }
};

// SDL's D-Bus connection and the X11 GL driver keep allocations for the life of the process (they are
// theirs, not ours); the leak checker is told to ignore what is allocated while a window test runs.
class IgnoreLibraryLeaks {
public:
#if defined(__SANITIZE_ADDRESS__)
    // The mute is a per-thread counter, so this call needs its matching enable in the destructor,
    // on the same thread.
    IgnoreLibraryLeaks() {
        __lsan_disable();
    }
    ~IgnoreLibraryLeaks() {
        __lsan_enable();
    }
#endif
};

// A private X server for the test when there is no display: Xvfb on a display number of its own.
class VirtualDisplay {
public:
    VirtualDisplay() {
        // An empty DISPLAY counts as none. One that is set is used as it stands, and pid_ stays -1
        // so that the destructor leaves the variable alone.
        if (const char* d = std::getenv("DISPLAY"); d && *d) {
            ready_ = true;
            return;
        }
        // The process id spreads test processes over displays 100 to 899: pid 12345 leaves 345, so
        // the display is :445.
        int number = 100 + int(::getpid() % 800);
        std::string display = ":" + std::to_string(number);
        std::string xvfb = "/usr/bin/Xvfb";
        if (!std::filesystem::exists(xvfb)) {
            why_ = "Xvfb is not installed (scripts/install-deps.sh installs it)";
            return;
        }
        const char* argv[] = {xvfb.c_str(),  display.c_str(), "-screen", "0",
                              "640x1024x24", "-nolisten",     "tcp",     nullptr};
        if (posix_spawn(&pid_, xvfb.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
            why_ = "Xvfb could not be started";
            return;
        }
        auto socket = "/tmp/.X11-unix/X" + std::to_string(number);
        // The socket appearing is the sign that the server is up. The wait gives up after 100
        // sleeps of 50 ms, about five seconds.
        for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!std::filesystem::exists(socket)) {
            why_ = "Xvfb did not come up on " + display;
            return;
        }
        ::setenv("DISPLAY", display.c_str(), 1);
        ready_ = true;
    }
    ~VirtualDisplay() {
        // This also stops a server that was started but never came up, as pid_ is already set
        // then. Waiting reaps the child, and clearing DISPLAY makes the next fixture start a
        // server of its own.
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
            ::unsetenv("DISPLAY");
        }
    }
    bool Ready() const { return ready_; }
    const std::string& Why() const { return why_; }

private:
    pid_t pid_ = -1;
    bool ready_ = false;
    std::string why_;
};

class Window : public test::EngineFixture {
protected:
    void SetUp() override {
        if (!display_.Ready()) GTEST_SKIP() << "no display for a window: " << display_.Why();
        std::string error;
        WindowOptions options;
        options.fixedStep = true;
        options.width = 90;
        options.height = 160;
        app_ = WindowApp::Create(engine, options, error);
        if (!app_) GTEST_SKIP() << error;
        probe_ = SceneObject::Create("Probe")->AddBehaviour<AppHookProbe>();
    }
    // The window closes here, while the X server is still running; the server stops later, when
    // display_ is destroyed.
    void TearDown() override { app_.reset(); }

    // Declared first, so it is built before the display and the app and destroyed after them,
    // which keeps their setup and teardown muted too.
    IgnoreLibraryLeaks ignore_;
    VirtualDisplay display_;
    std::unique_ptr<WindowApp> app_;
    AppHookProbe* probe_ = nullptr;
};

TEST_F(Window, FocusAndQuitHooksComeFromWindowEvents) {
    app_->PumpEvents();  // whatever the window manager says on opening
    // Focus changes from opening the window would otherwise come before the posted pair and break
    // the exact comparison below.
    probe_->seen.clear();
    app_->PostFocus(false);
    app_->PostFocus(true);
    EXPECT_TRUE(app_->Frame());
    EXPECT_EQ(probe_->seen, (std::vector<std::string>{"blur", "focus"}));

    // After a quit, Frame returns false without advancing the engine, so this count must not move.
    uint64_t frames = engine.TimeData().frameCount;
    app_->PostQuit();
    EXPECT_FALSE(app_->Frame());
    EXPECT_FALSE(app_->Frame());  // the hook runs once however often it is asked
    EXPECT_EQ(engine.TimeData().frameCount, frames);
    EXPECT_EQ(probe_->seen.back(), "quit");
    EXPECT_EQ(std::count(probe_->seen.begin(), probe_->seen.end(), "quit"), 1);
}

TEST_F(Window, MouseBecomesAPointerFromTheBottomLeftAndFramesDraw) {
    std::vector<PointerEvent> got;
    app_->SetPointerHandler([&](const PointerEvent& e) { got.push_back(e); });
    app_->PostMouse(PointerEvent::Phase::Down, 10, 20);
    app_->PostMouse(PointerEvent::Phase::Move, 12, 20);
    app_->PostMouse(PointerEvent::Phase::Up, 12, 20);

    auto* cam = SceneObject::Create("Main Camera");
    cam->SetTag("MainView");
    cam->SetPosition({0, 0, -5});
    cam->AddBehaviour<Camera>();
    auto* cube = SceneObject::Create("Cube")->AddBehaviour<MeshRenderer>();
    cube->Shape = MeshShape::Cube;
    app_->Run(3);
    // Later lines index got, so a wrong count has to end the test here.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].phase, PointerEvent::Phase::Down);
    // Posted positions are in window units from the top left, while the handler gets drawable
    // pixels from the bottom left. With a 180 x 320 drawable behind the 90 x 160 window, (10, 20)
    // arrives as (20, 280).
    EXPECT_FLOAT_EQ(got[0].position.x, 10.0f * float(app_->DrawableWidth()) / 90.0f);
    EXPECT_FLOAT_EQ(got[0].position.y,
                    float(app_->DrawableHeight()) - 20.0f * float(app_->DrawableHeight()) / 160.0f);
    EXPECT_EQ(got[1].phase, PointerEvent::Phase::Move);
    EXPECT_EQ(got[2].phase, PointerEvent::Phase::Up);
    EXPECT_GT(app_->Gpu().Stats().drawCalls, 0u);
    EXPECT_EQ(Camera::Main()->PixelWidth(), app_->DrawableWidth());
}

TEST(WindowWithoutDisplay, SaysSoInOneLineAndPointsToHeadless) {
    const char* old = std::getenv("DISPLAY");
    // Copied before setenv, which may invalidate the pointer getenv returned; afterwards old only
    // tells whether the variable was set.
    std::string saved = old ? old : "";
    ::setenv("DISPLAY", ":9876", 1);  // nothing listens there
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    [[maybe_unused]] IgnoreLibraryLeaks ignore;
    Engine engine;
    std::string error;
    auto app = WindowApp::Create(engine, {}, error);
    EXPECT_EQ(app, nullptr);
    EXPECT_NE(error.find("--headless"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
    ::unsetenv("SDL_VIDEODRIVER");
    if (old)
        ::setenv("DISPLAY", saved.c_str(), 1);
    else
        ::unsetenv("DISPLAY");
}

}  // namespace
