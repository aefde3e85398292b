#pragma once
// Adds the interface's behaviour types to the type registry, so content can name them. Call once at start
// with the engine's other registrations.
namespace engine {

void RegisterUiTypes();

}  // namespace engine
