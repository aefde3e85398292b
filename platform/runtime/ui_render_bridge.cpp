#include "platform/runtime/ui_render_bridge.hpp"

#include <algorithm>

#include "platform/render/camera.hpp"
#include "platform/render/render_module.hpp"
#include "platform/render/ui_draw_list.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/model_preview.hpp"
#include "platform/ui/pointer_router.hpp"
#include "platform/ui/text.hpp"

namespace engine {

namespace {

UiFill FillOf(const Image& image, bool& fromEnd) {
    fromEnd = image.fillOrigin == 1;
    if (image.type != ImageType::Filled) return UiFill::None;
    switch (image.fillMethod) {
        case FillMethod::Horizontal:
            return UiFill::Horizontal;
        case FillMethod::Vertical:
            return UiFill::Vertical;
        default:
            return UiFill::Radial360;
    }
}

TextAlign AlignOf(TextPlacement a, bool& middle) {
    int i = static_cast<int>(a);
    middle = i / 3 == 1;
    return static_cast<TextAlign>(i % 3);
}

}  // namespace

UiRenderBridge::UiRenderBridge(PointerRouter& events, RenderModule& render)
    : events_(events), render_(render) {
    render_.SetUiProducer([this](UiDrawList& out) { Produce(out); });
    events_.SetProjector(&projector_);
}

UiRenderBridge::~UiRenderBridge() {
    render_.SetUiProducer(nullptr);
    events_.SetProjector(nullptr);
}

void UiRenderBridge::Produce(UiDrawList& out) {
    Vec2 screen{static_cast<float>(render_.ScreenWidth()), static_cast<float>(render_.ScreenHeight())};
    Camera* camera = Camera::Main();
    if (camera) {
        // Interface lists are built on frames the 3D pass may not run (headless ticks before a
        // screenshot): give the camera the screen's size here, or world canvases project with a stale one.
        camera->SetPixelSize(render_.ScreenWidth(), render_.ScreenHeight());
        projector_.Set(camera->ViewProjection(), screen);
    }

    items_.clear();
    events_.BuildDrawList(items_);
    clips_.clear();
    clips_.reserve(items_.size());  // quads point at their clip rect: no reallocation while filling
    for (const UiDrawItem& item : items_) {
        if (item.worldSpace && !camera) continue;  // nothing to see a world canvas through
        Vec3 c[4];
        bool behind = false;
        for (int k = 0; k < 4; ++k) {
            c[k] = item.worldSpace ? camera->WorldToScreen(item.corners[k]) : item.corners[k];
            // A corner behind the near plane projects mirrored: the element is not in view.
            behind = behind || (item.worldSpace && c[k].z < camera->NearClip);
        }
        if (behind) continue;
        float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x}),
              x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
        float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y}),
              y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
        UiRect rect{x0, y0, x1 - x0, y1 - y0};
        const UiRect* clip = nullptr;
        if (item.clipped && item.canvasRect.width > 0 && item.canvasRect.height > 0) {
            // The clip rect is in canvas units: map it through the element's own rect.
            float sx = rect.width / item.canvasRect.width, sy = rect.height / item.canvasRect.height;
            clips_.push_back({x0 + (item.clipRect.x - item.canvasRect.x) * sx,
                              y0 + (item.clipRect.y - item.canvasRect.y) * sy, item.clipRect.width * sx,
                              item.clipRect.height * sy});
            clip = &clips_.back();
        }
        if (item.kind == GraphicKind::Text) {
            const auto* text = static_cast<const Text*>(item.graphic);
            UiText t;
            t.text = text->GetText();
            t.rect = rect;
            t.fontSize =
                text->FontSize() * (item.canvasRect.height > 0 ? rect.height / item.canvasRect.height : 1.0f);
            t.color = item.color;
            t.align = AlignOf(text->alignment, t.middle);
            t.richText = text->richText;
            t.clip = clip;
            out.AddText(t);
        } else if (item.kind == GraphicKind::ModelPreview) {
            if (Camera* eye = PreviewCamera(*static_cast<const ModelPreview*>(item.graphic)))
                out.AddPreview(rect, *eye);
        } else if (item.kind == GraphicKind::Image) {
            const auto* image = static_cast<const Image*>(item.graphic);
            UiQuad q;
            q.rect = rect;
            q.color = item.color;
            q.fill = FillOf(*image, q.fillFromEnd);
            q.fillAmount = image->FillAmount();
            q.cornerRadius = image->cornerRadius *
                             (item.canvasRect.height > 0 ? rect.height / item.canvasRect.height : 1.0f);
            q.clip = clip;
            q.warped = item.worldSpace;
            for (int k = 0; k < 4; ++k) q.corners[k] = {c[k].x, c[k].y};
            out.AddQuad(q);
        }
    }
}

Camera* UiRenderBridge::PreviewCamera(const ModelPreview& preview) {
    // A subject that was set and is gone: an eye without one would draw the whole world.
    if (!preview.subject.IsEmpty() && !preview.subject) return nullptr;
    SceneObject& shown = preview.subject ? *preview.subject.Get() : preview.Obj();
    Ref<Camera>& slot = previewCameras_[&preview];
    if (!slot) {
        SceneObject* eye = preview.Obj().CreateChild("Preview Camera");
        // The renderer's own helper: not part of the game's state, its dumps or its checksums.
        eye->SetFlags(eye->Flags() | kObjectHideInDump);
        auto* camera = eye->AddBehaviour<Camera>();
        camera->DrawsToScreen = false;
        camera->ClearMode = CameraClear::DepthOnly;
        camera->DrawOnlyUnder = &shown;
        render_.AddPreviewRoot(shown);
        slot = camera;
    }
    Camera* camera = slot.Get();
    const Camera* main = preview.throughMainView ? Camera::Main() : nullptr;
    if (preview.throughMainView && !main) return nullptr;
    if (main) {
        camera->FieldOfView = main->FieldOfView;
        camera->NearClip = main->NearClip;
        camera->FarClip = main->FarClip;
        camera->Obj().SetPositionAndRotation(main->Obj().Position(), main->Obj().Rotation());
    } else {
        camera->FieldOfView = preview.fieldOfView;
        camera->NearClip = preview.nearClip;
        camera->FarClip = preview.farClip;
        camera->Obj().SetLocalPosition(preview.cameraOffset);
    }
    return camera;
}

}  // namespace engine
