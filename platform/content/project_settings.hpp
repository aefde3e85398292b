#pragma once
// Project-wide settings from content/settings.json: the tag names objects may carry, the names of the 32
// layers, and which layers collide with which (the physics layer matrix). Layer 2 is the layer that ray
// casts skip.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/content_error.hpp"
#include "platform/reflect/layer_mask.hpp"

namespace engine {

class ContentDocument;

class ProjectSettings {
public:
    static constexpr int kLayerCount = 32;
    static constexpr int kRaySkippedLayer = 2;
    static constexpr std::string_view kNoTag = "NoTag";

    // "NoTag" only, layers 0 "Default" and 2 "Ray Skipped", every pair of layers colliding.
    ProjectSettings();
    // Reads settings.json's document; adds an error for each bad entry and keeps the rest.
    static ProjectSettings Read(const ContentDocument& doc, const std::string& file, ContentErrors& errors);

    // Tags objects may carry; "NoTag" is always among them.
    const std::vector<std::string>& Tags() const { return tags_; }
    bool HasTag(std::string_view tag) const;

    // The name of a layer ("" when unnamed), or the layer named so (-1 when none is).
    const std::string& LayerName(int layer) const { return layers_[static_cast<size_t>(layer)]; }
    int LayerIndex(std::string_view name) const;

    bool LayersCollide(int a, int b) const { return (collide_[static_cast<size_t>(a)] >> b) & 1u; }
    void SetLayersCollide(int a, int b, bool collide);
    // The layers that collide with `layer`, as a mask.
    LayerMask CollisionMask(int layer) const { return {collide_[static_cast<size_t>(layer)]}; }
    // Every layer but the one ray casts skip.
    static constexpr LayerMask DefaultRayMask() { return {~(1u << kRaySkippedLayer)}; }

    // Where the remote configuration is fetched from ("http://host:port"); empty (the default) fetches
    // nothing.
    const std::string& RemoteConfigAddress() const { return remoteConfigAddress_; }

private:
    std::vector<std::string> tags_;
    std::array<std::string, kLayerCount> layers_;
    std::array<uint32_t, kLayerCount> collide_;
    std::string remoteConfigAddress_;
};

}  // namespace engine
