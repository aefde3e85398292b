#pragma once
// Registers every behaviour type of the engine with the type registry, so content can name them.
namespace engine {

void RegisterEngineTypes();

}  // namespace engine
