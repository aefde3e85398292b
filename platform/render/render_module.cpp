/*
 * Turns the active scene objects into pictures. Gather walks the scenes for renderers, cameras and
 * a directional light, CollectFor asks those renderers for one camera's draws, and DrawCamera
 * hands the finished list to the GPU. The cameras share one draw list, so a list has to be drawn
 * before the next camera is collected. The gathered pointers are raw, so Gather has to run again
 * once the scene may have changed. In a frame, OnRender empties the interface pass and draws the
 * 3D views, then OnImmediateUi fills that pass and draws it on top.
 */
#include "platform/render/render_module.hpp"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/core/log.hpp"
#include "platform/render/font.hpp"
#include "platform/render/primitives.hpp"
#include "platform/render/scene_walk.hpp"
#include "platform/scene/engine.hpp"

namespace engine {

namespace {

// Returns the slot by reference, so the constructor and destructor assign through the same call
// that Current reads.
RenderModule*& CurrentSlot() {
    static RenderModule* current = nullptr;
    return current;
}

RenderDefaults MakeDefaults() {
    RenderDefaults d;
    d.lit = std::make_shared<Material>("Standard");
    d.sprite = std::make_shared<Material>("Sprite");
    d.particle = std::make_shared<Material>("Particles");
    d.text = std::make_shared<Material>("Text");
    for (int i = 0; i < kPrimitiveTypeCount; ++i) {
        d.primitives[i] = MakePrimitive(static_cast<PrimitiveType>(i));
        // Detail 0 is already in primitives, so the coarse table starts at detail 1: detail 1 goes
        // to slot 0 and detail 4, the last, to slot 3.
        for (int detail = 1; detail < kShapeDetails; ++detail)
            d.coarse[i][detail - 1] = MakeCoarsePrimitive(static_cast<PrimitiveType>(i), detail);
    }
    std::string error;
    d.font = Font::Load(Font::DefaultPath(), error);
    if (!d.font) Log::Error("text will not be drawn: " + error);
    return d;
}

}  // namespace

RenderModule::RenderModule(Engine& engine) : RenderModule(engine, MakeDefaults()) {}

RenderModule::RenderModule(Engine& engine, const RenderDefaults& defaults)
    : engine_(engine), defaults_(defaults) {
    // Nested modules form a stack through previous_, so they have to be destroyed in reverse order
    // of creation.
    previous_ = CurrentSlot();
    CurrentSlot() = this;
}

RenderModule::~RenderModule() {
    if (CurrentSlot() == this) CurrentSlot() = previous_;
}

RenderModule* RenderModule::Current() {
    return CurrentSlot();
}

void RenderModule::SetScreenSize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

void RenderModule::Gather() {
    renderers_.clear();
    cameras_.clear();
    // The walk keeps the first live directional light it meets, so one in the persistent scene
    // wins over one in a loaded scene.
    light_ = nullptr;
    ForEachActiveObject(engine_, [&](SceneObject& o) {
        for (size_t i = 0; i < o.BehaviourCount(); ++i) {
            Behaviour* b = o.BehaviourAt(i);
            if (!b->IsLive()) continue;
            // Type descriptions compare by address: cheaper than dynamic_cast on every behaviour.
            const TypeInfo& type = b->Type();
            if (type.IsA(TypeOf<Renderer>()))
                renderers_.push_back(static_cast<Renderer*>(b));
            else if (type.IsA(TypeOf<Camera>()))
                cameras_.push_back(static_cast<Camera*>(b));
            else if (!light_ && type.IsA(TypeOf<DirectionalLight>()))
                light_ = static_cast<DirectionalLight*>(b);
        }
    });
    // A camera with a lower Depth draws first and a higher one lands over it. The sort is not
    // stable, so cameras of equal Depth have no promised order.
    std::sort(cameras_.begin(), cameras_.end(),
              [](const Camera* a, const Camera* b) { return a->Depth < b->Depth; });
}

// The result is the shared list_, which drawing any camera also overwrites.
const DrawList& RenderModule::BuildDrawList(const Camera& camera) {
    Gather();
    CollectFor(camera);
    return list_;
}

RenderView RenderModule::CollectFor(const Camera& camera) {
    RenderView view;
    view.camera = &camera;
    view.position = camera.Obj().Position();
    view.rotation = camera.Obj().Rotation();
    view.right = view.rotation * Vec3::Right();
    view.up = view.rotation * Vec3::Up();
    view.forward = view.rotation * Vec3::Forward();
    view.drawnLayers = camera.DrawnLayers;
    view.defaults = &defaults_;
    view.globals = &globals_;
    view.SetVolume(camera.ViewProjection());
    // Half the picture's height divided by the tangent of half the view angle: 960 pixels at 60
    // degrees give 960 / (2 * 0.577), about 831 pixels per unit.
    view.pixelsPerUnit =
        float(camera.PixelHeight()) / (2.0f * std::tan(camera.FieldOfView * kDeg2Rad * 0.5f));
    list_.Clear();
    list_.SetEye(view.position, view.forward);
    // DrawOnlyUnder takes precedence over the preview roots: a camera that has it draws just that
    // object's subtree, even one the other cameras leave out.
    const SceneObject* only = camera.DrawOnlyUnder.Get();
    for (Renderer* r : renderers_) {
        if (!view.drawnLayers.Contains(r->Obj().Layer())) continue;
        const SceneObject& o = r->Obj();
        if (only) {
            if (&o != only && !o.IsChildOf(*only)) continue;
        } else if (!previewRoots_.empty() && UnderPreview(o)) {
            continue;
        }
        r->Collect(list_, view);
    }
    list_.Finish();
    return view;
}

bool RenderModule::UnderPreview(const SceneObject& o) {
    // Roots that have since been destroyed are dropped first, so the loop below can dereference
    // each one that remains.
    previewRoots_.erase(std::remove_if(previewRoots_.begin(), previewRoots_.end(),
                                       [](const Ref<SceneObject>& r) { return !r; }),
                        previewRoots_.end());
    for (const Ref<SceneObject>& root : previewRoots_)
        if (&o == root.Get() || o.IsChildOf(*root)) return true;
    return false;
}

// Without a directional light the defaults of LightSetup stand.
LightSetup RenderModule::CurrentLight() const {
    LightSetup light;
    if (light_) {
        light.direction = light_->Obj().Forward();
        light.color = light_->LightColor * light_->Intensity;
        light.ambient = light_->Ambient;
    }
    return light;
}

void RenderModule::DrawCamera(GlRenderer& gpu, Camera& camera, int x, int y, int width, int height) {
    // Must come before CollectFor, which reads the camera's pixel height for the view's scale.
    camera.SetPixelSize(width, height);
    const RenderView view = CollectFor(camera);
    // A view without planes culls nothing, so it is recorded as seeing without bounds.
    if (view.hasPlanes)
        engine_.Sight().Add(view.volume);
    else
        engine_.Sight().AddUnbounded();
    gpu.SetViewport(x, y, width, height);
    gpu.Clear(camera.ClearMode, camera.BackgroundColor);
    gpu.Draw(list_, camera.ViewProjection(), camera.Obj().Position(), CurrentLight(), globals_);
}

void RenderModule::DrawFrame(GlRenderer& gpu, int width, int height) {
    Gather();
    gpu.SetViewport(0, 0, width, height);
    bool any = false;
    for (Camera* camera : cameras_) {
        if (!camera->DrawsToScreen) continue;
        // The first screen camera finds the whole target black whatever its own ClearMode is;
        // later ones draw over what is already there.
        if (!any) gpu.Clear(CameraClear::Color, Color::Black());
        any = true;
        DrawCamera(gpu, *camera, 0, 0, width, height);
    }
    // With no screen camera the target is still cleared, so the interface is not drawn over an old
    // picture.
    if (!any) {
        gpu.SetViewport(0, 0, width, height);
        gpu.Clear(CameraClear::Color, Color::Black());
    }
}

void RenderModule::DrawUi(GlRenderer& gpu, int width, int height) {
    uiMesher_.Build(ui_, defaults_.font.get());
    // The hooks since the 3D pass may have changed the scene: previews draw what is there now.
    for (const UiBatch& b : uiMesher_.Batches())
        if (b.preview) {
            // One walk serves all the previews, and a frame without any skips it.
            Gather();
            break;
        }
    gpu.DrawUi(uiMesher_, width, height, [&](Camera& camera, const UiRect& rect) {
        DrawCamera(gpu, camera, int(rect.x), int(rect.y), int(rect.width), int(rect.height));
    });
}

void RenderModule::RunImmediateUi() {
    guiHooks_.clear();
    engine_.CollectImmediateUiHooks(guiHooks_);  // a snapshot: hooks may enable or destroy others
    for (const Ref<Behaviour>& ref : guiHooks_) {
        Behaviour* b = ref.Get();
        // An earlier hook in this loop may have destroyed or disabled this behaviour since the
        // snapshot was taken.
        if (!b || !b->IsLive()) continue;
        // Caught per hook, so one that throws a standard exception does not keep the others or the
        // widget producer from running.
        try {
            b->OnImmediateUi();
        } catch (const std::exception& e) {
            Log::Error("Exception in " + b->Type().name + ".OnImmediateUi on '" + b->Obj().Name() +
                       "': " + e.what());
        }
    }
    if (uiProducer_) uiProducer_(ui_);
}

void RenderModule::OnRender() {
    // Cleared before the headless return below: the hooks fill this pass without a GPU too, and it
    // would otherwise grow from frame to frame.
    ui_.Clear();
    // What this frame's cameras see, for the work done only for the picture in the next frame; a
    // frame drawn by no camera (headless) sees nothing.
    engine_.Sight().Clear();
    if (!gpu_) return;
    gpu_->ResetStats();
    DrawFrame(*gpu_, width_, height_);
}

void RenderModule::OnImmediateUi() {
    RunImmediateUi();
    if (gpu_) DrawUi(*gpu_, width_, height_);
}

void SetShaderGlobalFloat(std::string_view name, float value) {
    if (RenderModule* m = RenderModule::Current()) m->Globals().SetFloat(name, value);
}
void SetShaderGlobalVector(std::string_view name, Vec3 value, float w) {
    if (RenderModule* m = RenderModule::Current()) m->Globals().SetVector(name, value, w);
}
void SetShaderGlobalColor(std::string_view name, Color value) {
    if (RenderModule* m = RenderModule::Current()) m->Globals().SetColor(name, value);
}

}  // namespace engine
