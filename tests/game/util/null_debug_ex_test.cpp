/*
 * Checks two small helpers: Null, which asks whether a pointer, reference or owner was set at all,
 * and DebugEx::Trace, which writes its arguments to the log. The Null tests contrast being set
 * with being alive, then go through raw pointers, smart pointers and asset references.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/log.hpp"
#include "support/engine_fixture.hpp"
#include "util/debug_ex.hpp"
#include "util/null.hpp"

using engine::SceneObject;

namespace {
using NullTest = test::EngineFixture;
}  // namespace

TEST_F(NullTest, AReferenceToADestroyedObjectIsStillSet) {
    SceneObject* g = SceneObject::Create("g");
    // The second reference is never assigned and serves as the unset case.
    engine::Ref<SceneObject> ref(g), never;
    EXPECT_TRUE(Null::Is(never));
    EXPECT_TRUE(Null::IsNot(ref));
    engine.DestroyNow(g);
    EXPECT_FALSE(ref) << "the liveness test sees it gone";
    EXPECT_TRUE(Null::IsNot(ref)) << "the plain test does not";
    EXPECT_FALSE(Null::Is(ref));
}

TEST(Null, PointersAndOwners) {
    int value = 1;
    const int* none = nullptr;
    EXPECT_TRUE(Null::Is(none));
    EXPECT_TRUE(Null::IsNot(&value));
    EXPECT_TRUE(Null::Is(nullptr));
    EXPECT_FALSE(Null::IsNot(nullptr));
    EXPECT_TRUE(Null::Is(std::shared_ptr<int>()));
    EXPECT_TRUE(Null::IsNot(std::make_shared<int>(2)));
    EXPECT_TRUE(Null::Is(std::unique_ptr<int>()));
    EXPECT_TRUE(Null::IsNot(std::make_unique<int>(3)));
    EXPECT_TRUE(Null::Is(engine::AssetRef<engine::ObjectTemplate>()));
    // A template to which nothing has been added counts as set, because its owner holds one.
    EXPECT_TRUE(
        Null::IsNot(engine::TemplateRef<engine::Behaviour>(std::make_shared<engine::ObjectTemplate>())));
}

TEST(DebugEx, TraceWritesOneDebugLinePerArgument) {
    engine::LogCapture log;
    std::string name = "crate";
    DebugEx::Trace("Done", name, 3, 0.1f, 2.5, true, engine::Vec3(1, -0.5f, 0), 'x');
    // Stops the test on a wrong count, as the loop below indexes eight lines.
    ASSERT_EQ(log.Lines().size(), 8u);
    const char* expected[] = {"Done", "crate", "3", "0.1", "2.5", "True", "(1, -0.5, 0)", "x"};
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(log.Lines()[i].level, engine::LogLevel::Debug);
        EXPECT_EQ(log.Lines()[i].text, expected[i]);
    }
    // With no arguments there is no line, not even an empty one.
    DebugEx::Trace();
    EXPECT_EQ(log.Lines().size(), 8u);
}
