#pragma once
// Copies of one template kept for reuse. Engine::Spawn hands out a parked copy (reset to the template's
// values) when there is one and copies the template otherwise; destroying a spawned copy parks it here
// instead of freeing it. A parked copy belongs to no scene, is never found and runs no hooks; the pool
// owns it. What a reused copy gets, hook by hook, is in docs/architecture.md ("Object pools").
#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/reflect/field_type.hpp"

namespace engine {

class Behaviour;
class ObjectTemplate;
class SceneObject;

class ObjectPool {
public:
    explicit ObjectPool(std::shared_ptr<ObjectTemplate> source);
    ~ObjectPool();
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    const ObjectTemplate& Template() const { return *source_; }
    // Copies waiting to be handed out again.
    size_t ParkedCount() const { return parked_.size(); }
    // Copies handed out, parked copies included, over the pool's life; and how many of them were reuses.
    size_t SpawnCount() const { return spawned_; }
    size_t ReuseCount() const { return reused_; }

private:
    friend class Engine;

    std::shared_ptr<ObjectTemplate> source_;
    std::vector<std::unique_ptr<SceneObject>> parked_;
    // Scratch of the reset, kept so that a reuse allocates nothing once the pool has warmed up.
    RemapTable map_;
    std::vector<Behaviour*> made_;
    // Every copy it ever made may come back at once: parking one then never grows the list mid-fight.
    void KeepRoomFor(size_t copies) {
        if (parked_.capacity() < copies) parked_.reserve(std::max(copies, parked_.capacity() * 2));
    }
    size_t copiesMade_ = 0;
    size_t spawned_ = 0;
    size_t reused_ = 0;
};

}  // namespace engine
