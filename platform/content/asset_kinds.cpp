/*
 * Holds the asset kinds by name in a list that starts with the built-in ones, and gives custom
 * readers the document's text, file name and error list without showing them the types behind
 * these.
 */
#include "platform/content/asset_kinds.hpp"

#include "platform/content/builtin_assets.hpp"
#include "platform/content/detail/content_document.hpp"
#include "platform/content/detail/value_reader.hpp"

namespace engine {

AssetKindRegistry::AssetKindRegistry() {
    RegisterBuiltinAssetKinds(*this);
}

// Each kind has its own allocation and is replaced in place, so a pointer from Find stays valid
// through later registrations.
void AssetKindRegistry::Add(AssetKind kind) {
    for (auto& k : kinds_) {
        if (k->name == kind.name) {
            *k = std::move(kind);  // a later registration replaces an earlier one
            return;
        }
    }
    kinds_.push_back(std::make_unique<AssetKind>(std::move(kind)));
}

const AssetKind* AssetKindRegistry::Find(std::string_view name) const {
    for (const auto& k : kinds_)
        if (k->name == name) return k.get();
    return nullptr;
}

std::vector<std::string> AssetKindRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& k : kinds_) names.push_back(k->name);
    return names;
}

std::string AssetReadContext::Text() const {
    return doc.dump();
}

const std::string& AssetReadContext::File() const {
    return values.File();
}

ContentErrors& AssetReadContext::Errors() const {
    return values.Errors();
}

}  // namespace engine
