#pragma once
// What the cameras saw in the frame drawn last, so that work done only for the picture (posing a
// character's bones, laying out the health bar over its head) can be left out for what no camera saw.
//
// The render module clears the record when a frame's drawing starts and adds the view of every camera
// it draws. A frame nobody draws (a headless run) leaves it empty, so nothing counts as seen. A run that
// looks at its frames some other way (a picture taken at the end of a headless run) turns on
// SeeEverything.
#include <array>
#include <cstddef>

#include "platform/math/view_volume.hpp"

namespace engine {

class SightRecord {
public:
    // More views than this in one frame count as seeing everything (no frame of the game draws that many).
    static constexpr size_t kMaxViews = 8;

    void Clear() {
        count_ = 0;
        unbounded_ = false;
    }
    void Add(const ViewVolume& view) {
        if (count_ < kMaxViews)
            views_[count_++] = view;
        else
            unbounded_ = true;
    }
    // A camera drew without a volume to cull by: it sees everything this frame.
    void AddUnbounded() { unbounded_ = true; }
    void SeeEverything(bool on) { everything_ = on; }

    // No camera drew in the frame drawn last (always so in a headless run, unless it sees everything).
    bool SeesNothing() const { return count_ == 0 && !unbounded_ && !everything_; }

    bool SeesSphere(Vec3 center, float radius) const {
        if (everything_ || unbounded_) return true;
        for (size_t i = 0; i < count_; ++i)
            if (views_[i].SeesSphere(center, radius)) return true;
        return false;
    }

private:
    std::array<ViewVolume, kMaxViews> views_{};
    size_t count_ = 0;
    bool unbounded_ = false;
    bool everything_ = false;
};

}  // namespace engine
