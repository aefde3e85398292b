/*
 * Fills the view's volume and notes whether it can cull.
 */
#include "platform/render/render_view.hpp"

namespace engine {

void RenderView::SetVolume(const Mat4& vp) {
    hasPlanes = volume.SetFrom(vp);
}

}  // namespace engine
