/*
 * Keeps the project's tags, its layer names and a table of which layers collide, and reads them
 * from the settings document. Read starts from the constructor's defaults and changes only what
 * the document validly gives, reporting each bad entry and carrying on, so the caller gets usable
 * settings even after errors.
 */
#include "platform/content/project_settings.hpp"

#include <algorithm>

#include "platform/content/detail/json_file.hpp"

namespace engine {

// The no-tag value is in the list from the start, and Read only appends to it. Every bit of the
// collision table starts set, so all layers collide until a pair is ignored.
ProjectSettings::ProjectSettings() : tags_{std::string(kNoTag)} {
    layers_[0] = "Default";
    layers_[kRaySkippedLayer] = "Ray Skipped";
    collide_.fill(0xFFFFFFFFu);
}

bool ProjectSettings::HasTag(std::string_view tag) const {
    return std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
}

int ProjectSettings::LayerIndex(std::string_view name) const {
    // Unnamed layers are stored as empty strings, so without this test an empty name would match
    // the first unnamed layer.
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (layers_[static_cast<size_t>(i)] == name) return i;
    return -1;
}

// Keeps the table symmetric, so either layer's row gives the same answer. Turning off 2 and 5
// clears bit 5 in row 2 and bit 2 in row 5. Both indices must be from 0 to 31, since they index
// the table and shift a 32-bit value.
void ProjectSettings::SetLayersCollide(int a, int b, bool collide) {
    auto set = [&](int x, int y) {
        uint32_t& row = collide_[static_cast<size_t>(x)];
        row = collide ? (row | (1u << y)) : (row & ~(1u << y));
    };
    set(a, b);
    set(b, a);
}

ProjectSettings ProjectSettings::Read(const ContentDocument& doc, const std::string& file,
                                      ContentErrors& errors) {
    ProjectSettings s;
    JsonPath top;
    if (!doc.is_object()) {
        errors.Add(file, top.ToString(),
                   "expected an object with tags, layers and ignoreCollisions, got " + DescribeJson(doc));
        return s;
    }
    for (const auto& [key, value] : doc.items())
        if (key != "tags" && key != "layers" && key != "ignoreCollisions" && key != "remoteConfigAddress")
            errors.Add(file, top.Key(key).ToString(),
                       "unknown setting \"" + key +
                           "\" (expected tags, layers, ignoreCollisions or remoteConfigAddress)");
    if (auto it = doc.find("remoteConfigAddress"); it != doc.end()) {
        if (!it->is_string())
            errors.Add(file, top.Key("remoteConfigAddress").ToString(),
                       "expected the configuration server's address as a string, got " + DescribeJson(*it));
        else
            s.remoteConfigAddress_ = it->get<std::string>();
    }
    // Layers before the collision pairs that name them.
    for (std::string_view key : {"tags", "layers", "ignoreCollisions"}) {
        auto it = doc.find(key);
        if (it == doc.end()) continue;
        const nlohmann::json& value = *it;
        JsonPath at = top.Key(key);
        if (key == "tags") {
            if (!value.is_array()) {
                errors.Add(file, at.ToString(), "expected a list of tag names, got " + DescribeJson(value));
                continue;
            }
            for (size_t i = 0; i < value.size(); ++i) {
                const auto& t = value[i];
                if (!t.is_string() || t.get_ref<const std::string&>().empty()) {
                    errors.Add(file, at.Index(i).ToString(), "expected a tag name, got " + DescribeJson(t));
                } else if (s.HasTag(t.get_ref<const std::string&>())) {
                    // The no-tag value is there by default, so a file may list it without an
                    // error; any other repeat is reported.
                    if (t.get_ref<const std::string&>() != kNoTag)
                        errors.Add(file, at.Index(i).ToString(), "tag " + t.dump() + " is listed twice");
                } else {
                    s.tags_.push_back(t.get<std::string>());
                }
            }
        } else if (key == "layers") {
            // A list that is too long is refused whole, leaving the default names in place.
            if (!value.is_array() || value.size() > kLayerCount) {
                errors.Add(file, at.ToString(),
                           "expected a list of at most 32 layer names (\"\" for unnamed), got " +
                               DescribeJson(value));
                continue;
            }
            // A given list replaces the default names too: ["Ground"] names layer 0 and leaves all
            // the others unnamed. Clearing first also means that the duplicate check below sees
            // only names from this list.
            s.layers_.fill({});
            for (size_t i = 0; i < value.size(); ++i) {
                const auto& n = value[i];
                if (!n.is_string()) {
                    // The position in the list is the layer's index, so a bad entry leaves its own
                    // slot unnamed and does not shift the later ones.
                    errors.Add(file, at.Index(i).ToString(), "expected a layer name, got " + DescribeJson(n));
                } else if (!n.get_ref<const std::string&>().empty() &&
                           s.LayerIndex(n.get_ref<const std::string&>()) >= 0) {
                    errors.Add(file, at.Index(i).ToString(), "layer name " + n.dump() + " is used twice");
                } else {
                    s.layers_[i] = n.get<std::string>();
                }
            }
        } else if (key == "ignoreCollisions") {
            if (!value.is_array()) {
                errors.Add(file, at.ToString(),
                           "expected a list of [layer, layer] pairs, got " + DescribeJson(value));
                continue;
            }
            for (size_t i = 0; i < value.size(); ++i) {
                const auto& pair = value[i];
                JsonPath pat = at.Index(i);
                if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
                    errors.Add(file, pat.ToString(),
                               "expected a pair of layer names, got " + DescribeJson(pair));
                    continue;
                }
                int a = s.LayerIndex(pair[0].get_ref<const std::string&>());
                int b = s.LayerIndex(pair[1].get_ref<const std::string&>());
                if (a < 0 || b < 0) {
                    // Points at the first unknown name of the pair; when both are unknown, only
                    // the first is reported.
                    errors.Add(file, pat.Index(a < 0 ? 0 : 1).ToString(),
                               "expected a layer named in \"layers\", got " + pair[a < 0 ? 0 : 1].dump());
                    continue;
                }
                // A pair may name the same layer twice, which stops that layer from colliding with
                // itself.
                s.SetLayersCollide(a, b, false);
            }
        }
    }
    return s;
}

}  // namespace engine
