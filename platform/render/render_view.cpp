#include "platform/render/render_view.hpp"

#include <cmath>

namespace engine {

// Each plane is a sum or difference of the last row of the view-projection with one of the others
// (clip space keeps -w <= x, y, z <= w), scaled to a unit normal so distances are in world units.
void RenderView::SetVolume(const Mat4& vp) {
    for (int i = 0; i < 6; ++i) {
        const int row = i / 2;
        const float sign = (i % 2) ? -1.0f : 1.0f;
        float n[4];
        for (int col = 0; col < 4; ++col) n[col] = vp.At(3, col) + sign * vp.At(row, col);
        const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (!(length > 0.0f) || !std::isfinite(length)) {
            hasPlanes = false;
            return;
        }
        for (int k = 0; k < 4; ++k) planes[i][k] = n[k] / length;
    }
    hasPlanes = true;
}

}  // namespace engine
