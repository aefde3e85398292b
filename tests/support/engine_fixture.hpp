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
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) { Trace().push_back(Obj().Name() + "." + hook); }
};

}  // namespace test
