#pragma once
// The on-screen joystick. Its own element is the touch area (give it a transparent image to catch the
// pointer); a pointer that goes down there shows the background at its authored place and, while held,
// drives the axes from the pointer's offset to the background's centre. The axes reach ±1 where the handle
// reaches its range (half the background's size times handleRange); past it the direction keeps unit
// length, and inside the dead zone (a fraction of that range) both axes are 0. Releasing hides the
// background, recentres the handle and zeroes the axes.
//
// Placement: a fixed stick keeps its background where it was authored, so a press away from it steers at
// once towards the press; a floating stick moves its background under the press, so the press itself
// reads as the centre and only the drag steers. The placement may change at any time (a preference);
// switching back to fixed puts the background back at its authored place. With showAtRest the
// background stays drawn while nobody holds the stick (a fixed stick has to be seen to be found); it
// shows again at the first frame after SetEnabled hides it.
//
// FixedJoystick is the variant the game uses.
#include "platform/math/math.hpp"
#include "platform/reflect/enum_traits.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/ui/pointer_event.hpp"

namespace engine {

class RectTransform;

enum class JoystickAxes { Both = 0, Horizontal = 1, Vertical = 2 };
enum class JoystickPlacement { Fixed = 0, Floating = 1 };

class Joystick : public Behaviour, public PressDownListener, public DragListener, public PressUpListener {
    ARENA_BEHAVIOUR(Joystick, Behaviour)
public:
    static void Reflect(TypeBuilder<Joystick>& t);

    Ref<RectTransform> background;
    Ref<RectTransform> handle;
    float handleRange = 1.0f;
    float deadZone = 0.0f;
    JoystickAxes axisOptions = JoystickAxes::Both;
    JoystickPlacement placement = JoystickPlacement::Fixed;
    bool showAtRest = false;

    float Horizontal() const { return input_.x; }
    float Vertical() const { return input_.y; }
    Vec2 Direction() const { return input_; }
    bool IsHeld() const { return held_; }

    // Shows or hides the whole joystick: always hides the background first (it shows again at the next
    // press), then sets the joystick's own object active or not. This deliberately hides
    // Behaviour::SetEnabled; call that through a Behaviour to switch the behaviour itself.
    void SetEnabled(bool enabled);

    void SetPlacement(JoystickPlacement p);

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnSwitchedOff() override;
    void OnPointerDown(PointerInfo& data) override;
    void OnDrag(PointerInfo& data) override;
    void OnPointerUp(PointerInfo& data) override;

private:
    void Track(Vec2 pixel);
    void Recentre();
    void ShowBackground(bool shown);

    Vec2 input_;
    Vec2 restPosition_;  // the background's authored anchored position
    bool held_ = false;
};

class FixedJoystick : public Joystick {
    ARENA_BEHAVIOUR(FixedJoystick, Joystick)
};

}  // namespace engine

ARENA_ENUM_NAMES(engine::JoystickAxes, {"Both", 0}, {"Horizontal", 1}, {"Vertical", 2});
ARENA_ENUM_NAMES(engine::JoystickPlacement, {"Fixed", 0}, {"Floating", 1});
