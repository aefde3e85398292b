/*
 * Keeps named colour and float properties in two ordered maps, and refills one material from
 * another while reusing map nodes. Both setters go through Write; RefillFrom goes through Refill,
 * which parks surplus nodes in the spares that a later Write draws from. Reading a missing name
 * gives a default and adds no entry.
 */
#include "platform/render/material.hpp"

namespace engine {

Material::Material(std::string shaderName, Color color) : shader(std::move(shaderName)) {
    colors["_Color"] = color;
}

Color Material::GetColor(std::string_view name) const {
    auto it = colors.find(name);
    return it != colors.end() ? it->second : Color::White();
}

float Material::GetFloat(std::string_view name) const {
    auto it = floats.find(name);
    return it != floats.end() ? it->second : 0.0f;
}

template <class Map, class Value>
void Material::Write(Map& map, SpareNodes<Map>& spares, std::string_view name, Value value) {
    auto it = map.find(name);
    if (it != map.end()) {
        it->second = value;
    } else if (spares.count > 0) {
        // An extracted node's key may be changed, so the old name's string storage is reused
        // before the node goes back in.
        auto node = std::move(spares.nodes[--spares.count]);
        node.key().assign(name);
        node.mapped() = value;
        map.insert(std::move(node));
    } else {
        map.emplace(std::string(name), value);
    }
}

template <class Map>
void Material::Refill(Map& map, SpareNodes<Map>& spares, const Map& source) {
    // Surplus names go out first so their nodes can serve the additions below: refilling {A, B}
    // from {A, C} turns B's node into C's.
    for (auto it = map.begin(); it != map.end();) {
        auto from = source.find(it->first);
        if (from != source.end()) {
            it->second = from->second;
            ++it;
        } else {
            // The iterator must step on before extract takes its element out of the map. With four
            // spares already kept, the node is freed at the end of this block.
            auto node = map.extract(it++);
            if (spares.count < SpareNodes<Map>::kKept) spares.nodes[spares.count++] = std::move(node);
        }
    }
    for (const auto& [name, value] : source) Write(map, spares, name, value);
}

void Material::RefillFrom(const Material& source) {
    if (&source == this) return;
    static_cast<Asset&>(*this) = source;
    shader = source.shader;
    mainTexture = source.mainTexture;
    Refill(colors, spareColors_, source.colors);
    Refill(floats, spareFloats_, source.floats);
}

void Material::SetColor(std::string_view name, Color value) {
    Write(colors, spareColors_, name, value);
}

void Material::SetFloat(std::string_view name, float value) {
    Write(floats, spareFloats_, name, value);
}

}  // namespace engine
