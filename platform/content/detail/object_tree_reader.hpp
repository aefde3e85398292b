#pragma once
// Builds the objects of one scene or template file in two passes, so references may point anywhere in
// the file: pass one makes every object, behaviour and template copy (running no hooks); pass two reads
// behaviour fields and applies placement overrides, when every id of the file resolves. The owner calls
// Create (or Fill) and then Resolve with the same descriptions in the same order.
//
// Ids: a plain object is found by its own id, an object inside a template copy by the placement's id
// followed by its path inside the template ("enemy/gun/muzzle").
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/content_error.hpp"
#include "platform/content/detail/value_reader.hpp"

namespace engine {

class ContentLibrary;
class SceneObject;
class Behaviour;
struct TemplateInfo;

class ObjectTreeReader final : public IdScope {
public:
    using MakeObject = std::function<SceneObject*(std::string name)>;

    // One object the file made, by id path. A placement's root carries its template; the objects copied
    // from inside the template are marked insideCopy.
    struct Made {
        SceneObject* object;
        std::string path;
        std::shared_ptr<const TemplateInfo> placement;
        bool insideCopy;
        std::string pointer;  // JSON pointer of the object's description (of its placement for copies)
    };

    ObjectTreeReader(ContentLibrary& library, const std::string& file, ContentErrors& errors);

    // Pass one: makes the object that `desc` describes with `make`, then its children or template copy.
    void Create(const nlohmann::json& desc, const JsonPath& at, const MakeObject& make);
    // Pass one for an object that already exists (a template's root).
    void Fill(SceneObject& target, const nlohmann::json& desc, const JsonPath& at);
    // Pass two, for the same descriptions in the same order.
    void Resolve(const nlohmann::json& desc, const JsonPath& at);

    SceneObject* FindObject(std::string_view path) const override;
    const std::vector<Made>& Objects() const { return made_; }

private:
    struct Placement {
        std::shared_ptr<const TemplateInfo> info;
        std::vector<std::pair<std::string, SceneObject*>> copies;  // path inside the template -> copy
    };
    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    void Build(SceneObject* existing, const nlohmann::json& desc, const JsonPath& at, const MakeObject* make);
    void BuildPlain(SceneObject& o, const nlohmann::json& desc, const JsonPath& at);
    void BuildPlacement(SceneObject* existing, const nlohmann::json& desc, const JsonPath& at,
                        const MakeObject* make, const std::string& id);
    void Register(const std::string& path, SceneObject& o, const JsonPath& at);
    // name, tag, layer, flags and transform, as far as `desc` gives them.
    void ApplyObjectValues(SceneObject& o, const nlohmann::json& desc, const JsonPath& at);
    void ApplyActive(SceneObject& o, const nlohmann::json& desc, const JsonPath& at);
    void ApplyOverride(const Placement& p, const nlohmann::json& entry, const JsonPath& at);
    void Error(const JsonPath& at, std::string message);

    ContentLibrary& library_;
    const std::string& file_;
    ContentErrors& errors_;
    ValueReader values_;
    std::unordered_map<std::string, SceneObject*, StringHash, std::equal_to<>> ids_;
    std::vector<Made> made_;
    // Pass one's results in creation order, consumed in the same order by pass two.
    std::vector<SceneObject*> created_;
    std::vector<Behaviour*> behaviours_;
    std::vector<Placement> placements_;
    size_t createdCursor_ = 0, behaviourCursor_ = 0, placementCursor_ = 0;
};

}  // namespace engine
