#pragma once
// A parsed content file. It is the JSON library's document under a name of the content module's own, so
// public headers can name a parsed file (forward-declared) without including the library; inside the
// module it is used as the library's document.
#include <nlohmann/json.hpp>

namespace engine {

class ContentDocument : public nlohmann::json {
public:
    ContentDocument() = default;
    ContentDocument(nlohmann::json&& document) : nlohmann::json(std::move(document)) {}
};

}  // namespace engine

// Copying a ContentDocument into a plain document must copy it as the document it is: without this, the
// library takes the derived type for a value to convert and fails at run time.
template <>
struct nlohmann::adl_serializer<engine::ContentDocument> {
    static void to_json(nlohmann::json& out, const engine::ContentDocument& document) {
        out = static_cast<const nlohmann::json&>(document);
    }
};
