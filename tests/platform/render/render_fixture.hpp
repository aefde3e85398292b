#pragma once
// A headless engine plus a render module, with helpers to draw it offscreen and read pixels back.
// Pixel tests skip (with the reason) when no offscreen GL context can be made.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/render/camera.hpp"
#include "platform/render/gl_renderer.hpp"
#include "platform/render/offscreen_context.hpp"
#include "platform/render/render_module.hpp"
#include "platform/render/screenshot.hpp"
#include "platform/scene/scene_object.hpp"
#include "support/engine_fixture.hpp"

namespace test {

struct Rgba {
    int r, g, b, a;
};

class Picture {
public:
    Picture(int w, int h, std::vector<uint8_t> px) : w_(w), h_(h), px_(std::move(px)) {}
    // Pixels from the bottom-left corner, like screen points.
    Rgba At(int x, int y) const {
        const uint8_t* p = &px_[(size_t(y) * size_t(w_) + size_t(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    int Width() const { return w_; }
    int Height() const { return h_; }
    // How many pixels satisfy `pred`.
    template <class F>
    int Count(F pred) const {
        int n = 0;
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) n += pred(At(x, y)) ? 1 : 0;
        return n;
    }

private:
    int w_, h_;
    std::vector<uint8_t> px_;
};

inline bool IsReddish(Rgba c) {
    return c.r > 100 && c.g < 40 && c.b < 40;
}
inline bool Near(Rgba c, Rgba want, int tolerance = 8) {
    return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
           std::abs(c.b - want.b) <= tolerance;
}

class RenderFixture : public EngineFixture {
protected:
    void SetUp() override {
        std::string why;
        context_ = engine::OffscreenContext::Create(why);
        if (!context_) GTEST_SKIP() << "no offscreen OpenGL ES 3 context: " << why;
        gpu_ = std::make_unique<engine::GlRenderer>();
    }
    void TearDown() override {
        target_.reset();
        gpu_.reset();
        context_.reset();
    }

    // A camera at `position` looking at the origin, black background.
    engine::Camera* AddCamera(engine::Vec3 position = {0, 0, -10}) {
        auto* o = engine::SceneObject::Create("Main Camera");
        o->SetTag("MainView");
        o->SetPosition(position);
        o->LookAt({0, 0, 0});
        auto* cam = o->AddBehaviour<engine::Camera>();
        cam->BackgroundColor = engine::Color::Black();
        cam->SetPixelSize(96, 96);
        return cam;
    }

    // One frame's 3D views and interface pass, drawn by one renderer kept for the whole test (as a window
    // keeps its own).
    Picture Render(int w = 96, int h = 96) {
        if (!target_ || target_->Width() != w || target_->Height() != h)
            target_ = std::make_unique<engine::OffscreenTarget>(w, h);
        target_->Bind();
        module.DrawFrame(*gpu_, w, h);
        module.DrawUi(*gpu_, w, h);
        std::vector<uint8_t> px;
        gpu_->ReadPixels(w, h, px);
        return Picture(w, h, std::move(px));
    }

    engine::RenderModule module{engine};
    std::unique_ptr<engine::OffscreenContext> context_;
    std::unique_ptr<engine::GlRenderer> gpu_;
    std::unique_ptr<engine::OffscreenTarget> target_;
};

}  // namespace test
