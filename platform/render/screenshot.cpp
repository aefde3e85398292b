/*
 * Draws an engine's picture into an offscreen target and reads it back as RGBA bytes, which can
 * then be saved as a PNG. The interface pass is drawn as it stands: its hooks are not run here.
 */
#include "platform/render/screenshot.hpp"

#include <memory>
#include <optional>

#include "platform/render/detail/stb.hpp"
#include "platform/render/gl_renderer.hpp"
#include "platform/render/offscreen_context.hpp"
#include "platform/render/render_module.hpp"

namespace engine {

namespace {
constexpr int kMaxSide = 8192;
}

bool RenderPixels(Engine& engine, int width, int height, std::vector<uint8_t>& rgba, std::string* error) {
    std::string why;
    auto fail = [&](std::string message) {
        if (error) *error = std::move(message);
        return false;
    };
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return fail("screenshot size " + std::to_string(width) + "x" + std::to_string(height) +
                    " is outside 1.." + std::to_string(kMaxSide));
    auto context = OffscreenContext::Create(why);
    if (!context) return fail(why);
    // The GPU objects live inside the try block, so they are destroyed before the context they
    // need, also when something throws.
    try {
        GlRenderer gpu;
        OffscreenTarget target(width, height);
        target.Bind();
        RenderModule* module = RenderModule::Current();
        std::optional<RenderModule> own;
        // The current module serves only if it belongs to this engine. Otherwise a temporary one
        // is made, whose interface pass is empty and whose destructor gives the slot back.
        if (!module || &module->GetEngine() != &engine) {
            own.emplace(engine);
            module = &*own;
        }
        module->DrawFrame(gpu, width, height);
        module->DrawUi(gpu, width, height);
        gpu.ReadPixels(width, height, rgba);
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    return true;
}

bool RenderScreenshot(Engine& engine, int width, int height, const std::string& path, std::string* error) {
    std::vector<uint8_t> rgba;
    if (!RenderPixels(engine, width, height, rgba, error)) return false;
    std::string why;
    if (!WritePng(path, width, height, rgba, why)) {
        if (error) *error = why;
        return false;
    }
    return true;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error) {
    // The writer below trusts the given size, so a mismatched buffer would be read out of bounds.
    if (rgba.size() != size_t(width) * size_t(height) * 4) {
        error = "png '" + path + "': " + std::to_string(rgba.size()) + " bytes of pixels for " +
                std::to_string(width) + "x" + std::to_string(height);
        return false;
    }
    // Rows are stored bottom first; PNG wants the top first, so start at the last row and step back.
    const int stride = width * 4;
    // For a 4x3 picture the stride is 16, so writing starts at byte 32 and goes on to 16 and 0.
    const uint8_t* top = rgba.data() + size_t(height - 1) * size_t(stride);
    if (!stbi_write_png(path.c_str(), width, height, 4, top, -stride)) {
        error = "png '" + path + "': cannot be written";
        return false;
    }
    return true;
}

}  // namespace engine
