#include "platform/scene/object_pool.hpp"

#include "platform/scene/object_template.hpp"
#include "platform/scene/scene_object.hpp"

namespace engine {

ObjectPool::ObjectPool(std::shared_ptr<ObjectTemplate> source) : source_(std::move(source)) {
    parked_.reserve(16);
}

// Parked copies go with the pool; they ran their destroy hooks when they were parked.
ObjectPool::~ObjectPool() = default;

}  // namespace engine
