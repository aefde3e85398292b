#pragma once
// The executable's sub-commands. main() picks one by its first argument.
#include <string>
#include <vector>

namespace app {

using Args = std::vector<std::string>;

struct GameOptions;

// arena [--headless] [--frames N | --autoplay [--levels N]] [--seed S] [--content DIR] [--data-dir D]
//       [--events FILE|-] [--screenshot FILE [--size WxH]]
int RunGame(const Args& args);
// The game in a window (the mouse is the finger).
int RunWindow(const GameOptions& options);
// The game drawn offscreen after N frames into a PNG.
int RunScreenshot(const GameOptions& options);
// arena content check|dump ...
int RunContentTool(const Args& args);
// arena save show|set|reset ...
int RunSaveTool(const Args& args);
// arena sim ... | arena sim merge ...: the balance table under the autopilot, on every core.
int RunSimTool(const Args& args);
// arena replay FILE ...: plays a recorded run back and checks it against its recording.
int RunReplayTool(const Args& args);

}  // namespace app
