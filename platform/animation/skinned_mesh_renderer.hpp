#pragma once
// A mesh deformed by a skeleton: each vertex follows up to four bones by weight (linear blend skinning).
// The bone array is replaceable, so a separately modelled garment can be rebound to a character's
// skeleton by bone name. This owns the data and the skinning; the renderer draws the result.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/mat4.hpp"
#include "platform/reflect/asset.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/scene_object.hpp"

namespace engine {

struct BoneWeight {
    std::array<uint16_t, 4> bone{};
    std::array<float, 4> weight{};  // summing to 1
};

class SkinnedMesh : public Asset {
public:
    static constexpr std::string_view kAssetTypeName = "SkinnedMesh";
    std::vector<Vec3> vertices;       // in the mesh's bind space
    std::vector<BoneWeight> weights;  // one per vertex
    std::vector<Mat4> bindPoses;      // per bone: bind space to the bone's space
};

class SkinnedMeshRenderer : public Behaviour {
    ARENA_BEHAVIOUR(SkinnedMeshRenderer, Behaviour)
public:
    AssetRef<SkinnedMesh> Mesh;
    std::vector<Ref<SceneObject>> Bones;
    Ref<SceneObject> RootBone;

    static void Reflect(TypeBuilder<SkinnedMeshRenderer>& t);

    // Replaces the bone array (same length as the mesh's bind poses for skinning to use them all).
    void SetBones(std::vector<Ref<SceneObject>> bones) { Bones = std::move(bones); }
    // World positions of the deformed vertices. A bone that is unset or gone holds its vertices on this
    // object's transform. False (and `out` empty) without a mesh or with weights naming missing bones.
    bool Skin(std::vector<Vec3>& out) const;
};

}  // namespace engine
