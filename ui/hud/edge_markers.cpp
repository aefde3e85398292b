/*
 * Pins markers to the screen's edge for living opponents that are out of view. After each frame it
 * finds the game mode if it has none, collects the edge points of the off-screen enemies, sorts
 * them by distance to the user and hands them to the authored markers in order, hiding the rest.
 * The mode's begin, revive and game over events decide whether anything is shown at all.
 */
#include "ui/hud/edge_markers.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "combat/player.hpp"
#include "core/base_game_mode.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/engine.hpp"

namespace {
// A fixed bound lets the marks live in an array on the stack, with no heap allocation each frame.
constexpr size_t kMaxMarked = 16;
}

void EdgeMarkers::Reflect(engine::TypeBuilder<EdgeMarkers>& t) {
    t.Field("Markers", &EdgeMarkers::Markers)
        .Field("EdgeInset", &EdgeMarkers::EdgeInset)
        .Field("MarkHeight", &EdgeMarkers::MarkHeight);
}

void EdgeMarkers::OnFirstFrame() {
    HideFrom(0);
}

// edgePixel is written only when the result is true; without a main camera the result is false.
bool EdgeMarkers::OffScreen(const Player& p, float markHeight, engine::Vec2& edgePixel, float inset) {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return false;
    const float w = float(camera->PixelWidth()), h = float(camera->PixelHeight());
    engine::Vec3 s = camera->WorldToScreen(p.Obj().Position() + engine::Vec3{0.0f, markHeight, 0.0f});
    // A point behind the camera projects mirrored and can even land inside the screen, so it
    // counts as off screen whatever its x and y.
    const bool behind = s.z <= 0.0f;
    if (!behind && s.x >= 0.0f && s.x <= w && s.y >= 0.0f && s.y <= h) return false;
    // From the centre towards the point (mirrored when behind the camera), cut at the inset rectangle.
    engine::Vec2 d{s.x - w * 0.5f, s.y - h * 0.5f};
    if (behind) d = d * -1.0f;
    // A point almost exactly behind the camera gives no usable direction, so a fixed one along y
    // is taken instead.
    if (std::fabs(d.x) < 1e-3f && std::fabs(d.y) < 1e-3f) d = {0.0f, -1.0f};
    // At least 1, so an inset larger than half the screen cannot turn the rectangle inside out.
    const float hx = std::max(1.0f, w * 0.5f - inset), hy = std::max(1.0f, h * 0.5f - inset);
    // The smaller factor belongs to the side that is met first. On 1920x1080 with an inset of 40,
    // hx is 920 and hy 500; an offset of (1840, 250) gives 0.5 and 2, so 0.5 wins and the marker
    // lands at (1880, 665). The 1e30 stands in for a side that is never met and avoids dividing by
    // zero.
    const float k = std::min(std::fabs(d.x) > 1e-6f ? hx / std::fabs(d.x) : 1e30f,
                             std::fabs(d.y) > 1e-6f ? hy / std::fabs(d.y) : 1e30f);
    edgePixel = {w * 0.5f + d.x * k, h * 0.5f + d.y * k};
    return true;
}

void EdgeMarkers::OnAfterFrame() {
    BaseGameMode* mode = mode_.Get();
    if (!mode) {
        mode = engine::FindFirst<BaseGameMode>();
        if (mode) Follow(*mode);
    }
    const Player* user = mode ? mode->UserPlayer.Get() : nullptr;
    if (!mode || !inPlay_ || !user || user->IsDead) {
        HideFrom(0);
        return;
    }
    // Nearest first, so the few markers there are go to the opponents that matter.
    struct Mark {
        float distance;
        engine::Vec2 pixel;
    };
    std::array<Mark, kMaxMarked> marks{};
    size_t count = 0;
    for (const engine::Ref<Player>& ref : mode->Enemies()) {
        const Player* enemy = ref.Get();
        if (!enemy || enemy->IsDead || !enemy->Obj().ActiveInTree() || count == kMaxMarked) continue;
        engine::Vec2 pixel;
        if (!OffScreen(*enemy, MarkHeight, pixel, EdgeInset)) continue;
        marks[count++] = {(enemy->Obj().Position() - user->Obj().Position()).Length(), pixel};
    }
    // Sorts the filled part only; the untouched entries have distance 0 and would otherwise come
    // first.
    std::sort(marks.begin(), marks.begin() + static_cast<std::ptrdiff_t>(count),
              [](const Mark& a, const Mark& b) { return a.distance < b.distance; });
    size_t used = 0;
    for (size_t i = 0; i < count && used < Markers.size(); ++i) {
        engine::RectTransform* marker = Markers[used].Get();
        // An empty slot ends the handing out, and HideFrom then hides whatever follows it.
        if (!marker) break;
        marker->Obj().SetActive(true);
        marker->SetPosition({marks[i].pixel.x, marks[i].pixel.y, 0.0f});
        ++used;
    }
    HideFrom(used);
    shown_ = int(used);
}

void EdgeMarkers::Follow(BaseGameMode& mode) {
    mode_ = &mode;
    // Play counts as not running until the mode raises its begin or revive event, so markers stay
    // hidden up to then.
    inPlay_ = false;
    mode.OnGameBegin.Subscribe(this, &EdgeMarkers::OnBegin);
    mode.OnGameRevive.Subscribe(this, &EdgeMarkers::OnBegin);
    mode.OnGameOver.Subscribe(this, &EdgeMarkers::OnGameOver);
}

void EdgeMarkers::OnBegin() {
    inPlay_ = true;
}

void EdgeMarkers::OnGameOver(Player* /*leader*/, bool /*win*/) {
    inPlay_ = false;
}

// Switches off only markers whose own flag is on, so repeated calls while nothing is shown change
// nothing. The count is reset here only for a full hide; otherwise OnAfterFrame sets it.
void EdgeMarkers::HideFrom(size_t first) {
    for (size_t i = first; i < Markers.size(); ++i)
        if (engine::RectTransform* m = Markers[i].Get(); m && m->Obj().ActiveFlag())
            m->Obj().SetActive(false);
    if (first == 0) shown_ = 0;
}
