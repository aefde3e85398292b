#pragma once
// Puts a name drawn from a list into the first text widget below it, so the bots' labels differ.
#include <string>
#include <vector>

#include "platform/core/object.hpp"
#include "platform/scene/behaviour.hpp"

namespace engine {
class Text;
}

class RandomName : public engine::Behaviour {
    ARENA_BEHAVIOUR(RandomName, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<RandomName>& t);

    engine::Ref<engine::Text> ValueText;
    std::vector<std::string> Names;

    void OnFirstFrame() override;
};
