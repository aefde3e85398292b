/*
 * Creates a template's root object as a prototype and frees it with the template.
 */
#include "platform/scene/object_template.hpp"

#include "platform/scene/scene_object.hpp"

namespace engine {

ObjectTemplate::ObjectTemplate(std::string rootName)
    : root_(new SceneObject(std::move(rootName), nullptr, nullptr, /*prototype=*/true)) {}

// Defined here because unique_ptr needs the complete SceneObject to delete it.
ObjectTemplate::~ObjectTemplate() = default;

}  // namespace engine
