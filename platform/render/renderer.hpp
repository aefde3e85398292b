#pragma once
// Base of every behaviour that draws: holds the material shared with other renderers and, once a script
// writes to it through GetMaterial(), this renderer's own copy. Each frame the render module asks every
// active, enabled renderer to add its draws for the camera being drawn (Collect).
#include <memory>

#include "platform/reflect/asset.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/instance_values.hpp"
#include "platform/render/material.hpp"
#include "platform/render/render_view.hpp"
#include "platform/scene/behaviour.hpp"

namespace engine {

class Renderer : public Behaviour {
    ARENA_BEHAVIOUR(Renderer, Behaviour)
public:
    static void Reflect(TypeBuilder<Renderer>& t) { t.Field("Material", &Renderer::SharedMaterial); }

    AssetRef<Material> SharedMaterial;

    // This renderer's own material, copied from the shared one on first use, so writes to it touch no other
    // renderer.
    Material& GetMaterial();
    bool HasOwnMaterial() const { return own_ && ownInUse_; }
    // Makes the own copy now, while nothing is timed, without drawing it: for a renderer whose script
    // writes to it in the middle of play, so that the first GetMaterial then allocates nothing.
    void ReadyOwnMaterial();
    // Replaces the shared material and drops any own copy.
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // What draws: the own copy, else the shared material, else `fallback`.
    const Material& DrawMaterial(const Material& fallback) const;

    // The material a draw is batched under and the values its instances carry. An own copy that
    // differs from the shared material only in per-instance values (a faded colour, a flash, a rim
    // switched off) batches under the shared material, so such renderers still share one draw.
    struct DrawWith {
        const Material* material;
        InstanceValues values;
    };
    DrawWith ChooseDraw(const Material& fallback, const ShaderGlobals* globals) const;

    virtual void Collect(DrawList& /*list*/, const RenderView& /*view*/) {}

protected:
    // For renderers that come back from a pool: a new renderer has no own material. The copy is kept
    // aside and refilled from the shared material at the next GetMaterial, so reuse allocates nothing.
    void DropOwnMaterial() { ownInUse_ = false; }

private:
    std::shared_ptr<Material> own_;
    bool ownInUse_ = false;
};

}  // namespace engine
