#pragma once
// Reads authored values into reflected fields of any type, checking each against the field's declared
// type, and reports every mismatch against the file being read. References to objects resolve through the
// file's ids (an IdScope); references to templates and assets load them through the content library.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/content_error.hpp"
#include "platform/reflect/field_type.hpp"

namespace engine {

class ContentLibrary;
class SceneObject;
class Behaviour;

// The objects of one file by id path ("door", or "enemy/gun/muzzle" inside template copies).
class IdScope {
public:
    virtual ~IdScope() = default;
    virtual SceneObject* FindObject(std::string_view path) const = 0;
};

class ValueReader {
public:
    // `ids` may be null (assets): object references are then an error.
    ValueReader(ContentLibrary& library, const std::string& file, ContentErrors& errors, const IdScope* ids);

    // Reads `value` into `dst`; on a mismatch adds an error and returns false (the load then fails, so
    // whatever is left in `dst` is never used).
    bool Read(const FieldType& type, void* dst, const nlohmann::json& value, const JsonPath& at);
    // Reads {"Field": value, ...} into `instance`'s fields; `owner` names the type in messages.
    void ReadFields(const std::vector<FieldInfo>& fields, std::string_view owner, void* instance,
                    const nlohmann::json& values, const JsonPath& at);

    void Error(const JsonPath& at, std::string message);
    const std::string& File() const { return file_; }
    ContentErrors& Errors() { return errors_; }
    ContentLibrary& Library() { return library_; }

private:
    // Adds an error when a read value breaks its field's range flags.
    void CheckRange(const FieldInfo& field, const void* value, const nlohmann::json& v, const JsonPath& at);
    bool Number(const nlohmann::json& v, const JsonPath& at, double& out);
    bool Floats(const nlohmann::json& v, const JsonPath& at, float* out, size_t n, const char* what);
    bool ReadLayerMask(const nlohmann::json& v, const JsonPath& at, uint32_t& out);
    bool ReadCurve(const nlohmann::json& v, const JsonPath& at, void* dst);
    bool ReadObjectRef(const nlohmann::json& v, const JsonPath& at, void* dst);
    Behaviour* ResolveBehaviour(const nlohmann::json& v, const TypeInfo* want, const JsonPath& at);
    bool ReadWiredEvent(const nlohmann::json& v, const JsonPath& at, void* dst);

    ContentLibrary& library_;
    const std::string& file_;
    ContentErrors& errors_;
    const IdScope* ids_;
};

}  // namespace engine
