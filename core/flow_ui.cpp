#include "core/flow_ui.hpp"

#include "core/flow_record.hpp"
#include "platform/ui/text.hpp"
#include "ui/kit/coin_counter.hpp"
#include "ui/kit/level_progress.hpp"
#include "ui/kit/screen_fail.hpp"
#include "ui/kit/screen_success.hpp"
#include "ui/kit/tessal_manager.hpp"

namespace flow_ui {

namespace {

using KelvaneTessal::Core::TessalManager;

std::string_view TextOf(const engine::Ref<engine::Text>& text) {
    return text ? std::string_view(text->GetText()) : std::string_view();
}

}  // namespace

void ShowLoadingScreen() {
    TessalManager::Instance().ShowLoadingScreen();
    FlowRecord::NoteIfRecording("loading_screen_shown");
}

void HideLoadingScreen() {
    TessalManager::Instance().HideLoadingScreen();
    FlowRecord::NoteIfRecording("loading_screen_hidden");
}

void SetStartScreenActive(bool active) {
    TessalManager::Instance().SetStartScreenActive(active);
    FlowRecord::NoteIfRecording(active ? "start_screen_shown" : "start_screen_hidden");
}

void SetLevel(int shownLevel) { TessalManager::Instance().Progress().SetLevel(shownLevel); }

void SetMoney(int money, bool bump) { TessalManager::Instance().Monies().SetValue(static_cast<float>(money), bump); }

void HideLevelResultScreen() { TessalManager::Instance().HideLevelResultScreen(); }

void ShowLevelCompletedScreen(int level, int collectedMoney) {
    TessalManager& ui = TessalManager::Instance();
    ui.ShowLevelCompletedScreen(level, collectedMoney);
    auto line = FlowRecord::NoteIfRecording("result_screen_shown");
    line.Str("screen", "completed");
    if (auto* screen = ui.SuccessScreen())
        line.Str("level_text", TextOf(screen->levelText)).Str("money_text", TextOf(screen->MoneyText));
}

void ShowLevelFailedScreen(int level) {
    TessalManager& ui = TessalManager::Instance();
    ui.ShowLevelFailedScreen(level);
    auto line = FlowRecord::NoteIfRecording("result_screen_shown");
    line.Str("screen", "failed");
    if (auto* screen = ui.FailScreen()) line.Str("level_text", TextOf(screen->LevelText));
}

void ShowTutorial(KelvaneTessal::Core::TutorialType type) { TessalManager::Instance().ShowTutorial(type); }

void HideTutorial() { TessalManager::Instance().HideTutorial(); }

}  // namespace flow_ui
