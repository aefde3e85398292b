#pragma once
// The executable's sub-commands. main() picks one by its first argument.
#include <string>
#include <vector>

namespace app {

using Args = std::vector<std::string>;

// arena [--headless] [--frames N] [--seed S]
int RunGame(const Args& args);
// arena content check|dump ...
int RunContentTool(const Args& args);
// arena save show|set|reset ...
int RunSaveTool(const Args& args);

}  // namespace app
