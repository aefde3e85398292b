/*
 * Turns a renderer's mesh asset or built-in shape into draw list entries, and reports its box in
 * local or world space. Collect picks the mesh, drops it if its bounding sphere is out of view,
 * swaps a small round shape for a coarser build, then adds each sub-mesh with one material and
 * queue. The asset wins over the shape throughout. The bounds queries need no view, so they
 * measure the shapes themselves.
 */
#include "platform/render/mesh_renderer.hpp"

#include <algorithm>
#include <array>

#include "platform/render/primitives.hpp"
#include "platform/render/shader_info.hpp"
#include "platform/scene/scene_object.hpp"

namespace engine {

// Returns a pointer to a shared_ptr held by the asset reference or the view's defaults, so no
// reference count is touched; it is only good while that holder stays unchanged.
const std::shared_ptr<Mesh>* MeshRenderer::DrawMesh(const RenderView& view) const {
    if (MeshAsset) return &MeshAsset.Shared();
    if (Shape != MeshShape::None && view.defaults) {
        const auto& m = view.defaults->primitives[static_cast<int>(Shape)];
        if (m) return &m;
    }
    return nullptr;
}

const std::shared_ptr<Mesh>* MeshRenderer::AtDetail(const std::shared_ptr<Mesh>* fine, const Mat4& model,
                                                    Vec3 center, const RenderView& view) const {
    // The negated comparisons here and on the depth also catch NaN. Past this line view.defaults
    // is set, because DrawMesh finds a built-in shape only through it.
    if (MeshAsset || Shape == MeshShape::None || !(view.pixelsPerUnit > 0.0f)) return fine;
    const float depth = Vec3::Dot(center - view.position, view.forward);
    if (!(depth > 0.0f)) return fine;
    // The round shapes turn about their own y axis: their girth is what the segments around must
    // follow, so a long thin limb counts as thin.
    const float across = 0.5f * std::max(Vec3{model.At(0, 0), model.At(1, 0), model.At(2, 0)}.Length(),
                                         Vec3{model.At(0, 2), model.At(1, 2), model.At(2, 2)}.Length());
    // For example, x and z scales of 0.2 give a radius of 0.1; at 600 pixels per unit and depth 10
    // that is 6 pixels, which selects detail 2. Detail d sits in slot d - 1, and an empty slot
    // falls through to the next finer one.
    for (int d = ShapeDetailForRadius(across * view.pixelsPerUnit / depth); d > 0; --d)
        if (const auto& m = view.defaults->coarse[static_cast<int>(Shape)][d - 1]) return &m;
    return fine;
}

namespace {
// The built-in shapes' boxes, measured once from the shapes themselves.
const Bounds& ShapeBounds(MeshShape shape) {
    static const auto boxes = [] {
        std::array<Bounds, kPrimitiveTypeCount> b{};
        for (int i = 0; i < kPrimitiveTypeCount; ++i)
            b[size_t(i)] = MakePrimitive(static_cast<PrimitiveType>(i))->LocalBounds();
        return b;
    }();
    // None is -1 and must not get here; MeshBounds filters it out.
    return boxes[static_cast<size_t>(shape)];
}
}  // namespace

bool MeshRenderer::MeshBounds(Bounds& out) const {
    if (MeshAsset) {
        out = MeshAsset->LocalBounds();
    } else if (Shape != MeshShape::None) {
        out = ShapeBounds(Shape);
    } else {
        return false;
    }
    return true;
}

bool MeshRenderer::WorldBounds(Bounds& out) const {
    Bounds local;
    if (!MeshBounds(local)) return false;
    const Mat4& m = Obj().LocalToWorld();
    const Vec3 lo = local.Min(), hi = local.Max();
    // A rotated box needs all eight corners. The bits of i pick them: 5 is binary 101, giving
    // hi.x, lo.y, hi.z. The first corner starts the box, so the origin is not drawn in.
    for (int i = 0; i < 8; ++i) {
        const Vec3 p = m.ApplyToPoint({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z});
        if (i == 0) {
            out = Bounds(p, Vec3::Zero());
        } else {
            out.Encapsulate(p);
        }
    }
    return true;
}

void MeshRenderer::Collect(DrawList& list, const RenderView& view) {
    const std::shared_ptr<Mesh>* mesh = DrawMesh(view);
    if (!mesh) return;
    const Mat4& model = Obj().LocalToWorld();
    // What the camera cannot see is left out: the mesh's bounds as a sphere, grown by the largest scale.
    const Bounds& local = (*mesh)->LocalBounds();
    const float scale = std::max({Vec3{model.At(0, 0), model.At(1, 0), model.At(2, 0)}.Length(),
                                  Vec3{model.At(0, 1), model.At(1, 1), model.At(2, 1)}.Length(),
                                  Vec3{model.At(0, 2), model.At(1, 2), model.At(2, 2)}.Length()});
    const Vec3 center = model.ApplyToPoint(local.center);
    if (!view.SeesSphere(center, local.extents.Length() * scale)) return;
    // From here on the sub-mesh count must come from the mesh chosen here, not from the finer one
    // used for the visibility test.
    mesh = AtDetail(mesh, model, center, view);
    const DrawWith with = ChooseDraw(*view.defaults->lit, view.globals);
    RenderQueue queue = QueueOfShader(with.material->shader);
    for (uint32_t s = 0; s < (*mesh)->SubMeshCount(); ++s)
        list.AddMesh(*mesh, *with.material, s, model, queue, with.values);
}

}  // namespace engine
