/*
 * Starts tweens on single properties of interface widgets. Each property has an accessor, a getter
 * and setter pair that converts between the widget's own value and a TweenValue, while Bind packs
 * the widget, its kill key and its id into the binding those lambdas receive. The functions at the
 * end join the two and hand them to TweenManager::Start with the end value and duration, so each
 * must pair an accessor with the widget type that accessor casts to.
 */
#include "platform/ui/ui_tweens.hpp"

#include "platform/scene/scene_object.hpp"
#include "platform/tween/tween_manager.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"

namespace engine {
namespace {

// The cast is unchecked: the target must really be a Graphic, which holds because the functions
// using the Graphic accessors take a Graphic&.
Graphic& AsGraphic(const TweenBinding& b) {
    return *static_cast<Graphic*>(b.target);
}
CanvasGroup& AsGroup(const TweenBinding& b) {
    return *static_cast<CanvasGroup*>(b.target);
}
RectTransform& AsRect(const TweenBinding& b) {
    return *static_cast<RectTransform*>(b.target);
}

const TweenAccessor kGraphicColor{
    [](const TweenBinding& b) { return TweenValue(AsGraphic(b).GetColor()); },
    [](const TweenBinding& b, const TweenValue& v) { AsGraphic(b).SetColor(v.AsColor()); }};
const TweenAccessor kGraphicAlpha{
    [](const TweenBinding& b) { return TweenValue(AsGraphic(b).GetAlpha()); },
    [](const TweenBinding& b, const TweenValue& v) { AsGraphic(b).SetAlpha(v.AsFloat()); }};
const TweenAccessor kGroupAlpha{
    [](const TweenBinding& b) { return TweenValue(AsGroup(b).Alpha()); },
    [](const TweenBinding& b, const TweenValue& v) { AsGroup(b).SetAlpha(v.AsFloat()); }};
// The anchored position travels in the first two components of a Vec3.
const TweenAccessor kAnchoredPosition{[](const TweenBinding& b) {
                                          Vec2 p = AsRect(b).AnchoredPosition();
                                          return TweenValue(Vec3{p.x, p.y, 0.0f});
                                      },
                                      [](const TweenBinding& b, const TweenValue& v) {
                                          AsRect(b).SetAnchoredPosition({v.v[0], v.v[1]});
                                      }};
const TweenAccessor kRectScale{
    [](const TweenBinding& b) { return TweenValue(AsRect(b).LocalScale()); },
    [](const TweenBinding& b, const TweenValue& v) { AsRect(b).SetLocalScale(v.AsVec3()); }};

// The life id comes from the widget even when the key is another object, so a tween keyed on a
// scene object still follows the widget it writes to.
TweenBinding Bind(Behaviour& widget, const void* key) {
    TweenBinding b;
    b.target = &widget;
    b.key = key;
    b.life = widget.Id();
    return b;
}

}  // namespace

Tween TweenGraphicColor(TweenManager& tweens, Graphic& graphic, Color to, float duration) {
    return tweens.Start(kGraphicColor, Bind(graphic, &graphic), to, duration);
}

Tween FadeGraphic(TweenManager& tweens, Graphic& graphic, float alpha, float duration) {
    return tweens.Start(kGraphicAlpha, Bind(graphic, &graphic), alpha, duration);
}

Tween FadeCanvasGroup(TweenManager& tweens, CanvasGroup& group, float alpha, float duration) {
    return tweens.Start(kGroupAlpha, Bind(group, &group), alpha, duration);
}

Tween TweenAnchoredPosition(TweenManager& tweens, RectTransform& rect, Vec2 to, float duration) {
    // The end value takes the same Vec3 form the getter returns: (40, -10) is passed as (40, -10,
    // 0), and the setter takes back the first two.
    return tweens.Start(kAnchoredPosition, Bind(rect, &rect.Obj()), Vec3{to.x, to.y, 0.0f}, duration);
}

Tween TweenRectScale(TweenManager& tweens, RectTransform& rect, Vec3 to, float duration) {
    return tweens.Start(kRectScale, Bind(rect, &rect.Obj()), to, duration);
}

}  // namespace engine
