/*
 * Forwards each button's operation to the one TessalManager instance with fixed settings, and
 * keeps no state itself.
 */
#include "ui/kit/demo_helper.hpp"

#include "ui/kit/tessal_manager.hpp"

namespace KelvaneTessal::Core {

// Each operation is registered under a string, so renaming a method here leaves the registered
// name as it was.
void DemoHelper::Reflect(engine::TypeBuilder<DemoHelper>& t) {
    t.Operation("ShowMessageAlways", &DemoHelper::ShowMessageAlways)
        .Operation("ShowMessage2s", &DemoHelper::ShowMessage2s)
        .Operation("ShowSlideTutorial", &DemoHelper::ShowSlideTutorial)
        .Operation("ShowSwipeTutorial", &DemoHelper::ShowSwipeTutorial)
        .Operation("ShowSwerveTutorial", &DemoHelper::ShowSwerveTutorial);
}

void DemoHelper::ShowMessageAlways(std::string message) {
    // Differs from ShowMessage2s only in the second argument, -1 in place of 2.
    TessalManager::Instance().ShowMessage(message, -1.0f, 0.2f);
}
void DemoHelper::ShowMessage2s(std::string message) {
    TessalManager::Instance().ShowMessage(message, 2.0f, 0.2f);
}
void DemoHelper::ShowSlideTutorial() {
    TessalManager::Instance().ShowTutorial(TutorialType::Slide);
}
void DemoHelper::ShowSwipeTutorial() {
    TessalManager::Instance().ShowTutorial(TutorialType::Swipe);
}
void DemoHelper::ShowSwerveTutorial() {
    TessalManager::Instance().ShowTutorial(TutorialType::Swerve);
}

}  // namespace KelvaneTessal::Core
