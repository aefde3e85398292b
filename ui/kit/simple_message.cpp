#include "ui/kit/simple_message.hpp"

#include "platform/scene/scene_object.hpp"
#include "platform/scene/time.hpp"
#include "platform/tween/tween_manager.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_tweens.hpp"

namespace KelvaneTessal::Core {

void SimpleMessage::OnFirstFrame() {
    _textfield = GetBehaviour<engine::Text>();
    // Only the text is switched off: the object stays active so the countdown keeps running.
    _textfield->SetEnabled(false);
}

void SimpleMessage::Show(const std::string& message, float duration, float verticalAlignment,
                         TessalFontOptions options) {
    ApplyOptions(options);
    Show(message, duration, verticalAlignment);
}

void SimpleMessage::ApplyOptions(TessalFontOptions options) {
    _textfield->SetFontSize(options.size);
    _textfield->SetColor(options.color);
}

void SimpleMessage::Show(const std::string& message, float duration, float verticalAlignment) {
    _textfield->SetEnabled(true);
    _textfield->SetText(message);
    engine::RectTransform* rect = _textfield->GetRectTransform();
    rect->SetPivot({0.5f, 1.0f - verticalAlignment});
    _elapsedTime = duration > 0.0f ? duration : kUntilHidden;
    // A hide still shrinking the text is left running, as it always was.
    rect->SetLocalScale({0.3f, 0.3f, 0.3f});
    engine::TweenRectScale(engine::TweenManager::Get(), *rect, {1.0f, 1.0f, 1.0f}, 0.12f)
        .SetEase(engine::Ease::OutBack);
}

void SimpleMessage::Hide() {
    engine::Ref<engine::Text> text = _textfield;
    engine::TweenRectScale(engine::TweenManager::Get(), *_textfield->GetRectTransform(), {0.0f, 0.0f, 0.0f},
                           0.12f)
        .SetEase(engine::Ease::InBack)
        .OnComplete([text] {
            if (text) text->SetEnabled(false);
        });
}

void SimpleMessage::OnFrame() {
    if (_elapsedTime > 0.0f) {
        // A message that stays until hidden never gets here: the step is lost against the largest float.
        _elapsedTime -= engine::Time::FrameStep();
    } else if (_elapsedTime < 0.0f) {
        _elapsedTime = 0.0f;
        Hide();
    }
}

}  // namespace KelvaneTessal::Core
