#pragma once
// Base of authored assets (item definitions, materials, clips, templates, ...). Assets are shared and
// outlive the scenes that use them; fields hold them through AssetRef.
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Asset {
public:
    virtual ~Asset() = default;
    // Path under the content folder, e.g. "resources/guns/pistol.json"; empty for assets made in code.
    const std::string& Path() const { return path_; }
    void SetPath(std::string path) { path_ = std::move(path); }

private:
    std::string path_;
};

// Runtime description of an asset class, for typed fields and the content loader.
struct AssetTypeInfo {
    std::string_view name;
    bool (*isInstance)(const Asset*);
};

template <class T>
const AssetTypeInfo& AssetTypeOf() {
    static const AssetTypeInfo info{T::kAssetTypeName,
                                    [](const Asset* a) { return dynamic_cast<const T*>(a) != nullptr; }};
    return info;
}

// A field that names an asset of type T (or nothing).
template <class T>
class AssetRef {
public:
    AssetRef() = default;
    AssetRef(std::shared_ptr<T> asset) : asset_(std::move(asset)) {}
    T* Get() const { return asset_.get(); }
    T* operator->() const { return asset_.get(); }
    T& operator*() const { return *asset_; }
    explicit operator bool() const { return asset_ != nullptr; }
    const std::shared_ptr<T>& Shared() const { return asset_; }
    bool operator==(const AssetRef& o) const { return asset_ == o.asset_; }

private:
    std::shared_ptr<T> asset_;
};

}  // namespace engine
