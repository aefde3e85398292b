#pragma once
// A headless engine with a tween manager, and a material-like target with named properties.
#include <map>
#include <string>

#include "platform/tween/tween_manager.hpp"
#include "support/engine_fixture.hpp"

namespace test {

class TweenFixture : public EngineFixture {
protected:
    engine::TweenManager tweens{engine};

    // Runs whole frames for `seconds` of the 1/60 s test clock.
    void RunSeconds(float seconds) { engine.RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }
};

class FakeMaterial : public engine::TweenTarget {
public:
    std::map<std::string, engine::Color, std::less<>> colors;
    std::map<std::string, float, std::less<>> floats;
    engine::Color GetColor(std::string_view p) const override {
        auto it = colors.find(p);
        return it == colors.end() ? engine::Color::White() : it->second;
    }
    void SetColor(std::string_view p, engine::Color c) override { colors[std::string(p)] = c; }
    float GetFloat(std::string_view p) const override {
        auto it = floats.find(p);
        return it == floats.end() ? 0.0f : it->second;
    }
    void SetFloat(std::string_view p, float v) override { floats[std::string(p)] = v; }
};

}  // namespace test
