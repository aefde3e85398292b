#pragma once
// A headless engine with the input module and the event system, and helpers to build interface trees.
#include <gtest/gtest.h>

#include <string>

#include "platform/input/input_module.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/pointer_router.hpp"
#include "platform/ui/rect_transform.hpp"
#include "support/engine_fixture.hpp"

namespace test {

class UiFixture : public EngineFixture {
protected:
    UiFixture() {
        engine.AddModule(&input);
        engine.AddModule(&events);
        input.GetScreen().SetSize(1080, 1920);
    }
    ~UiFixture() override {
        // The engine outlives these members and tears the scenes down after them.
        engine.RemoveModule(&events);
        engine.RemoveModule(&input);
    }

    engine::Canvas* MakeCanvas(std::string name = "Canvas", engine::Vec2 reference = {1080, 1920},
                               float match = 0.0f) {
        engine::SceneObject* o = engine::SceneObject::Create(std::move(name));
        auto* c = o->AddBehaviour<engine::Canvas>();
        c->referenceResolution = reference;
        c->matchWidthOrHeight = match;
        return c;
    }

    // An element under `parent` with the given anchors, anchored position, size delta and pivot.
    static engine::RectTransform* Element(engine::SceneObject& parent, std::string name,
                                          engine::Vec2 anchorMin, engine::Vec2 anchorMax,
                                          engine::Vec2 position, engine::Vec2 size,
                                          engine::Vec2 pivot = {0.5f, 0.5f}) {
        auto* rt = parent.CreateChild(std::move(name))->AddBehaviour<engine::RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->anchoredPosition = position;
        rt->sizeBeyondAnchors = size;
        rt->pivot = pivot;
        return rt;
    }
    // A centred element of `size` at `position` carrying an image (a hit target).
    static engine::Image* Box(engine::SceneObject& parent, std::string name, engine::Vec2 position,
                              engine::Vec2 size) {
        auto* rt = Element(parent, std::move(name), {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
        return rt->Obj().AddBehaviour<engine::Image>();
    }

    // Screen pixels of an element's rect (on a screen canvas).
    static engine::Rect PixelRect(const engine::RectTransform& rt) {
        engine::Vec3 c[4];
        rt.WorldCorners(c);
        return engine::Rect::MinMax({c[0].x, c[0].y}, {c[2].x, c[2].y});
    }

    // One frame with a press, a move or a release of the primary pointer injected before it.
    void Press(engine::Vec2 p) {
        input.Pointer().Press(p);
        engine.Tick();
    }
    void Move(engine::Vec2 p) {
        input.Pointer().MoveTo(p);
        engine.Tick();
    }
    void Release(engine::Vec2 p) {
        input.Pointer().Release(p);
        engine.Tick();
    }

    engine::InputModule input;
    engine::PointerRouter events{input};
};

}  // namespace test
