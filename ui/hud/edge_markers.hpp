#pragma once
// Marks opponents the camera does not show: while a match is played, each living opponent of the user
// whose place is off the screen (or behind the camera) gets one of the authored marker images, pinned to
// the screen's edge on the line from the centre towards it. Markers beyond the authored count are not
// shown (the nearest opponents come first).
#include <vector>

#include "platform/ui/rect_transform.hpp"

class BaseGameMode;
class Player;

class EdgeMarkers : public engine::Behaviour {
    ARENA_BEHAVIOUR(EdgeMarkers, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<EdgeMarkers>& t);

    std::vector<engine::Ref<engine::RectTransform>> Markers;
    float EdgeInset = 40.0f;  // screen pixels between a marker's centre and the edge
    float MarkHeight = 1.2f;  // the point of a character that must be on screen, above its feet

    // Whether `p`'s place is off the screen of the main camera (what a marker is for).
    static bool OffScreen(const Player& p, float markHeight, engine::Vec2& edgePixel, float inset);
    int Shown() const { return shown_; }

    void OnFirstFrame() override;
    void OnAfterFrame() override;

private:
    void Follow(BaseGameMode& mode);
    void OnBegin();
    void OnGameOver(Player* leader, bool win);
    void HideFrom(size_t first);

    engine::Ref<BaseGameMode> mode_;
    bool inPlay_ = false;
    int shown_ = 0;
};
