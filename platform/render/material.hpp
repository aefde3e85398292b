#pragma once
// A material: a shader chosen by name plus named colour and float properties ("_Color", "_Color2",
// "_OutlinePower", ...) and an optional main texture. Renderers share a material until a script writes to
// one through Renderer::GetMaterial(), which gives that renderer its own copy first.
//
// Properties a material does not set fall back to the shader globals, then to the shader's defaults.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/math/color.hpp"
#include "platform/reflect/asset.hpp"
#include "platform/render/texture.hpp"

namespace engine {

class Material final : public Asset {
public:
    static constexpr std::string_view kAssetTypeName = "Material";

    Material() = default;
    explicit Material(std::string shaderName, Color color = Color::White());

    std::string shader;  // empty: "Standard"
    std::map<std::string, Color, std::less<>> colors;
    std::map<std::string, float, std::less<>> floats;
    std::shared_ptr<Texture> mainTexture;

    bool HasColor(std::string_view name) const { return colors.find(name) != colors.end(); }
    bool HasFloat(std::string_view name) const { return floats.find(name) != floats.end(); }
    // An unset colour reads as white, an unset float as 0.
    Color GetColor(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    // Writing a property that exists allocates nothing.
    void SetColor(std::string_view name, Color value);
    void SetFloat(std::string_view name, float value);

    Color color() const { return GetColor("_Color"); }
    void SetMainColor(Color c) { SetColor("_Color", c); }

    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

    // Makes this material read exactly as a copy of `source` would. The properties it holds that
    // `source` lacks are taken out but kept for later writes, so refilling a pooled renderer's copy and
    // writing the same properties again allocates nothing.
    void RefillFrom(const Material& source);

private:
    // Map nodes taken out by RefillFrom, a few kept in place (beyond them a node is freed). A copy of
    // the material starts with none.
    template <class Map>
    struct SpareNodes {
        static constexpr int kKept = 4;
        typename Map::node_type nodes[kKept];
        int count = 0;
        SpareNodes() = default;
        SpareNodes(const SpareNodes&) {}
        SpareNodes& operator=(const SpareNodes&) { return *this; }
    };
    template <class Map, class Value>
    static void Write(Map& map, SpareNodes<Map>& spares, std::string_view name, Value value);
    template <class Map>
    static void Refill(Map& map, SpareNodes<Map>& spares, const Map& source);

    SpareNodes<decltype(colors)> spareColors_;
    SpareNodes<decltype(floats)> spareFloats_;
};

}  // namespace engine
