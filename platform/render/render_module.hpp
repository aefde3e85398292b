#pragma once
// The rendering slot of the frame. OnRender draws every enabled screen camera's view (in increasing
// depth) through the attached GPU renderer; OnImmediateUi runs the behaviours' immediate-mode interface
// hooks (OnImmediateUi), lets the widget layer fill the interface pass, and draws it over the picture.
// Without a GPU (headless) the hooks and the interface pass still run; nothing is drawn.
//
// One render module is current at a time (the innermost live one), so game code can reach the shader
// globals and the interface pass without holding it: RenderModule::Current().
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/object.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/gl_renderer.hpp"
#include "platform/render/light.hpp"
#include "platform/render/render_view.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/shader_globals.hpp"
#include "platform/render/ui_draw_list.hpp"
#include "platform/render/ui_mesher.hpp"
#include "platform/scene/engine_module.hpp"

namespace engine {

class Engine;

class RenderModule final : public EngineModule {
public:
    // Loads the packaged font (a missing font is reported once; text then draws nothing).
    explicit RenderModule(Engine& engine);
    // Shares the fallbacks (materials, shapes, font) of another module instead of loading them again.
    RenderModule(Engine& engine, const RenderDefaults& defaults);
    ~RenderModule() override;
    RenderModule(const RenderModule&) = delete;
    RenderModule& operator=(const RenderModule&) = delete;

    static RenderModule* Current();
    Engine& GetEngine() const { return engine_; }

    // Where frames go: a renderer for the window's context and the size of its drawable. Null: headless.
    void AttachGpu(GlRenderer* gpu) { gpu_ = gpu; }
    GlRenderer* Gpu() const { return gpu_; }
    void SetScreenSize(int width, int height);
    int ScreenWidth() const { return width_; }
    int ScreenHeight() const { return height_; }

    ShaderGlobals& Globals() { return globals_; }
    const RenderDefaults& Defaults() const { return defaults_; }
    // This frame's interface pass, cleared when the frame's rendering starts.
    UiDrawList& Ui() { return ui_; }
    // Called every frame after the OnImmediateUi hooks to add the widget tree to the interface pass.
    void SetUiProducer(std::function<void(UiDrawList&)> producer) { uiProducer_ = std::move(producer); }

    // The objects an interface preview shows: screen cameras leave what is under them to the preview.
    void AddPreviewRoot(SceneObject& root) { previewRoots_.emplace_back(&root); }

    // Builds (on the CPU only) what `camera` sees; valid until the next call.
    const DrawList& BuildDrawList(const Camera& camera);
    // Draws the 3D views of every screen camera, then the interface pass, into `gpu`'s bound target.
    void DrawFrame(GlRenderer& gpu, int width, int height);
    void DrawUi(GlRenderer& gpu, int width, int height);
    // Runs the OnImmediateUi hooks and the widget producer: fills the interface pass without drawing it.
    void RunImmediateUi();

    void OnRender() override;
    void OnImmediateUi() override;

private:
    void Gather();
    RenderView CollectFor(const Camera& camera);
    bool UnderPreview(const SceneObject& o);
    void DrawCamera(GlRenderer& gpu, Camera& camera, int x, int y, int width, int height);
    LightSetup CurrentLight() const;

    Engine& engine_;
    RenderModule* previous_ = nullptr;
    GlRenderer* gpu_ = nullptr;
    int width_ = 540;
    int height_ = 960;
    RenderDefaults defaults_;
    ShaderGlobals globals_;
    DrawList list_;
    UiDrawList ui_;
    UiMesher uiMesher_;
    std::function<void(UiDrawList&)> uiProducer_;
    std::vector<Renderer*> renderers_;
    std::vector<Camera*> cameras_;
    std::vector<Ref<SceneObject>> previewRoots_;
    std::vector<Ref<Behaviour>> guiHooks_;
    const DirectionalLight* light_ = nullptr;
};

// Shader globals of the current render module (no effect when there is none).
void SetShaderGlobalFloat(std::string_view name, float value);
void SetShaderGlobalVector(std::string_view name, Vec3 value, float w = 0.0f);
void SetShaderGlobalColor(std::string_view name, Color value);

}  // namespace engine
