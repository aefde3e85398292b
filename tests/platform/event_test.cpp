/*
 * Checks in which order an Event calls its handlers, and what happens when they are added twice,
 * removed during a raise or outlived by the event. Each Listener writes its id and the raised
 * value into one shared list, so a single comparison shows who was called, with what and when.
 */
#include <gtest/gtest.h>

#include "platform/core/event.hpp"
#include "support/engine_fixture.hpp"

using namespace engine;

namespace {

class Listener : public Behaviour {
    ARENA_BEHAVIOUR(Listener, Behaviour)
public:
    // Plain pointers into the fixture, set by Make; they must be set before the first raise
    // reaches a handler.
    std::vector<int>* calls = nullptr;
    Event<int>* source = nullptr;
    int id = 0;
    // Listener 2 receiving 7 records 207.
    void OnValue(int v) { calls->push_back(id * 100 + v); }
    void OnValueAndLeave(int v) {
        calls->push_back(id * 100 + v);
        source->Unsubscribe(this, &Listener::OnValueAndLeave);
    }
};

class Events : public test::EngineFixture {
protected:
    Listener* Make(int id) {
        auto* l = SceneObject::Create("l" + std::to_string(id))->AddBehaviour<Listener>();
        l->calls = &calls;
        l->source = &event;
        l->id = id;
        return l;
    }
    std::vector<int> calls;
    Event<int> event;
};

}  // namespace

TEST_F(Events, RaisedInSubscriptionOrderAndTwiceWhenSubscribedTwice) {
    Listener* a = Make(1);
    Listener* b = Make(2);
    event.Raise(5);  // nobody yet: nothing happens
    event.Subscribe(a, &Listener::OnValue);
    event.Subscribe(b, &Listener::OnValue);
    event.Subscribe(a, &Listener::OnValue);
    event.Raise(7);
    EXPECT_EQ(calls, (std::vector<int>{107, 207, 107}));
    calls.clear();
    event.Unsubscribe(a, &Listener::OnValue);  // removes the last occurrence
    event.Raise(1);
    // Had the first occurrence gone instead, the order would be 201, 101.
    EXPECT_EQ(calls, (std::vector<int>{101, 201}));
}

TEST_F(Events, UnsubscribingDuringRaiseAffectsOnlyTheNextRaise) {
    Listener* a = Make(1);
    Listener* b = Make(2);
    event.Subscribe(a, &Listener::OnValueAndLeave);
    event.Subscribe(b, &Listener::OnValue);
    event.Subscribe(a, &Listener::OnValueAndLeave);
    // Both subscriptions of a are removed while this raise runs, yet both are still called; the
    // next raise reaches b alone.
    event.Raise(1);
    EXPECT_EQ(calls, (std::vector<int>{101, 201, 101}));  // the list as it was when raised
    calls.clear();
    event.Raise(2);
    EXPECT_EQ(calls, (std::vector<int>{202}));
}

TEST_F(Events, HandlerOfDestroyedTargetIsSkipped) {
    Listener* a = Make(1);
    Listener* b = Make(2);
    event.Subscribe(a, &Listener::OnValue);
    event.Subscribe(b, &Listener::OnValue);
    DestroyNow(&a->Obj());
    event.Raise(3);
    EXPECT_EQ(calls, (std::vector<int>{203}));
}

TEST_F(Events, CallablesWithOwnersAndTokens) {
    Listener* owner = Make(1);
    int seen = 0;
    uint64_t token = event.Subscribe(owner, [&](int v) { seen += v; });
    // Without an owner the handler is tied to no object's life. It captures a local by reference,
    // so the event must not be raised once this test has returned.
    event.Subscribe(nullptr, [&](int v) { seen += 10 * v; });
    event.Raise(1);
    EXPECT_EQ(seen, 11);
    event.Unsubscribe(token);
    event.Raise(1);
    // The token removed only the owned handler, so this raise adds 10 to 11.
    EXPECT_EQ(seen, 21);
}
