#pragma once
// The built-in grass blade: a thin tapered strip, one unit tall, bent a little forward.
#include <memory>

#include "platform/render/mesh.hpp"

class GrassBlade {
public:
    static std::shared_ptr<engine::Mesh> Shared();
    static std::shared_ptr<engine::Mesh> Make();
};
