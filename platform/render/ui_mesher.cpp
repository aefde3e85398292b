/*
 * Turns an interface draw list into one vertex array, one index array and an ordered list of
 * batches. Build empties all three and walks the items in order; each quad or text appends its
 * geometry, then hands Batch the index position it started from, so that neighbours with equal
 * state become one draw. Order is kept throughout because later items cover earlier ones. Batches
 * point at textures and cameras without owning them, so those have to outlive the batches.
 */
#include "platform/render/ui_mesher.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

void UiMesher::Build(const UiDrawList& list, const Font* font) {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    for (const UiDrawList::Item& item : list.Items()) {
        switch (item.kind) {
            case UiDrawList::Kind::Quad:
                AddQuad(list.QuadAt(item.index));
                break;
            case UiDrawList::Kind::Text:
                if (font) AddText(list, list.TextAt(item.index), *font);
                break;
            // A preview takes a batch of its own without indices. Batch does not merge into it,
            // which keeps the items before and after it on their own sides.
            case UiDrawList::Kind::Preview: {
                UiBatch b;
                b.preview = list.PreviewAt(item.index).camera;
                b.previewRect = list.PreviewAt(item.index).rect;
                batches_.push_back(b);
                break;
            }
        }
    }
}

void UiMesher::Batch(const std::shared_ptr<Texture>* texture, bool clipped, const UiRect& clip,
                     uint32_t firstIndex) {
    // Everything pushed since firstIndex belongs to this call, so the indices have to be in place
    // first. Text without visible glyphs counts 0 and adds no batch.
    auto count = static_cast<uint32_t>(indices_.size()) - firstIndex;
    if (count == 0) return;
    if (!batches_.empty()) {
        UiBatch& last = batches_.back();
        bool sameClip = last.clipped == clipped &&
                        (!clipped || (last.clip.x == clip.x && last.clip.y == clip.y &&
                                      last.clip.width == clip.width && last.clip.height == clip.height));
        // Textures are compared by the address of the shared_ptr, so two holders of one texture
        // make two batches. The ranges also have to touch: 0 + 6 meets a firstIndex of 6 and grows
        // to 12.
        if (!last.preview && last.texture == texture && sameClip &&
            last.firstIndex + last.indexCount == firstIndex) {
            last.indexCount += count;
            return;
        }
    }
    UiBatch b;
    b.texture = texture;
    b.clipped = clipped;
    b.clip = clip;
    b.firstIndex = firstIndex;
    b.indexCount = count;
    batches_.push_back(b);
}

// Takes a point in the unwarped rect and derives its texture coordinates from its place in the
// whole of q.rect, so a cut fill cuts the texture too instead of squeezing it.
void UiMesher::PushVertex(const UiQuad& q, Vec2 p, Color c) {
    const UiRect& rect = q.rect;
    const UiRect& uv = q.uv;
    // A side of zero length gives 0 instead of a division by zero.
    float u = rect.width > 0 ? (p.x - rect.x) / rect.width : 0.0f;
    float v = rect.height > 0 ? (p.y - rect.y) / rect.height : 0.0f;
    if (q.warped) {
        // Bilinear across the four screen corners: exact for a parallelogram, close for a quad seen in
        // perspective at the size of a health bar.
        const Vec2 bottom = q.corners[0] + (q.corners[3] - q.corners[0]) * u;
        const Vec2 top = q.corners[1] + (q.corners[2] - q.corners[1]) * u;
        p = bottom + (top - bottom) * v;
    }
    vertices_.push_back({p, {uv.x + u * uv.width, uv.y + v * uv.height}, c});
}

void UiMesher::AddQuad(const UiDrawList::QuadItem& item) {
    const UiQuad& q = item.quad;
    Color c = q.color.WithAlpha(q.color.a * q.alpha);
    auto firstIndex = static_cast<uint32_t>(indices_.size());
    auto base = static_cast<uint32_t>(vertices_.size());
    float amount = Clamp01(q.fill == UiFill::None ? 1.0f : q.fillAmount);
    UiRect r = q.rect;

    // Rounding applies to full quads only; a partly filled one keeps square corners.
    if (q.cornerRadius > 0.0f && amount >= 1.0f && r.width > 0 && r.height > 0) {
        AddRounded(item, c);
        return;
    }
    // A full radial fill skips the fan and ends as the plain quad below.
    if (q.fill == UiFill::Radial360 && amount < 1.0f) {
        // A fan from the centre, clockwise from the top, through the rectangle's edge; corners inside the
        // swept angle are added so the outline stays exact.
        Vec2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
        float hw = r.width * 0.5f, hh = r.height * 0.5f;
        float sweep = amount * 2.0f * kPi;
        angles_.clear();
        const int steps = 32;
        for (int i = 0; i <= steps; ++i) angles_.push_back(sweep * float(i) / float(steps));
        // Angle from the top at which a ray meets the top-right corner, 45 degrees for a square;
        // the other three corners mirror it.
        float corner = std::atan2(hw, hh);
        for (float a : {corner, kPi - corner, kPi + corner, 2.0f * kPi - corner})
            if (a < sweep) angles_.push_back(a);
        // The corners were appended after the even steps, and the triangles join neighbours, so
        // the angles have to be in order.
        std::sort(angles_.begin(), angles_.end());
        PushVertex(q, centre, c);
        for (float a : angles_) {
            // Sine for x and cosine for y make angle 0 point up and grow clockwise.
            Vec2 d{std::sin(a), std::cos(a)};
            // The nearer of the side and the top or bottom edge stops the ray. With hw 50 and hh
            // 20, a ray to the right has d.y near 0, so that axis yields 1e9 and t is 50.
            float t = std::min(std::fabs(d.x) > 1e-6f ? hw / std::fabs(d.x) : 1e9f,
                               std::fabs(d.y) > 1e-6f ? hh / std::fabs(d.y) : 1e9f);
            PushVertex(q, centre + d * t, c);
        }
        auto n = static_cast<uint32_t>(angles_.size());
        // An open fan: n rim points give n - 1 triangles, and the last is not joined to the first.
        for (uint32_t i = 0; i + 1 < n; ++i)
            for (uint32_t k : {base, base + 1 + i, base + 2 + i}) indices_.push_back(k);
        Batch(q.texture, item.clipped, item.clip, firstIndex);
        return;
    }

    // Horizontal and vertical fills cut the quad (and its texture) along one axis.
    UiRect shown = r;
    if (q.fill == UiFill::Horizontal) {
        // Width 200 at amount 0.25 shows 50, starting at r.x, or at r.x + 150 when filled from the
        // end.
        shown.width = r.width * amount;
        if (q.fillFromEnd) shown.x = r.x + r.width - shown.width;
    } else if (q.fill == UiFill::Vertical) {
        shown.height = r.height * amount;
        if (q.fillFromEnd) shown.y = r.y + r.height - shown.height;
    }
    PushVertex(q, {shown.x, shown.y + shown.height}, c);
    PushVertex(q, {shown.x + shown.width, shown.y + shown.height}, c);
    PushVertex(q, {shown.x + shown.width, shown.y}, c);
    PushVertex(q, {shown.x, shown.y}, c);
    for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + k);
    Batch(q.texture, item.clipped, item.clip, firstIndex);
}

void UiMesher::AddRounded(const UiDrawList::QuadItem& item, Color c) {
    // A fan from the centre round the outline: each corner is a quarter circle of a few segments, which
    // is plenty at interface sizes and needs no texture.
    const UiQuad& q = item.quad;
    const UiRect& r = q.rect;
    auto firstIndex = static_cast<uint32_t>(indices_.size());
    auto base = static_cast<uint32_t>(vertices_.size());
    // Capped at half the shorter side so that opposite arcs cannot overlap: a 100 by 40 quad
    // asking for 50 gets 20, a pill.
    const float radius = std::min(q.cornerRadius, std::min(r.width, r.height) * 0.5f);
    const Vec2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    // Offset from the centre to each arc's centre; the pill above gets 30 by 0.
    const Vec2 inner{r.width * 0.5f - radius, r.height * 0.5f - radius};
    constexpr int kSegments = 8;
    PushVertex(q, centre, c);
    const Vec2 quadrant[4] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    for (int k = 0; k < 4; ++k) {
        const Vec2 arcCentre = centre + Vec2{inner.x * quadrant[k].x, inner.y * quadrant[k].y};
        for (int i = 0; i <= kSegments; ++i) {
            // Corner k sweeps a quarter turn counterclockwise starting at k * 90 degrees: k = 1, i
            // = 4 gives 135 degrees, the middle of the top-left arc.
            const float a = (float(k) + float(i) / float(kSegments)) * kPi * 0.5f;
            PushVertex(q, arcCentre + Vec2{std::cos(a), std::sin(a)} * radius, c);
        }
    }
    const auto n = static_cast<uint32_t>(4 * (kSegments + 1));
    // The modulo joins the last of the 36 rim points to the first, closing the ring.
    for (uint32_t i = 0; i < n; ++i)
        for (uint32_t k : {base, base + 1 + i, base + 1 + (i + 1) % n}) indices_.push_back(k);
    Batch(q.texture, item.clipped, item.clip, firstIndex);
}

void UiMesher::AddText(const UiDrawList& list, const UiDrawList::TextItem& t, const Font& font) {
    glyphs_.clear();
    TextExtent extent = LayoutText(font, list.TextOf(t), t.fontSize, t.align, t.color, t.richText, glyphs_);
    // LayoutText aligns lines about x = 0, so that origin goes to the rect's left edge, middle or
    // right edge to match.
    float x = t.align == TextAlign::Left     ? t.rect.x
              : t.align == TextAlign::Center ? t.rect.x + t.rect.width * 0.5f
                                             : t.rect.x + t.rect.width;
    float top = t.rect.y + t.rect.height;
    // The block's top lies half its height above the rect's middle: a rect from 0 to 100 with a
    // block of 40 gives 70.
    if (t.middle) top = t.rect.y + t.rect.height * 0.5f + extent.height * 0.5f;
    auto firstIndex = static_cast<uint32_t>(indices_.size());
    for (const GlyphQuad& g : glyphs_) {
        auto base = static_cast<uint32_t>(vertices_.size());
        // Written without PushVertex because the texture coordinates come from the glyph, not from
        // a place in a rect.
        vertices_.push_back({{x + g.x0, top + g.y1}, {g.u0, g.v1}, g.color});
        vertices_.push_back({{x + g.x1, top + g.y1}, {g.u1, g.v1}, g.color});
        vertices_.push_back({{x + g.x1, top + g.y0}, {g.u1, g.v0}, g.color});
        vertices_.push_back({{x + g.x0, top + g.y0}, {g.u0, g.v0}, g.color});
        for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + k);
    }
    // One call covers the whole run, and consecutive runs with the same clip can merge because
    // they share the atlas.
    Batch(&font.Atlas(), t.clipped, t.clip, firstIndex);
}

}  // namespace engine
