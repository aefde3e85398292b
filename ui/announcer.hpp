#pragma once
// The scene-wide announcer for match announcements: shows a message on the UI root's message line with
// its own font options and pops a text of its own with every show.
#include <string>

#include "platform/ui/text.hpp"
#include "ui/kit/tessal_font_options.hpp"
#include "util/singleton.hpp"

namespace KelvaneTessal::Core {
class TessalManager;
}

class Announcer : public Singleton<Announcer> {
    ARENA_BEHAVIOUR(Announcer, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<Announcer>& t);

    engine::Ref<engine::Text> txt;
    KelvaneTessal::Core::TessalFontOptions defaultOptions;

    void ShowMessage(const std::string& message);
    void ShowMessage(const std::string& message, float duration);
    void ShowMessage(const std::string& message, float duration, float verticalAlignment);
    void ShowMessage(const std::string& message, float duration, float verticalAlignment,
                     KelvaneTessal::Core::TessalFontOptions options);
    void ShowMessage(const std::string& message, KelvaneTessal::Core::TessalFontOptions options);
    void ShowMessage(const std::string& message, float verticalAlignment,
                     KelvaneTessal::Core::TessalFontOptions options);
    void HideMessage();
    void AnimateShow();

    void OnFirstFrame() override;

private:
    engine::Ref<KelvaneTessal::Core::TessalManager> _ui;
};
