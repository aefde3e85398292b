// Interface benchmarks over a game-sized layout: a HUD and a gun shop of cards on one screen canvas (about
// 200 elements) plus 11 world-space health bars. Measures the layout step, building the draw list, one
// hit test, and a whole headless frame with a finger held on the joystick.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/input/input_module.hpp"
#include "platform/scene/engine.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/joystick.hpp"
#include "platform/ui/pointer_router.hpp"
#include "platform/ui/rect_mask.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/snap_scroll_view.hpp"
#include "platform/ui/text.hpp"

using namespace engine;

namespace {

// Adds a child under `parent` and places it by anchors, which are fractions of the parent's
// rectangle, plus an offset and a size added to the anchored span. With anchors {0, 1} to {1, 1}
// and size {0, 80}, a card's name is as wide as its card and 80 high. The returned pointer is not
// owning; the object belongs to the scene tree.
RectTransform* Element(SceneObject& parent, const std::string& name, Vec2 aMin, Vec2 aMax, Vec2 pos,
                       Vec2 size) {
    auto* rt = parent.CreateChild(name)->AddBehaviour<RectTransform>();
    rt->anchorMin = aMin;
    rt->anchorMax = aMax;
    rt->anchoredPosition = pos;
    rt->sizeBeyondAnchors = size;
    return rt;
}

// The fixture each benchmark builds before its timed loop, so construction stays out of the
// measurement. Member order matters: `quiet` is built first and destroyed last, so it spans the
// engine's whole life, and `input` must come before `events`, whose initialiser takes a reference
// to it.
struct Interface {
    LogCapture quiet;
    Engine engine;
    InputModule input;
    PointerRouter events{input};
    // Counts what goes through `add`, hidden elements included, but not the canvas objects
    // themselves: 12 for the HUD, 45 for the screens, 62 for the shop, 3 for the joystick and 22
    // for the bars, 144 in total.
    int elements = 0;

    Interface() {
        engine.Scenes().SetBuildList({{"scenes/Boot.json", nullptr}});
        engine.Boot();
        engine.AddModule(&input);
        engine.AddModule(&events);
        // The pointer positions used by the benchmarks below are chosen for this size; changing it
        // can move them off the joystick.
        input.GetScreen().SetSize(1080, 2340);
        SceneObject* root = SceneObject::Create("Canvas");
        root->AddBehaviour<Canvas>();
        auto add = [&](SceneObject& p, const char* n, Vec2 a0, Vec2 a1, Vec2 pos, Vec2 size) {
            ++elements;
            return Element(p, n, a0, a1, pos, size);
        };
        // HUD: counters, level line, timer, message.
        for (int i = 0; i < 6; ++i) {
            // Centres run from 150 to 950 in steps of 160, so widgets 150 wide leave gaps of 10.
            auto* w = add(*root, "hud", {0, 1}, {0, 1}, {150.0f + 160 * i, -100}, {150, 80});
            w->Obj().AddBehaviour<Image>();
            add(w->Obj(), "label", {0, 0}, {1, 1}, {}, {})->Obj().AddBehaviour<Text>()->SetText("1500");
        }
        // Screens: result, failed, tutorials (hidden, as in play).
        for (int s = 0; s < 5; ++s) {
            auto* screen = add(*root, "screen", {0, 0}, {1, 1}, {}, {});
            screen->Obj().AddBehaviour<CanvasGroup>();
            for (int i = 0; i < 8; ++i)
                add(screen->Obj(), "item", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100.0f * i}, {400, 80})
                    ->Obj()
                    .AddBehaviour<Image>();
            // Only the first screen stays active. The other four keep 36 elements in the tree that
            // are inactive yet still counted in `elements`.
            screen->Obj().SetActive(s == 0);
        }
        // Shop: a masked view of 12 cards, each with a frame, two texts, a buy button with a group.
        auto* view = add(*root, "shop", {0, 0}, {1, 0.4f}, {}, {});
        view->Obj().AddBehaviour<RectMask>();
        view->Obj().AddBehaviour<Image>();
        auto* scroll = view->Obj().AddBehaviour<SnapScrollView>();
        auto* content = add(view->Obj(), "content", {0, 0}, {1, 1}, {}, {});
        scroll->content = content;
        for (int c = 0; c < 12; ++c) {
            auto* card = add(content->Obj(), "card", {0, 0}, {0, 0}, {}, {600, 800});
            card->Obj().AddBehaviour<Image>();
            add(card->Obj(), "name", {0, 1}, {1, 1}, {0, -40}, {0, 80})
                ->Obj()
                .AddBehaviour<Text>()
                ->SetText("PISTOL");
            add(card->Obj(), "price", {0, 0}, {1, 0}, {0, 40}, {0, 80})
                ->Obj()
                .AddBehaviour<Text>()
                ->SetText("250");
            auto* buy = add(card->Obj(), "buy", {0.5f, 0}, {0.5f, 0}, {0, 150}, {300, 120});
            buy->Obj().AddBehaviour<Image>();
            buy->Obj().AddBehaviour<Button>();
            buy->Obj().AddBehaviour<CanvasGroup>()->SetAlpha(0.5f);
            add(buy->Obj(), "icon", {0, 0}, {0, 1}, {40, 0}, {60, 0})->Obj().AddBehaviour<Image>();
        }
        // Joystick over the lower screen.
        auto* area = add(*root, "joystick", {0, 0}, {1, 0.4f}, {}, {});
        // The area has the same anchors as the shop and is added after it, so the two overlap over
        // the full width.
        area->Obj().AddBehaviour<Image>()->SetAlpha(0);
        auto* js = area->Obj().AddBehaviour<FixedJoystick>();
        auto* bg = add(area->Obj(), "background", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {300, 300});
        bg->Obj().AddBehaviour<Image>();
        auto* handle = add(bg->Obj(), "handle", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 100});
        handle->Obj().AddBehaviour<Image>();
        js->background = bg;
        js->handle = handle;
        // Health bars.
        for (int i = 0; i < 11; ++i) {
            SceneObject* bar = SceneObject::Create("health");
            auto* c = bar->AddBehaviour<Canvas>();
            c->renderMode = CanvasRenderMode::WorldSpace;
            bar->SetPosition({static_cast<float>(i), 2, 0});
            // At this scale 100 canvas units span one world unit, which suits bars standing one
            // unit apart.
            bar->SetLocalScale({0.01f, 0.01f, 0.01f});
            add(*bar, "back", {0, 0}, {1, 1}, {}, {})->Obj().AddBehaviour<Image>();
            auto* front = add(*bar, "front", {0, 0}, {1, 1}, {}, {})->Obj().AddBehaviour<Image>();
            front->type = ImageType::Filled;
            front->fillMethod = FillMethod::Horizontal;
        }
        // These frames run before any timing starts, so first-frame work does not land in the
        // measured loops.
        engine.RunFrames(2);
    }
};

}  // namespace

static void BM_UiLayout(benchmark::State& state) {
    Interface ui;
    for (auto _ : state) ui.events.UpdateLayout();
    // The rate is elements per second: 1000 iterations count as 144000 items.
    state.SetItemsProcessed(state.iterations() * ui.elements);
}
BENCHMARK(BM_UiLayout);

static void BM_UiDrawList(benchmark::State& state) {
    Interface ui;
    // Kept outside the loop so that its storage can be reused between builds; the counter reads
    // its size after the last one.
    std::vector<UiDrawItem> items;
    for (auto _ : state) {
        ui.events.BuildDrawList(items);
        benchmark::DoNotOptimize(items.data());
    }
    state.counters["items"] = static_cast<double>(items.size());
}
BENCHMARK(BM_UiDrawList);

static void BM_UiRaycast(benchmark::State& state) {
    Interface ui;
    UiHit hit;
    // x is half of 1080 and y lies below 0.4 * 2340 = 936, so the ray falls in the strip shared by
    // the shop and the joystick.
    for (auto _ : state) benchmark::DoNotOptimize(ui.events.CastRay({540, 300}, hit));
}
BENCHMARK(BM_UiRaycast);

// A whole frame (input, interface events, behaviours) with a finger held and moving on the joystick.
static void BM_UiFrameWithJoystickHeld(benchmark::State& state) {
    Interface ui;
    ui.input.Pointer().Press({540, 400});
    // Lets the press be handled in a frame of its own, so the loop times only the held drag.
    ui.engine.Tick();
    float x = 540;
    for (auto _ : state) {
        // Moves the finger 3 to the right each frame: 540 climbs to 702, drops to 400, then cycles
        // from 400 to 703 over 102 frames. x differs from the previous frame every time, so no
        // iteration measures a resting finger.
        x = x > 700 ? 400 : x + 3;
        ui.input.Pointer().MoveTo({x, 420});
        ui.engine.Tick();
    }
}
BENCHMARK(BM_UiFrameWithJoystickHeld);

BENCHMARK_MAIN();
