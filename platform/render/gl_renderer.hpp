#pragma once
// Draws draw lists and the interface pass with OpenGL ES 3.0 into whatever framebuffer is bound. Needs a
// current GLES3 context for its whole life (a window's, or an OffscreenContext). GPU copies of meshes and
// textures are made on first use and refreshed when their version changes; a copy whose asset is gone is
// dropped. Shaders compile on first use.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/math/math.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/shader_globals.hpp"
#include "platform/render/ui_mesher.hpp"

namespace engine {

struct LightSetup {
    Vec3 direction{0.3f, -0.8f, 0.5f};  // the way the light travels
    Color color = Color::White();
    Color ambient{0.45f, 0.45f, 0.5f, 1.0f};
};

struct GpuFrameStats {
    uint32_t drawCalls = 0;
    uint32_t instances = 0;
    uint32_t triangles = 0;
};

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Pixels of the whole target, and the part of it the next draws go to.
    void SetViewport(int x, int y, int width, int height);
    // Where the game's screen starts inside the target (a letterboxed window): every viewport and clip
    // rectangle is shifted by it. 0, 0 unless set.
    void SetOrigin(int x, int y);
    // Clears the whole target to black, bars included, whatever the origin.
    void ClearTarget(int width, int height);
    void Clear(CameraClear flags, Color color);
    void Draw(const DrawList& list, const Mat4& viewProjection, Vec3 eye, const LightSetup& light,
              const ShaderGlobals& globals);
    // Draws the interface over the whole target; previews call back to draw a camera into their rect.
    void DrawUi(const UiMesher& ui, int width, int height,
                const std::function<void(Camera&, const UiRect&)>& drawPreview);

    // The pixels of the bound framebuffer, RGBA, bottom row first.
    void ReadPixels(int width, int height, std::vector<uint8_t>& rgba) const;

    const GpuFrameStats& Stats() const { return stats_; }
    void ResetStats() { stats_ = {}; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    GpuFrameStats stats_;
};

// A framebuffer of its own (colour + depth) to draw into without a window.
class OffscreenTarget {
public:
    OffscreenTarget(int width, int height);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    void Bind() const;
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int width_, height_;
};

}  // namespace engine
