/*
 * Holds the checks behind the screen's setters. Each one validates before it assigns, so a
 * rejected call leaves the earlier values in place. SetSafeArea checks against the current size,
 * so the size has to be set first.
 */
#include "platform/input/screen.hpp"

#include <stdexcept>
#include <string>

namespace engine {

namespace {
std::string Describe(Rect r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + ", " +
           std::to_string(r.height) + ")";
}
}  // namespace

Screen::Screen(int width, int height, float dpi) {
    SetSize(width, height);
    SetDpi(dpi);
}

void Screen::SetSize(int width, int height) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("Screen size must be positive, got " + std::to_string(width) + " x " +
                                    std::to_string(height));
    width_ = width;
    height_ = height;
    safeArea_ = Rect(0, 0, static_cast<float>(width), static_cast<float>(height));
    // A square screen counts as portrait. Size alone cannot tell the two landscape directions
    // apart, so a wide one starts as LandscapeLeft.
    orientation_ = height >= width ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
}

void Screen::SetSafeArea(Rect area) {
    // Half a pixel of slack: platforms report insets in density-scaled units that round either way.
    constexpr float kSlack = 0.5f;
    // On a screen 1080 wide, a right edge at 1080.5 passes and one at 1081 throws.
    if (area.IsEmpty() || area.x < -kSlack || area.y < -kSlack || area.XMax() > width_ + kSlack ||
        area.YMax() > height_ + kSlack)
        throw std::invalid_argument("Safe area " + Describe(area) + " is empty or outside the " +
                                    std::to_string(width_) + " x " + std::to_string(height_) + " screen");
    // Stored as given, not clamped, so it may reach up to half a pixel past the screen.
    safeArea_ = area;
}

void Screen::SetDpi(float dpi) {
    // Written as a negated test so that NaN, for which every comparison is false, is rejected too.
    if (!(dpi > 0.0f))
        throw std::invalid_argument("Screen density must be positive, got " + std::to_string(dpi));
    dpi_ = dpi;
}

}  // namespace engine
