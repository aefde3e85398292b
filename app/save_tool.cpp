/*
 * Runs RunSaveCommand on the process's standard streams and returns its result.
 */
#include <iostream>

#include "app/tools.hpp"
#include "progress/save/save_tool_commands.hpp"

namespace app {

int RunSaveTool(const Args& args) {
    return RunSaveCommand(args, std::cout, std::cerr, engine::files::SystemEnv());
}

}  // namespace app
