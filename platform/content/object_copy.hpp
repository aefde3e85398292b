#pragma once
// Copies a template's prototype tree into an existing object of a scene being built (or of another
// template): the object's own values, its behaviours with their field values, and its children. References
// that point inside the source are remapped to the copy. Runs no hooks: the target is still being built.
#include "platform/reflect/field_type.hpp"

namespace engine {

class SceneObject;

// Returns the sealed map from source ids (objects and behaviours) to the copy's.
RemapTable CopyObjectTree(const SceneObject& source, SceneObject& target);

}  // namespace engine
