#include "platform/content/renamed_words.hpp"

#include <array>
#include <utility>

namespace engine {

namespace {
constexpr std::array<std::pair<std::string_view, std::string_view>, 13> kRenamed{{
    {"Rigidbody", "PhysicsBody"},
    {"NavMeshAgent", "NavAgent"},
    {"EventSystem", "PointerRouter"},
    {"sizeDelta", "sizeBeyondAnchors"},
    {"raycastTarget", "pressTarget"},
    {"blocksRaycasts", "blocksPresses"},
    {"PlayOnAwake", "PlayOnCreate"},
    {"TransparentFX", "Effects"},
    {"Ignore Raycast", "Ray Skipped"},
    {"UI", "Interface"},
    {"MainCamera", "MainView"},
    {"Untagged", "NoTag"},
    {"Awake", "OnCreate"},
}};
}  // namespace

std::string RenamedWordHint(std::string_view word) {
    for (const auto& [old, now] : kRenamed)
        if (word == old) return " (renamed: write \"" + std::string(now) + "\")";
    return {};
}

}  // namespace engine
