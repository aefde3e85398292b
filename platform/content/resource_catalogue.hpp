#pragma once
// Every asset of a type that the game ships as a loadable resource: the files under content/resources/,
// in the order of their paths compared byte by byte ("resources/guns/Pistol.json" comes before
// "resources/guns/pistol2.json" and after "resources/guns/AK.json"). The order is stable across runs and
// machines; item queries of the save record depend on it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/content_error.hpp"
#include "platform/reflect/asset.hpp"

namespace engine {

class ContentLibrary;

class ResourceCatalogue {
public:
    static constexpr std::string_view kFolder = "resources";

    explicit ResourceCatalogue(ContentLibrary& library) : library_(library) {}

    // Paths of the content files under resources/, sorted; the folder is listed at the first query.
    const std::vector<std::string>& Paths();
    // Lists the folder again (after tools have written files).
    void Refresh() { listed_ = false; }

    // Every asset of `type`, in path order. Files that do not load are skipped; their errors go to
    // `errors`, or to the log when it is null.
    std::vector<std::shared_ptr<Asset>> AllOf(const AssetTypeInfo& type, ContentErrors* errors = nullptr);

    template <class T>
    std::vector<std::shared_ptr<T>> All(ContentErrors* errors = nullptr) {
        std::vector<std::shared_ptr<T>> out;
        for (auto& a : AllOf(AssetTypeOf<T>(), errors))
            out.push_back(std::static_pointer_cast<T>(std::move(a)));
        return out;
    }

private:
    ContentLibrary& library_;
    std::vector<std::string> paths_;
    bool listed_ = false;
};

}  // namespace engine
