/*
 * Checks how the core controller comes into being and what it applies to the engine. Booting alone
 * makes no controller: the first Instance call creates one with default values, unless a scene
 * object already carries it. Vibration and configuration lookups are static and work without one.
 */
#include <gtest/gtest.h>

#include "game/services/sdk_fixture.hpp"
#include "services/core/core_controller.hpp"

using engine::HapticKind;

namespace {
class CoreControllerTest : public test::SdkFixture {
protected:
    CoreControllerTest() { Start(); }
};
}  // namespace

TEST_F(CoreControllerTest, MadeByCodeItKeepsItsDefaults) {
    log.Clear();
    // This first call creates the controller, so the log is cleared before it and the debug
    // warning found below must come from the creation.
    CoreController& core = CoreController::Instance();
    EXPECT_EQ(engine->TimeData().targetFrameRate, 60);
    EXPECT_TRUE(services->GetHaptics().IsInitialised());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "<color=#62316e><b>WARNING: Core running in debug mode! Please disable before "
                             "deploy.</b></color>"));
    EXPECT_EQ(core.Obj().Name(), "CoreController (Singleton)");
    EXPECT_EQ(core.Obj().GetScene(), &engine->Scenes().Persistent());
}

TEST_F(CoreControllerTest, EditorValuesAreUsedAtCreation) {
    engine::SceneObject* object = engine::SceneObject::Create("Core");
    // Keeps the object asleep until its fields are set, since they are applied on waking.
    object->SetActive(false);
    CoreController* core = object->AddBehaviour<CoreController>();
    core->TargetFrameRate = 30;
    core->DebugBuild = false;
    log.Clear();
    object->SetActive(true);
    EXPECT_EQ(engine->TimeData().targetFrameRate, 30);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
    // The existing controller is adopted as the instance, so no second one resets the frame rate
    // to 60.
    EXPECT_EQ(&CoreController::Instance(), core);
}

TEST_F(CoreControllerTest, VibrateNeedsNoControllerObjectAndConfigReturnsItsDefaults) {
    CoreController::Vibrate(HapticKind::LightImpact);
    CoreController::Vibrate(HapticKind::HeavyImpact);
    CoreController::Vibrate(HapticKind::LightImpact);
    EXPECT_EQ(services->GetHaptics().PulseCount(HapticKind::LightImpact), 2);
    EXPECT_EQ(services->GetHaptics().PulseCount(HapticKind::HeavyImpact), 1);
    // Neither booting nor the static calls above have created a controller.
    EXPECT_EQ(engine::FindFirst<CoreController>(), nullptr);

    EXPECT_EQ(CoreController::GetConfig("speed", 1.5f), 1.5f);
    EXPECT_EQ(CoreController::GetConfig("title", "Arena"), "Arena");
}
