#pragma once
// Tweens of interface widgets on the tweening library: the colour and alpha of an image or a text, the
// alpha of a canvas group, and the anchored position and scale of a rect transform. Each ends silently
// when its widget is destroyed. Kill keys: the graphic for colour and alpha, the group for its alpha, and
// the widget's scene object for position and scale (the same key as the library's transform tweens, so
// TweenManager::Kill(&object) stops every motion of an element).
#include "platform/math/math.hpp"
#include "platform/tween/tween.hpp"

namespace engine {

class TweenManager;
class Graphic;
class CanvasGroup;
class RectTransform;

Tween TweenGraphicColor(TweenManager& tweens, Graphic& graphic, Color to, float duration);
Tween FadeGraphic(TweenManager& tweens, Graphic& graphic, float alpha, float duration);
Tween FadeCanvasGroup(TweenManager& tweens, CanvasGroup& group, float alpha, float duration);
Tween TweenAnchoredPosition(TweenManager& tweens, RectTransform& rect, Vec2 to, float duration);
Tween TweenRectScale(TweenManager& tweens, RectTransform& rect, Vec3 to, float duration);

}  // namespace engine
