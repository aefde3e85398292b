/*
 * Checks the shape that a partly filled image leaves visible. An image is configured with method,
 * origin, direction and amount, asked for its fill inside a rectangle, and the returned point fan
 * is judged in two ways: by its area and by whether chosen points fall in it. Area alone could not
 * tell left from right, so the points are what pin the origin and direction.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/image.hpp"

using namespace engine;

namespace {

// Twice the signed area of the triangle o, a, b; the sign tells on which side of the line from o
// through a the point b lies.
float Cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Is `p` strictly inside (points on a triangle edge count as outside, so pick them off the diagonals) one of
// the fan's triangles around points[0]?
bool Covers(const FillShape& s, Vec2 p) {
    // Fewer than three points form no triangle, so an empty shape covers nothing.
    for (int i = 1; i + 1 < s.count; ++i) {
        const Vec2 a = s.points[0], b = s.points[static_cast<size_t>(i)],
                   c = s.points[static_cast<size_t>(i + 1)];
        const float d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
        // Either winding is accepted: the point is inside when it lies on the same side of all
        // three edges.
        if ((d1 > 0 && d2 > 0 && d3 > 0) || (d1 < 0 && d2 < 0 && d3 < 0)) return true;
    }
    return false;
}

struct FillCase {
    const char* name;
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    float areaFraction;
    Vec2 inside, outside;
};

TEST(ImageFill, VisiblePartFollowsMethodOriginAndAmount) {
    const Rect square(0, 0, 100, 100);
    // The radial eighth, for example, sweeps from the bottom centre to the bottom left corner: the
    // triangle (50,50), (50,0), (0,0) has area 1250, an eighth of 10000. It holds (40,10) but not
    // its mirror image (60,10).
    const FillCase cases[] = {
        {"horizontal from left", FillMethod::Horizontal, 0, true, 0.3f, 0.3f, {20, 50}, {40, 50}},
        {"horizontal from right", FillMethod::Horizontal, 1, true, 0.3f, 0.3f, {80, 50}, {60, 50}},
        {"vertical from bottom", FillMethod::Vertical, 0, true, 0.25f, 0.25f, {50, 20}, {50, 30}},
        {"vertical from top", FillMethod::Vertical, 1, true, 0.25f, 0.25f, {50, 80}, {50, 70}},
        // From the bottom, clockwise runs to the left first.
        {"radial 360 eighth", FillMethod::Radial360, 0, true, 0.125f, 0.125f, {40, 10}, {60, 10}},
        {"radial 360 half", FillMethod::Radial360, 0, true, 0.5f, 0.5f, {25, 50}, {75, 50}},
        {"radial 360 counter-clockwise", FillMethod::Radial360, 0, false, 0.25f, 0.25f, {80, 30}, {25, 25}},
        {"radial 360 from the top", FillMethod::Radial360, 2, true, 0.25f, 0.25f, {80, 70}, {25, 75}},
        {"radial 360 three quarters", FillMethod::Radial360, 0, true, 0.75f, 0.75f, {80, 70}, {80, 30}},
        {"radial 180 from the bottom", FillMethod::Radial180, 0, true, 0.5f, 0.5f, {20, 40}, {75, 50}},
        {"radial 90 from the bottom left", FillMethod::Radial90, 0, true, 0.5f, 0.5f, {20, 80}, {80, 20}},
        {"radial 90 counter-clockwise", FillMethod::Radial90, 0, false, 0.5f, 0.5f, {80, 20}, {20, 80}},
    };
    for (const FillCase& c : cases) {
        // A new image per row keeps settings from leaking into the next case.
        Image image;
        image.type = ImageType::Filled;
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.fillClockwise = c.clockwise;
        image.SetFillAmount(c.amount);
        const FillShape s = image.ComputeFill(square);
        EXPECT_NEAR(s.Area() / 10000.0f, c.areaFraction, 1e-4f) << c.name;
        EXPECT_TRUE(Covers(s, c.inside)) << c.name;
        EXPECT_FALSE(Covers(s, c.outside)) << c.name;
    }
}

TEST(ImageFill, EndsOfTheRangeAndUnfilledImages) {
    Image image;
    image.type = ImageType::Filled;
    // Amounts are clamped when set: 1.4 is stored as 1 and -0.2 as 0, and an amount of 0 gives no
    // points at all.
    image.SetFillAmount(1.4f);
    EXPECT_EQ(image.FillAmount(), 1.0f);
    EXPECT_NEAR(image.ComputeFill({0, 0, 200, 100}).Area(), 20000.0f, 1e-2f);
    image.SetFillAmount(-0.2f);
    EXPECT_EQ(image.FillAmount(), 0.0f);
    EXPECT_EQ(image.ComputeFill({0, 0, 200, 100}).count, 0);
    // A wide rect still halves by symmetry.
    image.SetFillAmount(0.5f);
    EXPECT_NEAR(image.ComputeFill({0, 0, 200, 100}).Area(), 10000.0f, 1e-2f);
    // A simple image ignores its fill amount.
    image.type = ImageType::Simple;
    EXPECT_NEAR(image.ComputeFill({0, 0, 200, 100}).Area(), 20000.0f, 1e-2f);
}

}  // namespace
