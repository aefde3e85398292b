/*
 * Holds the pointer to the current catalogue, null until a ResourcesScope installs one.
 */
#include "platform/content/resources.hpp"

namespace engine {

namespace {
ResourceCatalogue* g_current = nullptr;
}  // namespace

ResourceCatalogue* Resources::Current() {
    return g_current;
}
void Resources::Set(ResourceCatalogue* catalogue) {
    g_current = catalogue;
}

}  // namespace engine
