#pragma once
// The running game's resource catalogue, for code that asks for "every asset of a type" without being
// handed the content library (the save record's item queries). One of the engine's documented
// singletons: the app installs it for the run with a ResourcesScope; absent means "no resources".
#include "platform/content/resource_catalogue.hpp"

namespace engine {

class Resources {
public:
    static ResourceCatalogue* Current();

    template <class T>
    static std::vector<std::shared_ptr<T>> All() {
        ResourceCatalogue* c = Current();
        return c ? c->All<T>() : std::vector<std::shared_ptr<T>>{};
    }

private:
    friend class ResourcesScope;
    static void Set(ResourceCatalogue* catalogue);
};

// Makes `catalogue` the current one for its lifetime, then restores the previous.
class ResourcesScope {
public:
    explicit ResourcesScope(ResourceCatalogue& catalogue) : previous_(Resources::Current()) {
        Resources::Set(&catalogue);
    }
    ~ResourcesScope() { Resources::Set(previous_); }
    ResourcesScope(const ResourcesScope&) = delete;
    ResourcesScope& operator=(const ResourcesScope&) = delete;

private:
    ResourceCatalogue* previous_;
};

}  // namespace engine
