/*
 * Drives the game through one pointer, as a small state machine run at each input step. OnInput
 * first finishes a tap in progress, then checks the screens in a fixed order: unlock, result,
 * start, and only then the fight, where Steer turns a planned direction into a joystick position.
 * Pressable decides both which screen is showing and where a tap can land. The "seen at" frames
 * time the pauses, with -1 meaning not seen. The joystick hold and the taps share the pointer, so
 * the hold is lifted before a tap starts.
 */
#include "core/autopilot/autopilot.hpp"

#include <stdexcept>
#include <string>
#include <variant>

#include "combat/guns/gun.hpp"
#include "combat/pickups/health_collectible.hpp"
#include "combat/pickups/token_collectible.hpp"
#include "combat/player.hpp"
#include "core/base_game_mode.hpp"
#include "core/button_calls.hpp"
#include "core/game_controller.hpp"
#include "platform/input/input_module.hpp"
#include "platform/navigation/navigation_module.hpp"
#include "platform/scene/engine.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/joystick.hpp"
#include "platform/ui/pointer_router.hpp"
#include "platform/ui/rect_transform.hpp"
#include "progress/unlock/unlock_flow.hpp"

namespace {

// A person's pause before pressing what just appeared, and how long a tap holds the finger down.
constexpr int kThinkFrames = 20;
// A tap pressed in frame 100 is released at the first input step in frame 103 or later.
constexpr int kTapFrames = 3;
// A choice that changed nothing in this time (no ad to watch) falls back to the plain button.
constexpr int kFallbackFrames = 120;
// The fight is re-planned this often; between plans the finger holds its tilt, as a thumb does.
constexpr int kPlanEveryFrames = 6;
// How far the handle is pushed, as a share of its range.
constexpr float kTilt = 0.8f;
// Where on a button a tap may land, as fractions of its rectangle.
constexpr engine::Vec2 kTapPoints[] = {{0.5f, 0.5f},   {0.2f, 0.5f},   {0.8f, 0.5f},
                                       {0.5f, 0.8f},   {0.5f, 0.2f},   {0.15f, 0.85f},
                                       {0.85f, 0.85f}, {0.15f, 0.15f}, {0.85f, 0.15f}};

// An argument of another type also gives false, so such a call is classified as the plain button.
bool ArgIs(const engine::WiredArg& arg, bool value) {
    return std::holds_alternative<bool>(arg) && std::get<bool>(arg) == value;
}

// What a button does, from the first call it is wired to.
bool Classify(const ButtonCalls& calls, Autopilot::Button& out) {
    // Operations not listed here are skipped, so the first recognised call decides even when
    // others are wired ahead of it. The output is written only when the result is true.
    for (const engine::WiredCall& c : calls.onClick.calls) {
        if (c.operation == "BeginGame") {
            out = Autopilot::Button::Begin;
        } else if (c.operation == "OnNextLevelButton_Clicked") {
            out = ArgIs(c.argument, true) ? Autopilot::Button::Claim : Autopilot::Button::Next;
        } else if (c.operation == "OnReviveButton_Clicked") {
            out = ArgIs(c.argument, true) ? Autopilot::Button::Revive : Autopilot::Button::Restart;
        } else if (c.operation == "Close" && dynamic_cast<const UnlockFlow*>(c.target.Get())) {
            // The operation name alone does not settle it: the target must also be an UnlockFlow.
            out = Autopilot::Button::UnlockNext;
        } else {
            continue;
        }
        return true;
    }
    return false;
}

// Called from the initialiser list because a reference member must be bound there. A missing
// module thus throws before the autopilot has registered itself with the engine.
engine::InputModule& RequireInput(engine::Engine& engine) {
    auto* input = engine.FindModule<engine::InputModule>();
    if (!input) throw std::invalid_argument("Autopilot: the engine has no input module to press with");
    return *input;
}

}  // namespace

Autopilot::Autopilot(engine::Engine& engine, Settings settings)
    : engine_(engine),
      input_(RequireInput(engine)),
      settings_(settings),
      steering_(settings.seed),
      state_(settings.seed ^ 0xD1B54A32D192ED03ull) {
    // These lists are cleared and refilled at each plan, which keeps their capacity, so they
    // allocate again only when a count outgrows it.
    opponents_.reserve(128);
    healthPacks_.reserve(32);
    tokens_.reserve(32);
    // Comes last, so that the engine is given a fully built object; the destructor takes it out
    // again.
    engine_.AddModule(this);
}

Autopilot::~Autopilot() {
    engine_.RemoveModule(this);
}

float Autopilot::NextRandom() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The shift leaves 24 bits, which a float holds exactly, so the result runs from 0 up to but
    // not including 1. Compared with "<", a chance of 0 never succeeds and a chance of 1 always
    // does.
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

void Autopilot::FindButtons() {
    buttons_.clear();
    std::vector<ButtonCalls*> found;
    // Inactive objects are included so that a button is known before its screen opens; Pressable
    // checks whether it is showing.
    for (engine::Canvas* canvas : engine_.FindAll<engine::Canvas>())
        canvas->Obj().FindAllBelow<ButtonCalls>(found, /*includeInactive=*/true);
    for (ButtonCalls* calls : found) {
        Button kind;
        if (Classify(*calls, kind)) buttons_.push_back({calls, kind});
    }
}

bool Autopilot::Pressable(Button button, engine::Vec2& at) {
    auto* events = engine_.FindModule<engine::PointerRouter>();
    if (!events) return false;
    for (const Known& k : buttons_) {
        ButtonCalls* calls = k.calls.Get();
        if (k.button != button || !calls || !calls->Obj().ActiveInTree()) continue;
        const auto* rect = calls->Obj().GetBehaviour<engine::RectTransform>();
        if (!rect) continue;
        // The centre first, then points spread over the button: a finger taps the part that shows.
        engine::Vec3 corners[4];
        rect->WorldCorners(corners);
        // Corners 0 and 2 are opposite each other. With (100, 200) and (300, 260), the fraction
        // (0.2, 0.5) lands at (140, 230).
        const engine::Vec2 lo{corners[0].x, corners[0].y}, hi{corners[2].x, corners[2].y};
        for (const engine::Vec2 f : kTapPoints) {
            const engine::Vec2 p{lo.x + (hi.x - lo.x) * f.x, lo.y + (hi.y - lo.y) * f.y};
            engine::UiHit hit;
            if (!events->CastRay(p, hit) || !hit.object) continue;
            // A hit on a child, such as a label, counts as the button itself. A hit on anything
            // else means this spot is covered, and the next one is tried.
            if (hit.object == &calls->Obj() || hit.object->IsChildOf(calls->Obj())) {
                at = p;
                return true;
            }
        }
    }
    return false;
}

bool Autopilot::TapIfShown(Button button) {
    engine::Vec2 at;
    if (!Pressable(button, at)) return false;
    // The pointer may still be holding the joystick, and that hold must end before the same
    // pointer presses elsewhere.
    Lift();
    input_.Pointer().Press(at);
    tapping_ = true;
    tap_ = {button, static_cast<int>(engine_.TimeData().frameCount) + kTapFrames, at};
    ++taps_;
    return true;
}

void Autopilot::Lift() {
    // This flag covers the joystick hold only; a tap is tracked by tapping_ and released in
    // OnInput.
    if (!fingerDown_) return;
    input_.Pointer().Release(input_.Pointer().PrimaryPosition());
    fingerDown_ = false;
}

void Autopilot::OnInput() {
    const int frame = static_cast<int>(engine_.TimeData().frameCount);
    if (tapping_) {
        if (frame >= tap_.releaseAtFrame) {
            input_.Pointer().Release(tap_.at);
            tapping_ = false;
        }
        // Returns even in the frame of the release, so the next decision is made a frame later.
        return;
    }
    GameController* game = engine_.FindFirst<GameController>();
    if (!game) {
        Lift();
        return;
    }
    // The list is rebuilt while it is empty, or once a known reference no longer leads to a
    // button.
    bool stale = buttons_.empty();
    for (const Known& k : buttons_) stale = stale || !k.calls;
    if (stale) FindButtons();

    engine::Vec2 unused;
    // The unlock screen covers the start screen until its "next" is pressed.
    if (Pressable(Button::UnlockNext, unused)) {
        Lift();
        if (unlockSeenAt_ < 0) unlockSeenAt_ = frame;
        // Seen in frame 100, the button is tapped from frame 120 on. If the tap finds no free spot
        // the start frame is kept, so the next frame tries again without a new pause.
        if (frame - unlockSeenAt_ >= kThinkFrames && TapIfShown(Button::UnlockNext)) unlockSeenAt_ = -1;
        return;
    }
    unlockSeenAt_ = -1;
    const bool completed = Pressable(Button::Next, unused) || Pressable(Button::Claim, unused);
    const bool failed =
        !completed && (Pressable(Button::Revive, unused) || Pressable(Button::Restart, unused));
    if (completed || failed) {
        Lift();
        if (resultSeenAt_ < 0) {
            resultSeenAt_ = frame;
            resultChosen_ = false;
        }
        const int waited = frame - resultSeenAt_;
        if (waited < kThinkFrames) return;
        // The choice is made once per showing, so the random draws do not repeat each frame. Seen
        // in frame 100, the screen gets its choice in frame 120 and the plain button in frame 240
        // if it is still up.
        if (!resultChosen_) {
            resultChosen_ = true;
            resultSeenAt_ = frame;  // the fallback counts from the choice
            Button choice;
            if (completed) {
                choice = NextRandom() < settings_.claimChance ? Button::Claim : Button::Next;
            } else {
                // Once the allowance is used up, the short circuit skips the random draw as well.
                // The revive is counted when chosen, not when the match resumes.
                const bool revive =
                    revivesThisMatch_ < settings_.maxRevivesPerMatch && NextRandom() < settings_.reviveChance;
                if (revive) ++revivesThisMatch_;
                choice = revive ? Button::Revive : Button::Restart;
            }
            // When the chosen button cannot be pressed, the plain one is tried in the same frame.
            if (!TapIfShown(choice)) TapIfShown(completed ? Button::Next : Button::Restart);
        } else if (waited >= kFallbackFrames) {
            // Restarting the count spaces the retries 120 frames apart for as long as the screen
            // stays.
            resultSeenAt_ = frame;
            TapIfShown(completed ? Button::Next : Button::Restart);
        }
        return;
    }
    resultSeenAt_ = -1;

    BaseGameMode* mode = engine_.FindFirst<BaseGameMode>();
    if (Pressable(Button::Begin, unused)) {
        Lift();
        if (!mode || !mode->IsGameBegin || !game->PendingGameStart()) {
            // The pause counts only from when the level is ready; losing readiness starts it over.
            readySeenAt_ = -1;
            return;
        }
        if (readySeenAt_ < 0) readySeenAt_ = frame;
        if (frame - readySeenAt_ >= kThinkFrames && TapIfShown(Button::Begin)) {
            // The revive allowance is renewed here alone, by a successful tap on the start button.
            revivesThisMatch_ = 0;
            readySeenAt_ = -1;
        }
        return;
    }
    readySeenAt_ = -1;
    if (!Steer(*game, mode)) Lift();
}

bool Autopilot::Steer(GameController& game, BaseGameMode* mode) {
    Player* user = mode ? mode->UserPlayer.Get() : nullptr;
    engine::Joystick* stick = game.Joystick.Get();
    if (!user || user->IsDead || !user->IsActive() || user->IsGameOver() || !stick ||
        !stick->Obj().ActiveInTree() || !stick->background)
        return false;

    const int frame = static_cast<int>(engine_.TimeData().frameCount);
    // Looks every frame, although the result is read only when a plan is due.
    if (settings_.human) eyes_.Look(*mode, *user, engine_.TimeData().gameTime);
    if (frame >= nextPlanFrame_) {
        nextPlanFrame_ = frame + kPlanEveryFrames;
        opponents_.clear();
        if (settings_.human) {
            eyes_.Known(engine_.TimeData().gameTime, opponents_);
        } else {
            // Leaves out the user, the dead and the inactive; an opponent without a gun gets a
            // range of 0.
            for (const auto& p : mode->Players())
                if (p && p != mode->UserPlayer && !p->IsDead && p->Obj().ActiveInTree()) {
                    const Gun* theirs = p->ActiveGun.Get();
                    opponents_.push_back({p->Obj().Position(), theirs ? theirs->ShootDistance : 0.0f});
                }
        }
        healthPacks_.clear();
        for (HealthCollectible* pack : engine_.FindAll<HealthCollectible>())
            if (!pack->Used) healthPacks_.push_back(pack->Obj().Position());
        tokens_.clear();
        for (TokenCollectible* token : engine_.FindAll<TokenCollectible>())
            if (!token->Used) tokens_.push_back(token->Obj().Position());
        FightSteering::Situation s;
        s.self = user->Obj().Position();
        // Health is the maximum here. A maximum of 0 reads as full health, which avoids dividing
        // by it.
        s.healthFraction = user->Health > 0.0f ? user->CurrentHealth / user->Health : 1.0f;
        if (Gun* gun = user->ActiveGun.Get()) s.gunRange = gun->ShootDistance;
        s.opponents = opponents_;
        s.healthPacks = healthPacks_;
        s.tokens = tokens_;
        // Without a mesh the steering treats every direction as walkable.
        if (auto* nav = engine::NavigationModule::Current()) s.mesh = nav->Mesh();
        s.sightBlockers = user->RayObstacleMask;
        s.time = static_cast<float>(engine_.TimeData().gameTime);
        walk_ = steering_.Choose(s);
    }
    // No direction to walk: the caller lifts the finger instead of holding the old tilt.
    if (walk_.SqrLength() < 1e-6f) return false;

    engine::Vec3 corners[4];
    stick->background->WorldCorners(corners);
    const engine::Vec2 centre{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    // With a handle range of 1 this is 0.4, so on a background 200 pixels wide a full walk along x
    // puts the finger 80 pixels from the centre. World x maps to screen x and world z to screen y.
    const float reach = 0.5f * stick->handleRange * kTilt;
    const engine::Vec2 at{centre.x + walk_.x * (corners[2].x - corners[0].x) * reach,
                          centre.y + walk_.z * (corners[2].y - corners[0].y) * reach};
    // A finger already down is moved without another ray test, so something passing over the stick
    // does not break the hold.
    if (fingerDown_) {
        input_.Pointer().MoveTo(at);
        return true;
    }
    // The first touch must land on the joystick's own area, as a thumb's would.
    auto* events = engine_.FindModule<engine::PointerRouter>();
    engine::UiHit hit;
    if (!events || !events->CastRay(at, hit) || !hit.object ||
        !(hit.object == &stick->Obj() || hit.object->IsChildOf(stick->Obj())))
        return false;
    input_.Pointer().Press(at);
    fingerDown_ = true;
    return true;
}
