#pragma once
// The interface's one message line: a message pops in, stays for its time (or until hidden) and pops out.
#include <string>

#include "platform/scene/behaviour.hpp"
#include "platform/ui/text.hpp"
#include "ui/kit/tessal_font_options.hpp"

namespace KelvaneTessal::Core {

class SimpleMessage : public engine::Behaviour {
    ARENA_BEHAVIOUR(SimpleMessage, engine::Behaviour)
public:
    // Time left of a message that stays until it is hidden.
    static constexpr float kUntilHidden = 3.4028235e38f;

    void Show(const std::string& message, float duration, float verticalAlignment, TessalFontOptions options);
    // A duration of 0 or less keeps the message up until Hide; the alignment (0 to 1) picks which edge of
    // the text sits at its anchored position: 0 the top, 1 the bottom.
    void Show(const std::string& message, float duration, float verticalAlignment);
    void ApplyOptions(TessalFontOptions options);
    void Hide();

    void OnFirstFrame() override;
    void OnFrame() override;

    float ElapsedTime() const { return _elapsedTime; }
    engine::Text* Textfield() const { return _textfield.Get(); }

private:
    engine::Ref<engine::Text> _textfield;
    float _elapsedTime = 0.0f;
};

}  // namespace KelvaneTessal::Core
