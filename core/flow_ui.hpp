#pragma once
// The session flow's calls into the interface, in one place: each forwards to the UI root and notes the
// moment on the flow's record.
#include "ui/kit/tutorial_type.hpp"
namespace flow_ui {

void ShowLoadingScreen();
void HideLoadingScreen();
void SetStartScreenActive(bool active);
void SetLevel(int shownLevel);
void SetMoney(int money, bool bump);
void HideLevelResultScreen();
// `level` is the number shown (1-based).
void ShowLevelCompletedScreen(int level, int collectedMoney);
void ShowLevelFailedScreen(int level);
// Without revive the failed screen offers the restart alone.
void ShowLevelFailedScreen(int level, bool reviveOffered);
// The token counter and the match timer: shown in timed token levels, hidden elsewhere.
void SetTokenHudShown(bool shown);
void SetTokens(int tokens, bool bump);
void SetTimer(int seconds);

void ShowTutorial(KelvaneTessal::Core::TutorialType type);
void HideTutorial();

}  // namespace flow_ui
