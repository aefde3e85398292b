#pragma once
// Writes reflected values in the content format, the inverse of ValueReader: what it writes reads back
// to an equal value. Rotations are written as Euler degrees rounded to 1/10000 of a degree, which reads
// back to the very same rotation for authored angles. Objects are named by their id path in the file
// being written; a reference to anything the file cannot name is an error.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/content/content_error.hpp"
#include "platform/reflect/field_type.hpp"

namespace engine {

class ProjectSettings;
class SceneObject;
class Behaviour;

// The id path of an object in the file being written, or null when the file has none for it.
using ObjectNamer = std::function<const std::string*(const SceneObject&)>;

class ValueWriter {
public:
    ValueWriter(const ProjectSettings& settings, ObjectNamer namer, ContentErrors& errors, std::string file);

    nlohmann::ordered_json Write(const FieldType& type, const void* value, const JsonPath& at);
    nlohmann::ordered_json WriteFloat(float f) const;
    nlohmann::ordered_json WriteEuler(Quat q) const;
    nlohmann::ordered_json WriteVec3(Vec3 v) const;
    // {"object": path, "type": name, "index": n}, null when the object cannot be named.
    nlohmann::ordered_json WriteBehaviourRef(const Behaviour& b, const JsonPath& at);
    // A layer's name (or an error when it has none).
    nlohmann::ordered_json WriteLayer(int layer, const JsonPath& at);

    const ObjectNamer& Namer() const { return namer_; }

private:
    void Error(const JsonPath& at, std::string message);

    const ProjectSettings& settings_;
    ObjectNamer namer_;
    ContentErrors& errors_;
    std::string file_;
};

}  // namespace engine
