#pragma once
// Behaviour-tree graphs as content assets: a file {"kind": "BehaviourTreeAsset", "variables": …,
// "root": …} loads through the content library and is checked against the task registry given here,
// which the game fills with the engine's movement tasks and its own. Every fault is reported with the
// file and the JSON pointer of the node or field; tree variables a task names must be declared.
#include <memory>

namespace engine {

class AssetKindRegistry;
class TaskRegistry;

void RegisterBehaviourTreeKind(AssetKindRegistry& kinds, std::shared_ptr<const TaskRegistry> tasks);

}  // namespace engine
