#pragma once
// Draws a mesh (or a built-in shape) at its object's placement with the renderer's material. Every
// sub-mesh draws with the same material. Equal mesh + material pairs across renderers share one
// instanced draw.
#include <cstdint>

#include "platform/reflect/enum_traits.hpp"
#include "platform/render/mesh.hpp"
#include "platform/render/primitives.hpp"
#include "platform/render/renderer.hpp"
#include "platform/scene/bounds_provider.hpp"

namespace engine {

// The built-in shape a mesh renderer draws when it has no mesh of its own.
enum class MeshShape : int32_t { None = -1, Cube = 0, Sphere, Capsule, Cylinder, Plane, Quad, SmallSphere };

}  // namespace engine

ARENA_ENUM_NAMES(engine::MeshShape, {"None", -1}, {"Cube", 0}, {"Sphere", 1}, {"Capsule", 2}, {"Cylinder", 3},
                 {"Plane", 4}, {"Quad", 5}, {"SmallSphere", 6});

namespace engine {

class MeshRenderer : public Renderer, public BoundsProvider {
    ARENA_BEHAVIOUR(MeshRenderer, Renderer)
public:
    static void Reflect(TypeBuilder<MeshRenderer>& t) {
        t.Field("Mesh", &MeshRenderer::MeshAsset).Field("Shape", &MeshRenderer::Shape);
    }

    AssetRef<Mesh> MeshAsset;
    MeshShape Shape = MeshShape::None;

    void Collect(DrawList& list, const RenderView& view) override;
    // The world box of the mesh (the asset, else the built-in shape) as placed now.
    bool WorldBounds(Bounds& out) const override;
    // The mesh's own box, before the object's placement; false when there is nothing to draw.
    bool MeshBounds(Bounds& out) const;
    bool IsRenderer() const override { return true; }
    bool ResetForReuse() override {
        DropOwnMaterial();
        return true;
    }

protected:
    // The mesh to draw: the asset, else the built-in shape, else nothing.
    const std::shared_ptr<Mesh>* DrawMesh(const RenderView& view) const;
    // A built-in round shape small on screen draws with a coarser build of itself; `fine` otherwise.
    const std::shared_ptr<Mesh>* AtDetail(const std::shared_ptr<Mesh>* fine, const Mat4& model, Vec3 center,
                                          const RenderView& view) const;
};

}  // namespace engine
