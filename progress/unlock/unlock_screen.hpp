#pragma once
// The full-screen panel that shows how close the player is to the next gun: its icon fills with the
// progress and a percentage reads it out; when the gun is reached, the gun springs in, confetti falls
// and, after a short pause that ignores slow motion, the "next" button appears.
#include "platform/core/object.hpp"
#include "platform/scene/behaviour.hpp"

namespace engine {
class Image;
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine

class UnlockScreen : public engine::Behaviour {
    ARENA_BEHAVIOUR(UnlockScreen, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<UnlockScreen>& t);

    engine::Ref<engine::Image> iconImage;          // filled: its fill amount is the progress
    engine::Ref<engine::Image> iconImageOutlined;  // read by nothing
    engine::Ref<engine::Text> textPercent;
    engine::Ref<engine::RectTransform> unlockedObject;
    engine::Ref<engine::Image> shade;
    engine::Ref<engine::SceneObject> nextButton;

    static constexpr float kRevealDelay = 0.5f;
    static constexpr float kRevealSeconds = 0.3f;
    static constexpr float kRevealFromScale = 20.0f;
    static constexpr float kNextButtonPause = 0.5f;  // real time

    void OnFirstFrame() override;

    void Setup();
    void SetPercent(float v);
    void CheckIfUnlocked(bool isUnlocked);
    void FinalizeShow();
    void Finalize();
    void Hide();

private:
    engine::FrameRoutine ShowNextButtonLater();
};
