#pragma once
// What a navigation mesh is baked for: the agent's size and reach, and the voxel grid Recast works on.
// Distances are world units, angles degrees, areas square units. The defaults suit a human-sized
// character on an arena of a few tens of units.
namespace engine {

enum class NavPartition {
    Watershed,  // best-shaped regions; the slowest build
    Monotone,   // fastest build; long thin polygons
};

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;   // highest step the agent walks up
    float agentMaxSlope = 45.0f;  // steepest walkable surface, degrees from horizontal

    float cellSize = 0.2f;    // horizontal voxel size; smaller is finer and slower
    float cellHeight = 0.1f;  // vertical voxel size

    float minRegionArea = 2.0f;     // islands smaller than this are dropped (tops of small crates)
    float mergeRegionArea = 20.0f;  // regions smaller than this merge into a neighbour when they can
    NavPartition partition = NavPartition::Watershed;

    float maxEdgeLength = 12.0f;        // longest polygon edge along a wall
    float maxEdgeError = 1.3f;          // how far a wall outline may stray from the voxels, in cells
    float detailSampleDistance = 6.0f;  // height detail sampling step, in cells (0 = none)
    float detailSampleMaxError = 1.0f;  // height detail tolerance, in cell heights
};

}  // namespace engine
