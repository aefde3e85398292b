#pragma once
// 3D objects shown inside a rectangle with their own small camera (the gun previews on shop cards). The
// objects to show are this object's children (they need no rect transform); the renderer draws them, in
// this object's local space, with a perspective camera at `cameraOffset` looking along +z, into the
// element's screen rectangle over `background`. Colour tints the result.
//
// With `subject` set, it draws that object (and what is below it) instead of its own children; with
// `throughMainView` its camera takes the main camera's place and lens each frame. Together they lift a
// piece of the 3D picture (the confetti) to this element's place in the interface's order, drawn exactly
// where the main camera would have drawn it, so it shows in front of the interface below this element.
// The main camera then leaves the subject alone; a subject that is gone draws nothing.
#include "platform/math/math.hpp"
#include "platform/ui/graphic.hpp"

namespace engine {

class ModelPreview : public Graphic {
    ARENA_BEHAVIOUR(ModelPreview, Graphic)
public:
    static void Reflect(TypeBuilder<ModelPreview>& t) {
        t.Field("fieldOfView", &ModelPreview::fieldOfView)
            .Field("cameraOffset", &ModelPreview::cameraOffset)
            .Field("nearClip", &ModelPreview::nearClip)
            .Field("farClip", &ModelPreview::farClip)
            .Field("background", &ModelPreview::background)
            .Field("subject", &ModelPreview::subject)
            .Field("throughMainView", &ModelPreview::throughMainView);
    }

    float fieldOfView = 30.0f;
    Vec3 cameraOffset{0.0f, 0.0f, -5.0f};
    float nearClip = 0.1f;
    float farClip = 50.0f;
    Color background = Color::Clear();
    // Read when the preview is first drawn.
    Ref<SceneObject> subject;
    bool throughMainView = false;

    GraphicKind Kind() const override { return GraphicKind::ModelPreview; }
};

}  // namespace engine
