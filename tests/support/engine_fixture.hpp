#pragma once
// A headless engine on the exact test clock (frames of 1/60 s) with an empty boot scene loaded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/scene/engine.hpp"

namespace test {

class EngineFixture : public ::testing::Test {
protected:
    EngineFixture() {
        engine.Scenes().SetBuildList({{"scenes/Boot.json", nullptr}, {"scenes/Level1.json", nullptr}});
        engine.Boot();
        boot = engine.Scenes().ActiveScene();
    }

    engine::LogCapture log;
    engine::Engine engine;
    engine::Scene* boot = nullptr;
};

// Records every hook it receives as "<object name>.<hook>" into a shared trace.
class Recorder : public engine::Behaviour {
    ARENA_BEHAVIOUR(Recorder, engine::Behaviour)
public:
    static std::vector<std::string>& Trace() {
        static std::vector<std::string> trace;
        return trace;
    }
    void OnCreate() override { Note("OnCreate"); }
    void OnSwitchedOn() override { Note("OnSwitchedOn"); }
    void OnSwitchedOff() override { Note("OnSwitchedOff"); }
    void OnFirstFrame() override { Note("OnFirstFrame"); }
    void OnFrame() override { Note("OnFrame"); }
    void OnAfterFrame() override { Note("OnAfterFrame"); }
    void OnPhysicsStep() override { Note("OnPhysicsStep"); }
    void OnDestroyed() override { Note("OnDestroyed"); }

private:
    void Note(const char* hook) { Trace().push_back(Obj().Name() + "." + hook); }
};

}  // namespace test
