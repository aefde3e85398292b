/*
 * Collects one camera's draws and turns them into an ordered list of steps for the renderer. The
 * Add methods and EndDynamic record raw draws, each with its depth already worked out, so SetEye
 * has to come before them. Finish then copies instances into packed arrays in drawing order,
 * merges what can share a draw, and sorts the transparent part. It appends to its output arrays,
 * so each list goes through Clear, adding, and one Finish.
 */
#include "platform/render/draw_list.hpp"

#include <algorithm>

namespace engine {

// The eye and forward direction are not reset here; they stay as the last SetEye left them.
void DrawList::Clear() {
    raw_.clear();
    rawInstances_.clear();
    rawValues_.clear();
    order_.clear();
    meshes_.clear();
    packed_.clear();
    packedValues_.clear();
    dynamics_.clear();
    dynamicVertices_.clear();
    dynamicIndices_.clear();
    mergedDynamics_.clear();
    mergedIndices_.clear();
    steps_.clear();
}

void DrawList::AddMesh(const std::shared_ptr<Mesh>& mesh, const Material& material, uint32_t subMesh,
                       const Mat4& model, RenderQueue queue, const InstanceValues& values) {
    AddInstanced(mesh, material, subMesh, std::span<const Mat4>(&model, 1), queue, values);
}

// A null mesh or an empty span adds nothing. Matrices and values are copied, but the addresses of
// the shared_ptr and the material are kept, so those two objects must stay in place until the list
// has been drawn.
void DrawList::AddInstanced(const std::shared_ptr<Mesh>& mesh, const Material& material, uint32_t subMesh,
                            std::span<const Mat4> models, RenderQueue queue, const InstanceValues& values) {
    if (!mesh || models.empty()) return;
    MeshDraw d;
    d.mesh = &mesh;
    d.material = &material;
    d.subMesh = subMesh;
    d.firstInstance = static_cast<uint32_t>(rawInstances_.size());
    d.instanceCount = static_cast<uint32_t>(models.size());
    d.queue = queue;
    // The first instance stands for the whole draw, so a transparent group is sorted as one unit
    // and not instance by instance.
    d.sortDepth = DepthOf(models[0].GetPosition());
    rawInstances_.insert(rawInstances_.end(), models.begin(), models.end());
    raw_.push_back(d);
    // Kept in step with raw_: Finish looks both up by the same index.
    rawValues_.push_back(values);
}

void DrawList::AddSkinned(const std::shared_ptr<Mesh>& mesh, const Material& material, uint32_t subMesh,
                          const Mat4& model, std::span<const Mat4> bones, RenderQueue queue,
                          const InstanceValues& values) {
    AddMesh(mesh, material, subMesh, model, queue, values);
    // With a null mesh nothing was added, and raw_.back() would be some earlier draw that must not
    // get these bones. The palette is kept as a pointer, so its matrices must outlive the drawing.
    if (raw_.empty() || !mesh) return;
    raw_.back().bones = bones.data();
    raw_.back().boneCount = static_cast<uint32_t>(bones.size());
}

// For first = 8 this adds 8, 9, 10 and 8, 10, 11: two triangles sharing the diagonal from 8 to 10.
void DrawList::PushQuadIndices(uint32_t first) {
    for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) dynamicIndices_.push_back(first + k);
}

// The draw is everything pushed since firstIndex, which the caller takes from DynamicIndexCount()
// beforehand: from 12 to 18 indices makes a draw of 6. If none were pushed, no draw is recorded.
void DrawList::EndDynamic(const Material& material, uint32_t firstIndex, Vec3 centre,
                          const std::shared_ptr<Texture>* texture) {
    uint32_t count = static_cast<uint32_t>(dynamicIndices_.size()) - firstIndex;
    if (count == 0) return;
    dynamics_.push_back({&material, texture, firstIndex, count, DepthOf(centre)});
}

void DrawList::Finish() {
    // Opaque meshes first, grouped by material then mesh so equal neighbours merge into one instanced
    // draw; then everything transparent (meshes and dynamic geometry alike) from far to near.
    // (std::sort with index tie-breaks rather than the stable algorithms, which allocate a buffer.)
    order_.clear();
    for (uint32_t i = 0; i < raw_.size(); ++i)
        if (raw_[i].queue == RenderQueue::Opaque) order_.push_back(i);
    // Kept as a count because the next loop may reallocate order_, which would invalidate an
    // iterator taken now.
    auto opaqueCount = static_cast<std::ptrdiff_t>(order_.size());
    for (uint32_t i = 0; i < raw_.size(); ++i)
        if (raw_[i].queue != RenderQueue::Opaque) order_.push_back(i);
    auto opaqueEnd = order_.begin() + opaqueCount;
    // Comparing addresses is enough to bring equal materials and meshes together. The index as
    // last key keeps equal draws in the order they were added.
    std::sort(order_.begin(), opaqueEnd, [&](uint32_t a, uint32_t b) {
        const MeshDraw &x = raw_[a], &y = raw_[b];
        if (x.material != y.material) return x.material < y.material;
        if (x.mesh->get() != y.mesh->get()) return x.mesh->get() < y.mesh->get();
        if (x.subMesh != y.subMesh) return x.subMesh < y.subMesh;
        return a < b;
    });
    for (auto it = order_.begin(); it != opaqueEnd; ++it) {
        const MeshDraw& d = raw_[*it];
        // A skinned draw stays on its own, since its bone palette is set once for a whole draw
        // call.
        bool merge = !meshes_.empty() && d.bones == nullptr && meshes_.back().bones == nullptr &&
                     meshes_.back().material == d.material && meshes_.back().mesh->get() == d.mesh->get() &&
                     meshes_.back().subMesh == d.subMesh;
        if (!merge) {
            // The batch starts empty at the end of packed_, and each draw that joins appends its
            // instances there. Draws of 1, 4 and 2 instances become one batch of 7.
            MeshDraw batch = d;
            batch.firstInstance = static_cast<uint32_t>(packed_.size());
            batch.instanceCount = 0;
            meshes_.push_back(batch);
            steps_.push_back({false, static_cast<uint32_t>(meshes_.size() - 1)});
        }
        packed_.insert(packed_.end(), rawInstances_.begin() + d.firstInstance,
                       rawInstances_.begin() + d.firstInstance + d.instanceCount);
        // The draw's single value is repeated per instance, so one index fits both packed arrays.
        packedValues_.insert(packedValues_.end(), d.instanceCount, rawValues_[*it]);
        meshes_.back().instanceCount += d.instanceCount;
    }
    size_t transparentStart = steps_.size();
    // Transparent draws are not merged, only moved to packed_; the old start is saved first
    // because firstInstance is overwritten.
    for (auto it = opaqueEnd; it != order_.end(); ++it) {
        MeshDraw d = raw_[*it];
        uint32_t from = d.firstInstance;
        d.firstInstance = static_cast<uint32_t>(packed_.size());
        packed_.insert(packed_.end(), rawInstances_.begin() + from,
                       rawInstances_.begin() + from + d.instanceCount);
        packedValues_.insert(packedValues_.end(), d.instanceCount, rawValues_[*it]);
        meshes_.push_back(d);
        steps_.push_back({false, static_cast<uint32_t>(meshes_.size() - 1)});
    }
    // Dynamic draws carry no queue and are all sorted with the transparent meshes.
    for (uint32_t i = 0; i < dynamics_.size(); ++i) steps_.push_back({true, i});
    auto depth = [&](const DrawStep& s) {
        return s.dynamic ? dynamics_[s.index].sortDepth : meshes_[s.index].sortDepth;
    };
    // Larger depth, meaning farther along the camera's forward, goes first. At equal depth meshes
    // come before dynamic draws, then the lower index wins.
    std::sort(steps_.begin() + static_cast<std::ptrdiff_t>(transparentStart), steps_.end(),
              [&](const DrawStep& a, const DrawStep& b) {
                  float da = depth(a), db = depth(b);
                  if (da != db) return da > db;
                  if (a.dynamic != b.dynamic) return b.dynamic;
                  return a.index < b.index;
              });
    MergeDynamicRuns(transparentStart);
}

void DrawList::MergeDynamicRuns(size_t from) {
    // Neighbours in drawing order with the same material and texture become one draw over their indices
    // laid end to end: the triangles still go down one after another in the same order, so the picture is
    // the same with far fewer draws (a fight's damage numbers, say). The arrays swapped in keep their
    // capacity, so this allocates nothing once both have grown.
    auto textureOf = [](const DynamicDraw& d) {
        return d.texture ? d.texture->get() : d.material->mainTexture.get();
    };
    mergedDynamics_.clear();
    mergedIndices_.clear();
    // Steps are compacted in place: out never passes i, so no unread step is overwritten.
    size_t out = from;
    for (size_t i = from; i < steps_.size(); ++i) {
        const DrawStep step = steps_[i];
        if (!step.dynamic) {
            steps_[out++] = step;
            continue;
        }
        const DynamicDraw& d = dynamics_[step.index];
        const auto first = static_cast<uint32_t>(mergedIndices_.size());
        // Indices are copied before the merge test, so a run that continues already lies right
        // behind the previous draw's indices.
        mergedIndices_.insert(mergedIndices_.end(), dynamicIndices_.begin() + d.firstIndex,
                              dynamicIndices_.begin() + d.firstIndex + d.indexCount);
        // Only the step written last can take more indices; a mesh step in between ends the run,
        // which keeps the back-to-front order.
        if (out > from && steps_[out - 1].dynamic) {
            DynamicDraw& last = mergedDynamics_[steps_[out - 1].index];
            if (last.material == d.material && textureOf(last) == textureOf(d)) {
                last.indexCount += d.indexCount;
                continue;
            }
        }
        DynamicDraw merged = d;
        merged.firstIndex = first;
        mergedDynamics_.push_back(merged);
        steps_[out++] = {true, static_cast<uint32_t>(mergedDynamics_.size() - 1)};
    }
    steps_.resize(out);
    // The steps now count into the merged arrays, so both must be swapped in together with them.
    dynamics_.swap(mergedDynamics_);
    dynamicIndices_.swap(mergedIndices_);
}

}  // namespace engine
