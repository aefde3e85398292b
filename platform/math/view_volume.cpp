#include "platform/math/view_volume.hpp"

#include <cmath>

namespace engine {

// Each plane is a sum or difference of the last row of the view-projection with one of the others
// (clip space keeps -w <= x, y, z <= w), scaled to a unit normal so distances are in world units.
bool ViewVolume::SetFrom(const Mat4& vp) {
    float out[6][4];
    for (int i = 0; i < 6; ++i) {
        const int row = i / 2;
        const float sign = (i % 2) ? -1.0f : 1.0f;
        float n[4];
        for (int col = 0; col < 4; ++col) n[col] = vp.At(3, col) + sign * vp.At(row, col);
        const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (!(length > 0.0f) || !std::isfinite(length)) return false;
        for (int k = 0; k < 4; ++k) out[i][k] = n[k] / length;
    }
    for (int i = 0; i < 6; ++i)
        for (int k = 0; k < 4; ++k) planes[i][k] = out[i][k];
    return true;
}

}  // namespace engine
