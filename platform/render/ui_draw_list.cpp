/*
 * Records interface items in call order: each Add call stores its data in the array for its kind
 * and appends a kind and index to items_, which alone carries the drawing order. Invisible quads
 * and texts are dropped on entry.
 */
#include "platform/render/ui_draw_list.hpp"

#include <algorithm>

namespace engine {

UiRect UiRect::Intersect(const UiRect& o) const {
    float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    float x1 = std::min(x + width, o.x + o.width), y1 = std::min(y + height, o.y + o.height);
    // Disjoint rectangles give a size of 0, not a negative one: spans 0 to 10 and 20 to 30 give x
    // 20, width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void UiDrawList::Clear() {
    items_.clear();
    quads_.clear();
    texts_.clear();
    previews_.clear();
    chars_.clear();
}

void UiDrawList::AddQuad(const UiQuad& q) {
    if (q.alpha <= 0.0f || q.color.a <= 0.0f || q.rect.width <= 0.0f || q.rect.height <= 0.0f) return;
    if (q.fill != UiFill::None && q.fillAmount <= 0.0f) return;
    // The clip is copied by value and its pointer cleared, so the caller's rectangle may go away.
    // The texture pointer is kept and has to stay valid until the list is drawn.
    QuadItem item{q, q.clip != nullptr, q.clip ? *q.clip : UiRect{}};
    item.quad.clip = nullptr;
    quads_.push_back(item);
    items_.push_back({Kind::Quad, static_cast<uint32_t>(quads_.size() - 1)});
}

void UiDrawList::AddText(const UiText& t) {
    if (t.alpha <= 0.0f || t.color.a <= 0.0f || t.text.empty()) return;
    // The offset is read before the append below; offsets survive chars_ reallocating, where views
    // would not.
    TextItem item{static_cast<uint32_t>(chars_.size()),
                  static_cast<uint32_t>(t.text.size()),
                  t.rect,
                  t.fontSize,
                  t.color.WithAlpha(t.color.a * t.alpha),
                  t.align,
                  t.middle,
                  t.richText,
                  t.clip != nullptr,
                  t.clip ? *t.clip : UiRect{}};
    chars_.append(t.text);
    texts_.push_back(item);
    items_.push_back({Kind::Text, static_cast<uint32_t>(texts_.size() - 1)});
}

void UiDrawList::AddPreview(const UiRect& rect, Camera& camera) {
    previews_.push_back({rect, &camera});
    items_.push_back({Kind::Preview, static_cast<uint32_t>(previews_.size() - 1)});
}

}  // namespace engine
