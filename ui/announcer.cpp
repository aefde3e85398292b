/*
 * Passes match announcements on to the UI manager and pops a text of its own with every show. The
 * ShowMessage overloads differ only in which settings the caller gives; the rest are filled from
 * defaultOptions or left to the manager. The manager is fetched on the first frame, so showing and
 * hiding need that to have happened.
 */
#include "ui/announcer.hpp"

#include "platform/tween/tween_manager.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_tweens.hpp"
#include "ui/kit/tessal_manager.hpp"

using KelvaneTessal::Core::TessalFontOptions;
using KelvaneTessal::Core::TessalManager;

void Announcer::Reflect(engine::TypeBuilder<Announcer>& t) {
    t.Field("txt", &Announcer::txt).Field("defaultOptions", &Announcer::defaultOptions);
}

void Announcer::OnFirstFrame() {
    _ui = &TessalManager::Instance();
}

void Announcer::ShowMessage(const std::string& message) {
    _ui->ShowMessage(message, defaultOptions);
    AnimateShow();
}
void Announcer::ShowMessage(const std::string& message, float duration) {
    // 0.5f fills in the vertical alignment, which the manager's overload with a duration takes as
    // well.
    _ui->ShowMessage(message, duration, 0.5f, defaultOptions);
    AnimateShow();
}
void Announcer::ShowMessage(const std::string& message, float duration, float verticalAlignment) {
    _ui->ShowMessage(message, duration, verticalAlignment, defaultOptions);
    AnimateShow();
}
void Announcer::ShowMessage(const std::string& message, float duration, float verticalAlignment,
                            TessalFontOptions options) {
    _ui->ShowMessage(message, duration, verticalAlignment, options);
    AnimateShow();
}
void Announcer::ShowMessage(const std::string& message, TessalFontOptions options) {
    _ui->ShowMessage(message, options);
    AnimateShow();
}
// The single float here is the vertical alignment, whereas in the overload without options it is
// the duration.
void Announcer::ShowMessage(const std::string& message, float verticalAlignment, TessalFontOptions options) {
    _ui->ShowMessage(message, verticalAlignment, options);
    AnimateShow();
}

void Announcer::HideMessage() {
    _ui->HideMessage();
}

void Announcer::AnimateShow() {
    engine::SceneObject& text = txt->Obj();
    text.SetLocalScale({0.3f, 0.3f, 0.3f});
    engine::TweenManager::Get().Scale(text, 1.0f, 0.1f).SetEase(engine::Ease::OutBack);
}
