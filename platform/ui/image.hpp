#pragma once
// A sprite (or a plain colour) filling a rectangle. Filled images show only part of it: a horizontal or
// vertical bar growing from one edge, or a radial wedge sweeping around the centre (360), an edge's
// midpoint (180) or a corner (90), as set by the fill amount (0 to 1). FillShape gives the visible part
// as a polygon, which the renderer draws and tests check.
#include <array>

#include "platform/math/rect.hpp"
#include "platform/reflect/asset.hpp"
#include "platform/reflect/enum_traits.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/sprite.hpp"

namespace engine {

enum class ImageType { Simple = 0, Sliced = 1, Filled = 2 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
// Fill origins by method: Horizontal Left 0, Right 1; Vertical Bottom 0, Top 1; Radial90 BottomLeft 0,
// TopLeft 1, TopRight 2, BottomRight 3; Radial180 Bottom 0, Left 1, Top 2, Right 3; Radial360 Bottom 0,
// Right 1, Top 2, Left 3.

// The visible part of an image: a convex polygon (counter-clockwise or clockwise), up to 8 points.
struct FillShape {
    std::array<Vec2, 8> points{};
    int count = 0;
    float Area() const;
};

class Image : public Graphic {
    ARENA_BEHAVIOUR(Image, Graphic)
public:
    static void Reflect(TypeBuilder<Image>& t);

    AssetRef<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    bool preserveAspect = false;
    // Rounds the corners of an unfilled image, in canvas units; half the shorter side draws a circle.
    float cornerRadius = 0.0f;

    GraphicKind Kind() const override { return GraphicKind::Image; }

    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float amount);  // clamped to [0, 1]
    const AssetRef<Sprite>& GetSprite() const { return sprite; }
    void SetSprite(AssetRef<Sprite> s) { sprite = std::move(s); }

    // The visible part of the image inside `rect` (the whole rect unless filled).
    FillShape ComputeFill(const Rect& rect) const;
};

}  // namespace engine

ARENA_ENUM_NAMES(engine::ImageType, {"Simple", 0}, {"Sliced", 1}, {"Filled", 2});
ARENA_ENUM_NAMES(engine::FillMethod, {"Horizontal", 0}, {"Vertical", 1}, {"Radial90", 2}, {"Radial180", 3},
                 {"Radial360", 4});
