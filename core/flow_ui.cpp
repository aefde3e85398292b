/*
 * Passes the session flow's interface calls on to TessalManager. Showing or hiding the loading
 * screen and the start screen, and showing a result screen, also leaves a line on the flow's
 * record; the calls for level, money, tokens, timer and tutorial leave none. The interface is
 * changed first and the record written after, so a result line can quote the texts then on screen.
 */
#include "core/flow_ui.hpp"

#include "core/flow_record.hpp"
#include "platform/scene/engine.hpp"
#include "platform/ui/text.hpp"
#include "ui/kit/coin_counter.hpp"
#include "ui/kit/level_progress.hpp"
#include "ui/kit/screen_fail.hpp"
#include "ui/kit/screen_success.hpp"
#include "ui/kit/tessal_manager.hpp"

namespace flow_ui {

namespace {

using KelvaneTessal::Core::TessalManager;

// An unset text gives an empty view, so its key still appears in the line.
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

void SetLevel(int shownLevel) {
    TessalManager::Instance().Progress().SetLevel(shownLevel);
}

void SetMoney(int money, bool bump) {
    // A float holds whole numbers exactly up to 16,777,216; larger amounts may be rounded on their
    // way to the counter.
    TessalManager::Instance().Monies().SetValue(static_cast<float>(money), bump);
}

void HideLevelResultScreen() {
    TessalManager::Instance().HideLevelResultScreen();
}

void ShowLevelCompletedScreen(int level, int collectedMoney) {
    TessalManager& ui = TessalManager::Instance();
    ui.ShowLevelCompletedScreen(level, collectedMoney);
    // Taken after the screen is up, so the texts are the ones just set; the line is written when
    // the function returns.
    auto line = FlowRecord::NoteIfRecording("result_screen_shown");
    line.Str("screen", "completed");
    if (auto* screen = ui.SuccessScreen())
        line.Str("level_text", TextOf(screen->levelText)).Str("money_text", TextOf(screen->MoneyText));
}

void ShowLevelFailedScreen(int level) {
    ShowLevelFailedScreen(level, true);
}

void ShowLevelFailedScreen(int level, bool reviveOffered) {
    TessalManager& ui = TessalManager::Instance();
    ui.ShowLevelFailedScreen(level);
    auto* screen = ui.FailScreen();
    if (screen && !reviveOffered) {
        // The revive button and its countdown go together.
        if (screen->ButtonClaim) screen->ButtonClaim->SetActive(false);
        if (screen->TimerImage) screen->TimerImage->Obj().SetActive(false);
    } else if (screen && screen->TimerImage) {
        // An earlier failure without revive may have left the countdown hidden, so it is switched
        // on again.
        screen->TimerImage->Obj().SetActive(true);
    }
    auto line = FlowRecord::NoteIfRecording("result_screen_shown");
    line.Str("screen", "failed");
    // Without a fail screen the line still goes out, lacking only level_text.
    if (screen) line.Str("level_text", TextOf(screen->LevelText));
    line.Bool("revive_offered", reviveOffered);
}

void SetTokenHudShown(bool shown) {
    // A level played without the interface (a bare fight) has nothing to switch.
    auto* ui = engine::FindFirst<TessalManager>();
    if (!ui) return;
    if (ui->_tokenCounter) ui->_tokenCounter->Obj().SetActive(shown);
    if (ui->_timer) ui->_timer->Obj().SetActive(shown);
}

void SetTokens(int tokens, bool bump) {
    TessalManager& ui = TessalManager::Instance();
    // An interface without a token counter is left alone; SetTimer treats a missing timer the same
    // way.
    if (ui._tokenCounter) ui.Tokens().SetValue(static_cast<float>(tokens), bump);
}

void SetTimer(int seconds) {
    TessalManager& ui = TessalManager::Instance();
    if (ui._timer) ui.SetTimerText(seconds);
}

void ShowTutorial(KelvaneTessal::Core::TutorialType type) {
    TessalManager::Instance().ShowTutorial(type);
}

void HideTutorial() {
    TessalManager::Instance().HideTutorial();
}

}  // namespace flow_ui
