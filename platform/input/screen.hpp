#pragma once
// The device screen as the game sees it: size in pixels, orientation, the safe area (the part not covered
// by notches, rounded corners or system bars) and pixel density. The window sets it as the display
// changes; tests and the headless run set it directly. Pixel coordinates have their origin at the bottom
// left with y up.
#include "platform/math/rect.hpp"

namespace engine {

// Numbered as the mobile platforms number them; AutoRotation (5) is the "follow the sensor" setting.
enum class ScreenOrientation : int {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    AutoRotation = 5,
};

class Screen {
public:
    Screen() = default;
    // Throws std::invalid_argument for a size that is not positive.
    Screen(int width, int height, float dpi = 160.0f);

    int Width() const { return width_; }
    int Height() const { return height_; }
    Vec2 Size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    float Dpi() const { return dpi_; }
    ScreenOrientation Orientation() const { return orientation_; }
    Rect SafeArea() const { return safeArea_; }

    // A new size also resets the safe area to the whole screen and picks the orientation from the aspect
    // (portrait when taller than wide); set a notched safe area or a specific orientation afterwards.
    // Throws std::invalid_argument for a size that is not positive.
    void SetSize(int width, int height);
    // Throws std::invalid_argument for an area that is empty or reaches outside the screen.
    void SetSafeArea(Rect area);
    void SetOrientation(ScreenOrientation orientation) { orientation_ = orientation; }
    // Throws std::invalid_argument for a density that is not positive.
    void SetDpi(float dpi);

private:
    int width_ = 1080;
    int height_ = 1920;
    float dpi_ = 160.0f;
    ScreenOrientation orientation_ = ScreenOrientation::Portrait;
    Rect safeArea_{0, 0, 1080, 1920};
};

}  // namespace engine
