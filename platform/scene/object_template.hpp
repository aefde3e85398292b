#pragma once
// An authored object (with its children and behaviours) that the game copies into scenes with
// MakeCopy. Its objects are prototypes: they belong to no scene, are never found, and run no hooks.
#include <memory>
#include <string>

#include "platform/reflect/asset.hpp"

namespace engine {

class SceneObject;

class ObjectTemplate final : public Asset {
public:
    static constexpr std::string_view kAssetTypeName = "ObjectTemplate";
    explicit ObjectTemplate(std::string rootName = "Template");
    ~ObjectTemplate() override;

    SceneObject& Root() const { return *root_; }

private:
    std::unique_ptr<SceneObject> root_;
};

}  // namespace engine
