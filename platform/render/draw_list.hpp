#pragma once
// What one camera draws in one frame, built on the CPU without touching the GPU: mesh draws (each with
// one or many instance matrices and per-instance values, or a bone palette) and world-space triangles
// made on the fly (sprites, lines, trails, particles, 3D text). Finish() sorts opaque draws by material
// and mesh and merges equal neighbours into instanced batches, and sorts transparent draws back to front,
// joining neighbouring world-space triangles of one material and texture into one draw.
//
// The list keeps its arrays between frames (Clear keeps their capacity), so a steady frame allocates
// nothing. Pointers in it are valid for the frame only.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/math/math.hpp"
#include "platform/render/instance_values.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh.hpp"

namespace engine {

enum class RenderQueue : uint8_t { Opaque = 0, Transparent = 1 };

// One mesh draw; instances index DrawList::Instances() and DrawList::InstanceValuesOf().
struct MeshDraw {
    const std::shared_ptr<Mesh>* mesh = nullptr;
    const Material* material = nullptr;
    uint32_t subMesh = 0;
    uint32_t firstInstance = 0;
    uint32_t instanceCount = 0;
    const Mat4* bones = nullptr;  // skinned: the palette, one matrix per bone
    uint32_t boneCount = 0;
    RenderQueue queue = RenderQueue::Opaque;
    float sortDepth = 0.0f;
};

// Triangles already in world space, indexing DrawList::DynamicVertices().
struct DynamicDraw {
    const Material* material = nullptr;
    const std::shared_ptr<Texture>* texture = nullptr;  // overrides the material's (font atlases)
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    float sortDepth = 0.0f;
};

// A run of the sorted list: either a mesh batch or a dynamic draw, in drawing order.
struct DrawStep {
    bool dynamic = false;
    uint32_t index = 0;  // into Meshes() or Dynamics()
};

class DrawList {
public:
    void Clear();

    // The camera the list is built for: transparent draws sort by their distance along its forward.
    void SetEye(Vec3 position, Vec3 forward) {
        eye_ = position;
        forward_ = forward;
    }
    Vec3 Eye() const { return eye_; }

    // `values` are what the draw's instances carry of the material's colours (see InstanceValues);
    // without them, what `material` itself sets.
    void AddMesh(const std::shared_ptr<Mesh>& mesh, const Material& material, uint32_t subMesh,
                 const Mat4& model, RenderQueue queue, const InstanceValues& values);
    void AddMesh(const std::shared_ptr<Mesh>& mesh, const Material& material, uint32_t subMesh,
                 const Mat4& model, RenderQueue queue) {
        AddMesh(mesh, material, subMesh, model, queue, ResolveInstanceValues(material));
    }
    // Many copies of one mesh in one draw, all with the same values.
    void AddInstanced(const std::shared_ptr<Mesh>& mesh, const Material& material, uint32_t subMesh,
                      std::span<const Mat4> models, RenderQueue queue, const InstanceValues& values);
    void AddInstanced(const std::shared_ptr<Mesh>& mesh, const Material& material, uint32_t subMesh,
                      std::span<const Mat4> models, RenderQueue queue) {
        AddInstanced(mesh, material, subMesh, models, queue, ResolveInstanceValues(material));
    }
    void AddSkinned(const std::shared_ptr<Mesh>& mesh, const Material& material, uint32_t subMesh,
                    const Mat4& model, std::span<const Mat4> bones, RenderQueue queue,
                    const InstanceValues& values);

    // Dynamic geometry: reserve vertices, write them, then add the indices of the draw.
    uint32_t BeginDynamic() const { return static_cast<uint32_t>(dynamicVertices_.size()); }
    void PushVertex(const Vertex& v) { dynamicVertices_.push_back(v); }
    // Room for `count` vertices at the end, to be written in place; valid until the next addition.
    Vertex* AppendVertices(size_t count) {
        size_t at = dynamicVertices_.size();
        dynamicVertices_.resize(at + count);
        return dynamicVertices_.data() + at;
    }
    // A quad from four vertices pushed from `first`, clockwise from the front.
    void PushQuadIndices(uint32_t first);
    void PushIndex(uint32_t i) { dynamicIndices_.push_back(i); }
    void EndDynamic(const Material& material, uint32_t firstIndex, Vec3 centre,
                    const std::shared_ptr<Texture>* texture = nullptr);
    uint32_t DynamicIndexCount() const { return static_cast<uint32_t>(dynamicIndices_.size()); }

    void Finish();

    std::span<const MeshDraw> Meshes() const { return meshes_; }
    std::span<const DynamicDraw> Dynamics() const { return dynamics_; }
    std::span<const DrawStep> Steps() const { return steps_; }
    std::span<const Mat4> Instances() const { return packed_; }
    // One per instance, beside Instances().
    std::span<const InstanceValues> InstanceValuesOf() const { return packedValues_; }
    std::span<const Vertex> DynamicVertices() const { return dynamicVertices_; }
    std::span<const uint32_t> DynamicIndices() const { return dynamicIndices_; }

    size_t DrawCount() const { return steps_.size(); }
    size_t InstanceCount() const { return packed_.size(); }

private:
    float DepthOf(Vec3 p) const { return Vec3::Dot(p - eye_, forward_); }
    void MergeDynamicRuns(size_t from);

    Vec3 eye_;
    Vec3 forward_ = Vec3::Forward();
    std::vector<MeshDraw> raw_;  // as added, each with its own instances in rawInstances_
    std::vector<Mat4> rawInstances_;
    std::vector<InstanceValues> rawValues_;  // one per raw draw: all its instances carry them
    std::vector<uint32_t> order_;
    std::vector<MeshDraw> meshes_;
    std::vector<Mat4> packed_;
    std::vector<InstanceValues> packedValues_;
    std::vector<DynamicDraw> dynamics_;
    std::vector<Vertex> dynamicVertices_;
    std::vector<uint32_t> dynamicIndices_;
    std::vector<DynamicDraw> mergedDynamics_;  // Finish's working copies, swapped with the two above
    std::vector<uint32_t> mergedIndices_;
    std::vector<DrawStep> steps_;
};

}  // namespace engine
