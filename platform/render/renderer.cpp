#include "platform/render/renderer.hpp"

namespace engine {

Material& Renderer::GetMaterial() {
    if (!own_) {
        ReadyOwnMaterial();
    } else if (!ownInUse_) {
        // Not `shared ? *shared : Material()`: that copies the shared material into a temporary.
        if (SharedMaterial)
            own_->RefillFrom(*SharedMaterial);
        else
            own_->RefillFrom(Material());
    }
    ownInUse_ = true;
    return *own_;
}

void Renderer::ReadyOwnMaterial() {
    if (!own_) own_ = SharedMaterial ? SharedMaterial->Clone() : std::make_shared<Material>();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    SharedMaterial = AssetRef<Material>(std::move(material));
    ownInUse_ = false;
}

const Material& Renderer::DrawMaterial(const Material& fallback) const {
    if (own_ && ownInUse_) return *own_;
    if (SharedMaterial) return *SharedMaterial;
    return fallback;
}

Renderer::DrawWith Renderer::ChooseDraw(const Material& fallback, const ShaderGlobals* globals) const {
    const Material& drawn = DrawMaterial(fallback);
    const Material* batch = &drawn;
    // The copy was made from the shared material, or from nothing when there was none (then it is
    // measured against what would draw without it).
    if (&drawn == own_.get()) {
        const Material& base = SharedMaterial ? *SharedMaterial : fallback;
        if (DrawsLikeBase(drawn, base)) batch = &base;
    }
    return {batch, ResolveInstanceValues(drawn, globals)};
}

}  // namespace engine
