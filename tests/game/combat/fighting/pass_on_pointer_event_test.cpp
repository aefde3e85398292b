// Forwarding pointer events from one touch area to several widgets, first to last, untouched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/control/pass_on_pointer_event.hpp"
#include "tests/support/engine_fixture.hpp"

namespace {

// Records each drag it receives, with the pointer position, into a shared trace.
class DragRecorder : public engine::Behaviour, public engine::DragListener {
    ARENA_BEHAVIOUR(DragRecorder, engine::Behaviour)
public:
    // Not owned. The test must set it before the first drag, because OnDrag writes through it with
    // no null check.
    std::vector<std::string>* trace = nullptr;
    void OnDrag(engine::PointerInfo& data) override {
        // The position is cut to a whole number, so target a with x = 42.0 records "a@42".
        trace->push_back(Obj().Name() + "@" + std::to_string(static_cast<int>(data.position.x)));
    }
};

class PassOnPointerEventTest : public test::EngineFixture {};

TEST_F(PassOnPointerEventTest, DragReachesEveryTargetInOrderAndNoTargetsDoNothing) {
    std::vector<std::string> trace;
    engine::SceneObject* area = engine::SceneObject::Create("Area");
    auto* pass = area->AddBehaviour<PassOnPointerEvent>();
    for (const char* name : {"a", "b", "c"}) {
        engine::SceneObject* o = engine::SceneObject::Create(name);
        o->AddBehaviour<DragRecorder>()->trace = &trace;
        pass->targets.emplace_back(o);
    }
    engine::PointerInfo data;
    data.position = {42, 7};
    EXPECT_TRUE(engine::PointerEvents::Execute(*area, engine::PointerEventKind::Drag, data));
    // One comparison covers three things: each target got the drag once, in list order, with the
    // same x.
    EXPECT_EQ(trace, (std::vector<std::string>{"a@42", "b@42", "c@42"}));
    // OnDrag takes the data by non-const reference, so a change made on the way would show here.
    EXPECT_EQ(data.position.x, 42.0f);

    trace.clear();
    // Only the list is emptied. The recorders still exist and still point at the trace, so an
    // empty trace means nothing was forwarded.
    pass->targets.clear();
    engine::PointerEvents::Execute(*area, engine::PointerEventKind::Drag, data);
    EXPECT_TRUE(trace.empty());
}

}  // namespace
