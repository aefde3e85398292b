#include "platform/render/renderer.hpp"

namespace engine {

Material& Renderer::GetMaterial() {
    if (!own_) {
        own_ = SharedMaterial ? SharedMaterial->Clone() : std::make_shared<Material>();
    } else if (!ownInUse_) {
        own_->RefillFrom(SharedMaterial ? *SharedMaterial : Material());
    }
    ownInUse_ = true;
    return *own_;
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

}  // namespace engine
