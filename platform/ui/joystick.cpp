/*
 * Turns presses on the touch area into a direction kept in input_, which the accessors return. A
 * down marks the stick held and places its background, each drag recomputes the direction through
 * Track, and an up or a switch-off clears it. The rest position, read at creation and again at the
 * first frame, is where a fixed stick's background returns.
 */
#include "platform/ui/joystick.hpp"

#include <string>

#include "platform/core/log.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/ui/rect_transform.hpp"

namespace engine {

void Joystick::Reflect(TypeBuilder<Joystick>& t) {
    t.Field("background", &Joystick::background)
        .Field("handle", &Joystick::handle)
        .Field("handleRange", &Joystick::handleRange)
        .Field("deadZone", &Joystick::deadZone)
        .Field("axisOptions", &Joystick::axisOptions)
        .Field("placement", &Joystick::placement)
        .Field("showAtRest", &Joystick::showAtRest);
}

void Joystick::SetEnabled(bool enabled) {
    if (background) background->Obj().SetActive(false);
    Obj().SetActive(enabled);
}

void Joystick::OnCreate() {
    // Taken before any press can move a floating background.
    if (background) restPosition_ = background->AnchoredPosition();
}

void Joystick::OnFirstFrame() {
    if (!background) Log::Error("Joystick on '" + Obj().Name() + "' has no background; its axes stay at 0");
    if (!(handleRange > 0.0f)) {
        Log::Warning("Joystick on '" + Obj().Name() + "' has handleRange " + std::to_string(handleRange) +
                     "; using 1");
        handleRange = 1.0f;
    }
    // Skipped while held, since a floating background may by now sit under the press instead of at
    // its rest place.
    if (background && !held_) restPosition_ = background->AnchoredPosition();  // fields set after creation
    ShowBackground(false);
    Recentre();
}

void Joystick::SetPlacement(JoystickPlacement p) {
    placement = p;
    // During a press the background stays put; OnPointerUp sees the new placement and restores the
    // position then.
    if (p == JoystickPlacement::Fixed && background && !held_) background->SetAnchoredPosition(restPosition_);
}

void Joystick::OnFrame() {
    if (showAtRest && !held_ && background && !background->Obj().ActiveFlag()) ShowBackground(true);
}

void Joystick::ShowBackground(bool shown) {
    if (background) background->Obj().SetActive(shown);
}

void Joystick::OnSwitchedOff() {
    // A joystick switched off mid-press must not leave the character walking.
    held_ = false;
    input_ = {};
    if (background) background->Obj().SetActive(false);
    if (handle) handle->SetAnchoredPosition({});
}

void Joystick::Recentre() {
    input_ = {};
    if (handle) handle->SetAnchoredPosition({});
}

void Joystick::OnPointerDown(PointerInfo& data) {
    held_ = true;
    if (background) {
        // The background moves before Track, which measures from its current corners; the other
        // order would read a floating press as a push.
        if (placement == JoystickPlacement::Floating)
            background->SetPosition({data.position.x, data.position.y, 0});
        ShowBackground(true);
    }
    Track(data.position);
}

void Joystick::OnDrag(PointerInfo& data) {
    // Drags that continue after OnSwitchedOff cleared held_ are dropped until the next press.
    if (held_) Track(data.position);
}

void Joystick::OnPointerUp(PointerInfo& /*data*/) {
    held_ = false;
    Recentre();
    ShowBackground(showAtRest);
    if (background && placement == JoystickPlacement::Fixed) background->SetAnchoredPosition(restPosition_);
}

void Joystick::Track(Vec2 pixel) {
    if (!background) return;
    Vec3 corners[4];
    background->WorldCorners(corners);
    const Vec2 lo{corners[0].x, corners[0].y}, hi{corners[2].x, corners[2].y};
    const Vec2 centre = (lo + hi) * 0.5f;
    // A background 200 pixels wide with handleRange 0.5 gives a radius of 50, so a press 80 pixels
    // to the right gives 1.6, which is cut to 1 below.
    const Vec2 radius = (hi - lo) * (0.5f * handleRange);  // in pixels
    // A collapsed background leaves no radius to divide by.
    if (radius.x <= 0.0f || radius.y <= 0.0f) {
        input_ = {};
        return;
    }
    Vec2 v{(pixel.x - centre.x) / radius.x, (pixel.y - centre.y) / radius.y};
    if (axisOptions == JoystickAxes::Horizontal) v.y = 0.0f;
    if (axisOptions == JoystickAxes::Vertical) v.x = 0.0f;
    // Measured after the unused axis is dropped, so sideways motion cannot carry a vertical stick
    // out of its dead zone.
    const float magnitude = v.Length();
    if (magnitude > 1.0f) v = v / magnitude;
    // The axes ignore the dead zone's wiggle, but the handle still sits under the finger so the player
    // sees the stick answer.
    input_ = magnitude <= deadZone ? Vec2{} : v;
    if (handle) {
        // The handle's offset is in the background's local units.
        const Rect r = background->GetRect();
        handle->SetAnchoredPosition(Vec2::Scale(v, r.Size() * (0.5f * handleRange)));
    }
}

}  // namespace engine
