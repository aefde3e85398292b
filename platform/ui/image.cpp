#include "platform/ui/image.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/math/scalar.hpp"

namespace engine {

void Image::Reflect(TypeBuilder<Image>& t) {
    t.Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("cornerRadius", &Image::cornerRadius);
}

void Image::SetFillAmount(float amount) {
    fillAmount = Clamp01(amount);
}

float FillShape::Area() const {
    float twice = 0.0f;
    for (int i = 0; i < count; ++i) {
        const Vec2 a = points[static_cast<size_t>(i)], b = points[static_cast<size_t>((i + 1) % count)];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) * 0.5f;
}

namespace {

FillShape Quad(const Rect& r) {
    FillShape s;
    s.points[0] = {r.XMin(), r.YMin()};
    s.points[1] = {r.XMax(), r.YMin()};
    s.points[2] = {r.XMax(), r.YMax()};
    s.points[3] = {r.XMin(), r.YMax()};
    s.count = 4;
    return s;
}

// Where a ray from `c` (inside the rect or on its border) at `degrees` leaves the rect.
Vec2 Exit(const Rect& r, Vec2 c, float degrees) {
    float dx = std::cos(degrees * kDeg2Rad), dy = std::sin(degrees * kDeg2Rad);
    // Snap directions along an edge, or a ray from a corner along its edge would stop where it starts.
    if (std::fabs(dx) < 1e-5f) dx = 0.0f;
    if (std::fabs(dy) < 1e-5f) dy = 0.0f;
    constexpr float inf = std::numeric_limits<float>::infinity();
    const float tx = dx > 0 ? (r.XMax() - c.x) / dx : dx < 0 ? (r.XMin() - c.x) / dx : inf;
    const float ty = dy > 0 ? (r.YMax() - c.y) / dy : dy < 0 ? (r.YMin() - c.y) / dy : inf;
    const float t = std::min(tx, ty);
    return {c.x + dx * t, c.y + dy * t};
}

// A wedge of `sweep` degrees (negative = clockwise) from `start`, around `c`, clipped to the rect: a fan
// around its first point.
FillShape Wedge(const Rect& r, Vec2 c, float start, float sweep) {
    FillShape s;
    s.points[0] = c;
    s.points[1] = Exit(r, c, start);
    s.count = 2;
    const float dir = sweep < 0 ? -1.0f : 1.0f;
    const float span = std::fabs(sweep);
    struct Corner {
        float offset;
        Vec2 p;
    } corners[4];
    int n = 0;
    const Vec2 all[4] = {
        {r.XMin(), r.YMin()}, {r.XMax(), r.YMin()}, {r.XMax(), r.YMax()}, {r.XMin(), r.YMax()}};
    for (Vec2 p : all) {
        const Vec2 d = p - c;
        if (d.SqrLength() < 1e-8f) continue;  // the centre itself
        float off = std::fmod((std::atan2(d.y, d.x) * kRad2Deg - start) * dir, 360.0f);
        if (off < 0) off += 360.0f;
        if (off > 1e-3f && off < span - 1e-3f) corners[n++] = {off, p};
    }
    // At most four: an insertion sort (std::sort here trips a false array-bounds warning in g++ 12 -O2).
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && corners[j - 1].offset > corners[j].offset; --j)
            std::swap(corners[j - 1], corners[j]);
    for (int i = 0; i < n; ++i) s.points[static_cast<size_t>(s.count++)] = corners[i].p;
    s.points[static_cast<size_t>(s.count++)] = Exit(r, c, start + sweep);
    return s;
}

}  // namespace

FillShape Image::ComputeFill(const Rect& rect) const {
    if (type != ImageType::Filled || fillAmount >= 1.0f) return Quad(rect);
    const float f = Clamp01(fillAmount);
    if (f <= 0.0f) return FillShape{};
    switch (fillMethod) {
        case FillMethod::Horizontal: {
            const float w = rect.width * f;
            return Quad(fillOrigin == 1 ? Rect(rect.XMax() - w, rect.y, w, rect.height)
                                        : Rect(rect.x, rect.y, w, rect.height));
        }
        case FillMethod::Vertical: {
            const float h = rect.height * f;
            return Quad(fillOrigin == 1 ? Rect(rect.x, rect.YMax() - h, rect.width, h)
                                        : Rect(rect.x, rect.y, rect.width, h));
        }
        case FillMethod::Radial90:
        case FillMethod::Radial180:
        case FillMethod::Radial360:
            break;
    }
    const int origin = std::clamp(fillOrigin, 0, 3);
    const Vec2 mn = rect.Min(), mx = rect.Max(), mid = rect.Center();
    Vec2 centre;
    float base = 0.0f;  // where a clockwise sweep starts
    float range = 360.0f;
    if (fillMethod == FillMethod::Radial360) {
        static constexpr float kStarts[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
        centre = mid;
        base = kStarts[origin];
    } else if (fillMethod == FillMethod::Radial180) {
        const Vec2 centres[4] = {{mid.x, mn.y}, {mn.x, mid.y}, {mid.x, mx.y}, {mx.x, mid.y}};
        static constexpr float kStarts[4] = {180.0f, 90.0f, 0.0f, -90.0f};
        centre = centres[origin];
        base = kStarts[origin];
        range = 180.0f;
    } else {
        const Vec2 centres[4] = {{mn.x, mn.y}, {mn.x, mx.y}, {mx.x, mx.y}, {mx.x, mn.y}};
        static constexpr float kStarts[4] = {90.0f, 0.0f, -90.0f, 180.0f};
        centre = centres[origin];
        base = kStarts[origin];
        range = 90.0f;
    }
    // Counter-clockwise sweeps start from the other side of the range and run the other way.
    return fillClockwise ? Wedge(rect, centre, base, -range * f)
                         : Wedge(rect, centre, base - range, range * f);
}

}  // namespace engine
