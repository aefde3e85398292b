/*
 * Converts between canvas units, screen pixels and world positions, and keeps a canvas registered
 * with the pointer router while it is switched on. World canvases convert through their object's
 * transform; screen canvases use ScaleFactor and put the origin at the screen's centre.
 * Hit-testing goes through ScreenToCanvas, which ends in the same WorldToCanvas conversion for
 * both kinds.
 */
#include "platform/ui/canvas.hpp"

#include <cmath>

#include "platform/scene/engine.hpp"
#include "platform/ui/pointer_router.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/screen_projector.hpp"

namespace engine {

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
    t.Field("renderMode", &Canvas::renderMode)
        .Field("scaleMode", &Canvas::scaleMode)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("constantScaleFactor", &Canvas::constantScaleFactor)
        .Field("sortOrder", &Canvas::sortOrder)
        .Field("OnlyWhenSeen", &Canvas::OnlyWhenSeen)
        .Field("SeenRadius", &Canvas::SeenRadius);
}

bool Canvas::Seen() const {
    // Counts as seen whenever the test does not apply: the option is off, the canvas is on the
    // screen, or no engine holds a sight record.
    if (!OnlyWhenSeen || !IsWorldSpace() || !Engine::HasCurrent()) return true;
    // Asked of every world canvas every frame: with no camera drawing, the answer needs no placement
    // (working one out reads the canvas's object and its parents).
    const SightRecord& sight = Engine::Current().Sight();
    if (sight.SeesNothing()) return false;
    return sight.SeesSphere(Obj().Position(), SeenRadius);
}

void Canvas::OnCreate() {
    // A canvas is always laid out as a rectangle; an authored one may leave the rect transform implicit.
    if (!GetBehaviour<RectTransform>()) Obj().AddBehaviour<RectTransform>();
}

void Canvas::OnSwitchedOn() {
    if (!Engine::HasCurrent()) return;
    if (auto* es = Engine::Current().FindModule<PointerRouter>()) es->Register(*this);
}

void Canvas::OnSwitchedOff() {
    if (!Engine::HasCurrent()) return;
    if (auto* es = Engine::Current().FindModule<PointerRouter>()) es->Unregister(*this);
}

RectTransform& Canvas::Rect() const {
    // Relies on OnCreate having run and on the RectTransform still being there, since the pointer
    // is not checked.
    return *GetBehaviour<RectTransform>();
}

float Canvas::ScaleFactor() const {
    if (IsWorldSpace()) return 1.0f;
    if (scaleMode == CanvasScaleMode::FixedPixelSize)
        return constantScaleFactor > 0 ? constantScaleFactor : 1.0f;
    const Vec2 screen = ScreenSize();
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    // Blend in log space, so matching halfway between a doubled width and a halved height gives 1.
    const float logW = std::log2(screen.x / referenceResolution.x);
    const float logH = std::log2(screen.y / referenceResolution.y);
    // For a 1080 by 1920 reference on a 2160 by 1920 screen, the logs are 1 and 0: matching width
    // gives 2, matching height gives 1, and halfway gives about 1.41.
    return std::exp2(LerpUnclamped(logW, logH, Clamp01(matchWidthOrHeight)));
}

engine::Rect Canvas::RootRect() const {
    const RectTransform* rt = GetBehaviour<RectTransform>();
    if (IsWorldSpace()) {
        const Vec2 size = rt ? rt->sizeBeyondAnchors : Vec2{100, 100};
        const Vec2 pivot = rt ? rt->pivot : Vec2{0.5f, 0.5f};
        // Places the pivot at the origin: a size of 200 by 50 with pivot (0.5, 0) starts at (-100,
        // 0).
        return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    }
    const Vec2 size = ScreenSize() / ScaleFactor();
    return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
}

Vec3 Canvas::CanvasToWorld(Vec2 p) const {
    if (IsWorldSpace()) return Obj().PointToWorld({p.x, p.y, 0});
    // Scales first, then moves the origin to the screen's centre; WorldToCanvas undoes these in
    // reverse order. At scale 2 on a 2160 by 3840 screen, (100, 0) becomes pixel (1280, 1920).
    const Vec2 px = p * ScaleFactor() + ScreenSize() * 0.5f;
    return {px.x, px.y, 0};
}

Vec2 Canvas::WorldToCanvas(Vec3 world) const {
    if (IsWorldSpace()) {
        const Vec3 l = Obj().PointToLocal(world);
        return {l.x, l.y};
    }
    return (Vec2{world.x, world.y} - ScreenSize() * 0.5f) / ScaleFactor();
}

bool Canvas::ScreenToCanvas(Vec2 pixel, const ScreenProjector* projector, Vec2& out) const {
    if (!IsWorldSpace()) {
        out = WorldToCanvas({pixel.x, pixel.y, 0});
        return true;
    }
    if (!projector) return false;
    const ScreenRay ray = projector->RayThroughScreenPoint(pixel);
    const Vec3 origin = Obj().Position();
    const Vec3 normal = Obj().Forward();
    const float denom = Vec3::Dot(ray.direction, normal);
    // A ray almost parallel to the canvas would divide by nearly zero below.
    if (std::fabs(denom) < 1e-6f) return false;
    // Distance along the ray to the canvas plane, in lengths of the ray's direction. A negative
    // value means the plane lies behind the ray's start, and then `out` is left untouched.
    const float t = Vec3::Dot(origin - ray.origin, normal) / denom;
    if (t < 0) return false;
    out = WorldToCanvas(ray.origin + ray.direction * t);
    return true;
}

}  // namespace engine
