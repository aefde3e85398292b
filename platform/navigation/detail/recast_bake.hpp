#pragma once
// The Recast pipeline from a triangle soup to Detour tile data, with a readable error when a step fails.
#include <string>
#include <vector>

#include "platform/navigation/detail/detour_ptr.hpp"
#include "platform/navigation/nav_result.hpp"
#include "platform/navigation/navmesh_build_settings.hpp"

namespace engine::detail {

struct BakedTile {
    DtDataPtr data;
    int size = 0;
    int polygonCount = 0;
    float walkableMin[3] = {0, 0, 0};
    float walkableMax[3] = {0, 0, 0};
};

// Checks the settings before any work: every message names the offending field.
std::string ValidateBuildSettings(const NavMeshBuildSettings& s);

NavResult<BakedTile> BakeTile(const std::vector<float>& vertices, const std::vector<int>& indices,
                              const NavMeshBuildSettings& settings);

}  // namespace engine::detail
