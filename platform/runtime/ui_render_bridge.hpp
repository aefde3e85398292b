#pragma once
// Hands the widget tree to the renderer's interface pass each frame: the event system's draw list
// (hierarchy order, group alpha folded in) becomes quads and text runs in screen pixels. World-space
// canvases are projected through the main camera, which also becomes the event system's projector for
// hit-testing them.
#include <unordered_map>
#include <vector>

#include "platform/render/ui_draw_list.hpp"
#include "platform/ui/screen_projector.hpp"
#include "platform/ui/ui_draw_item.hpp"

namespace engine {

class Camera;
class PointerRouter;
class ModelPreview;
class RenderModule;

class UiRenderBridge {
public:
    UiRenderBridge(PointerRouter& events, RenderModule& render);
    ~UiRenderBridge();
    UiRenderBridge(const UiRenderBridge&) = delete;
    UiRenderBridge& operator=(const UiRenderBridge&) = delete;

    // Fills `out` with this frame's widgets (also usable without a GPU).
    void Produce(UiDrawList& out);

private:
    Camera* PreviewCamera(const ModelPreview& preview);

    PointerRouter& events_;
    RenderModule& render_;
    std::vector<UiDrawItem> items_;
    std::vector<UiRect> clips_;
    // Each model preview's own camera, made the first time the preview is drawn.
    std::unordered_map<const ModelPreview*, Ref<Camera>> previewCameras_;
    MatrixScreenProjector projector_{Mat4::Identity(), {1, 1}};
};

}  // namespace engine
