#pragma once
// Settings that belong to one scene rather than to the project: what the level's navigation mesh is built
// for. Read from the scene file's "settings" object; the content library hands them out per loaded scene.
#include <string_view>

#include "platform/reflect/field_type.hpp"

namespace engine {

struct SceneSettings {
    static constexpr std::string_view kRecordName = "SceneSettings";

    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;   // highest step an agent walks up
    float agentSlope = 45.0f;  // steepest walkable slope, degrees

    static void Reflect(RecordBuilder<SceneSettings>& r) {
        r.Field("agentRadius", &SceneSettings::agentRadius)
            .Field("agentHeight", &SceneSettings::agentHeight)
            .Field("agentClimb", &SceneSettings::agentClimb)
            .Field("agentSlope", &SceneSettings::agentSlope);
    }
};

}  // namespace engine
