#pragma once
// A bot holds its fighting distance inside the reach of the gun in hand. Its tree's farthest holding
// distance ("MaxWithinDistance") is authored for the longest guns; held there with a shorter one (a
// shotgun at ten metres, say) it would stand watching its target and never fire, and two such bots
// would watch each other for the rest of the match.
namespace engine {
class BehaviourTree;
}

// The fraction of the gun's reach a bot keeps inside: targets are measured from the barrel.
inline constexpr float kFightInsideReach = 0.9f;

// Sets the tree's "MaxWithinDistance" to the lesser of its authored value and the gun's reach (trees
// without that variable are left alone).
void KeepFightDistanceInReach(engine::BehaviourTree& tree, float gunReach);
