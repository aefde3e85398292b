#pragma once
// A headless engine with tweens and input, the game's types registered, and the UI kit's root copied from
// its content template into the boot scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/game_types.hpp"
#include "platform/content/asset_kinds.hpp"
#include "platform/content/content_library.hpp"
#include "platform/input/input_module.hpp"
#include "platform/runtime/engine_types.hpp"
#include "platform/scene/engine.hpp"
#include "platform/scene/object_template.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/tween/tween_manager.hpp"
#include "support/engine_fixture.hpp"
#include "ui/kit/tessal_manager.hpp"

namespace test {

class KitFixture : public EngineFixture {
protected:
    KitFixture() {
        engine.AddModule(&input);
        engine::RegisterEngineTypes();
        RegisterGameTypes();
        KelvaneTessal::Core::TessalManager::Init();
    }
    ~KitFixture() override {
        KelvaneTessal::Core::TessalManager::Init();
        engine.RemoveModule(&input);
    }

    std::shared_ptr<engine::ObjectTemplate> UiTemplate(const char* path = "templates/ui/TessalManager.json") {
        engine::ContentErrors errors;
        auto t = library.LoadTemplate(path, errors);
        EXPECT_TRUE(t && errors.Empty()) << errors.ToString();
        return t;
    }
    // The kit's root as the boot scene holds it, past its first frame.
    KelvaneTessal::Core::TessalManager& MakeUi() {
        engine::SceneObject* copy = engine::MakeCopy(*UiTemplate());
        engine.Tick();
        return *copy->GetBehaviour<KelvaneTessal::Core::TessalManager>();
    }
    void RunSeconds(float seconds) { engine.RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    engine::TweenManager tweens{engine};
    engine::InputModule input;
    engine::AssetKindRegistry kinds;
    engine::ContentLibrary library{std::filesystem::path(ARENA_SOURCE_DIR) / "content", kinds};
};

}  // namespace test
