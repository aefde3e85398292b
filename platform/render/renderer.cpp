#include "platform/render/renderer.hpp"

namespace engine {

Material& Renderer::GetMaterial() {
    if (!own_) own_ = SharedMaterial ? SharedMaterial->Clone() : std::make_shared<Material>();
    return *own_;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    SharedMaterial = AssetRef<Material>(std::move(material));
    own_.reset();
}

const Material& Renderer::DrawMaterial(const Material& fallback) const {
    if (own_) return *own_;
    if (SharedMaterial) return *SharedMaterial;
    return fallback;
}

}  // namespace engine
