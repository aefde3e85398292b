#include "world/grass/grass_blade.hpp"

#include <cmath>

std::shared_ptr<engine::Mesh> GrassBlade::Shared() {
    static const std::shared_ptr<engine::Mesh> blade = Make();
    return blade;
}

std::shared_ptr<engine::Mesh> GrassBlade::Make() {
    auto mesh = std::make_shared<engine::Mesh>();
    // Two crossed tapered strips, so a blade reads as a tuft from any side. The shader bends by height, so
    // the base stays planted and the tip (y = 1) leans.
    const engine::Color base{0.55f, 0.75f, 0.35f, 1}, tip{1.0f, 1.0f, 0.75f, 1};
    const float halfWidth = 0.06f;
    for (int strip = 0; strip < 2; ++strip) {
        const float a = strip * 1.5707963f;
        const engine::Vec3 side{std::cos(a) * halfWidth, 0, std::sin(a) * halfWidth};
        const engine::Vec3 normal{-std::sin(a), 0, std::cos(a)};
        const engine::Vec3 lean{0, 0, 0.08f};
        const auto first = static_cast<uint32_t>(mesh->vertices.size());
        mesh->vertices.push_back({side * -1.0f, normal, {0, 0}, base});
        mesh->vertices.push_back({side, normal, {1, 0}, base});
        mesh->vertices.push_back(
            {side * 0.5f + engine::Vec3{0, 0.55f, 0} + lean * 0.4f, normal, {0.75f, 0.55f}, base});
        mesh->vertices.push_back(
            {side * -0.5f + engine::Vec3{0, 0.55f, 0} + lean * 0.4f, normal, {0.25f, 0.55f}, base});
        mesh->vertices.push_back({engine::Vec3{0, 1, 0} + lean, normal, {0.5f, 1}, tip});
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u, 3u, 2u, 4u}) mesh->indices.push_back(first + i);
    }
    mesh->RecalculateBounds();
    return mesh;
}
