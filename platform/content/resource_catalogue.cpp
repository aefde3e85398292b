/*
 * Lists the .json files below the resources folder once, then loads them through the content
 * library at each query and keeps those of the wanted type.
 */
#include "platform/content/resource_catalogue.hpp"

#include <algorithm>
#include <filesystem>

#include "platform/content/content_library.hpp"
#include "platform/core/log.hpp"

namespace engine {

const std::vector<std::string>& ResourceCatalogue::Paths() {
    if (listed_) return paths_;
    // Set before the folder is looked for, so a missing folder also counts as listed and gives an
    // empty list until Refresh.
    listed_ = true;
    paths_.clear();
    std::filesystem::path folder = library_.Root() / kFolder;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return paths_;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        // Forward slashes and a path relative to the content root make the strings, and so their
        // sorted order, the same on each platform.
        paths_.push_back(it->path().lexically_relative(library_.Root()).generic_string());
    }
    std::sort(paths_.begin(), paths_.end());
    return paths_;
}

std::vector<std::shared_ptr<Asset>> ResourceCatalogue::AllOf(const AssetTypeInfo& type,
                                                             ContentErrors* errors) {
    std::vector<std::shared_ptr<Asset>> out;
    for (const std::string& path : Paths()) {
        // A fresh list per file tells whether this file failed, whatever `errors` already holds.
        ContentErrors local;
        std::shared_ptr<Asset> a = library_.LoadAsset(path, local);
        if (!local.Empty()) {
            if (errors)
                errors->Append(local);
            else
                Log::Error("Resource catalogue skips " + path + ":\n" + local.ToString());
        }
        if (a && type.isInstance(a.get())) out.push_back(std::move(a));
    }
    return out;
}

}  // namespace engine
