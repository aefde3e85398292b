// Every registered behaviour type's reflected base chain says what C++ says: finding behaviours by kind
// walks that chain, so a class declared with the wrong base would go missing from its base's look-ups.
#include <gtest/gtest.h>

#include "core/game_types.hpp"
#include "platform/reflect/type_info.hpp"
#include "platform/runtime/engine_types.hpp"
#include "platform/scene/behaviour.hpp"

using namespace engine;

namespace {

TEST(BehaviourTypes, ReflectedBasesMatchTheClasses) {
    RegisterEngineTypes();
    RegisterGameTypes();
    const std::vector<const TypeInfo*> types = TypeRegistry::All();
    ASSERT_FALSE(types.empty());
    for (const TypeInfo* made : types) {
        if (!made->create) continue;
        const std::unique_ptr<Behaviour> b = made->create();
        EXPECT_EQ(&b->Type(), made) << made->name << " reports another type";
        for (const TypeInfo* kind : types)
            EXPECT_EQ(b->Type().IsA(*kind), kind->isInstance(b.get())) << made->name << " as " << kind->name;
    }
}

}  // namespace
