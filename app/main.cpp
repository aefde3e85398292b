// arena: the game's executable. `arena --help` lists the commands: the window (default), headless play
// (optionally under the autopilot), screenshots, the balance simulation, and the content and save tools.
#include <cstdio>
#include <string>
#include <vector>

#include "app/tools.hpp"

// The first argument alone picks the command, by exact match. A tool gets the arguments after its
// own word, and what it returns becomes the process's exit status.
int main(int argc, char** argv) {
    // Skips the program's name, so args[0] is the first word typed. With no words the list is
    // empty, which is why each test below asks for empty() before it reads args[0].
    app::Args args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "content")
        return app::RunContentTool(app::Args(args.begin() + 1, args.end()));
    if (!args.empty() && args[0] == "save") return app::RunSaveTool(app::Args(args.begin() + 1, args.end()));
    if (!args.empty() && args[0] == "replay")
        return app::RunReplayTool(app::Args(args.begin() + 1, args.end()));
    if (!args.empty() && args[0] == "sim") return app::RunSimTool(app::Args(args.begin() + 1, args.end()));
    // Help is seen only in first place: `arena --headless --help` passes both words on to RunGame.
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::printf(
            "usage: arena [--headless] [--frames N] [--seed S] [--data-dir D] [--events FILE|-] [--mute]\n"
            "       arena --headless --autoplay [--pilot human] [--levels N] [--seed S] [--data-dir D] "
            "[--events FILE|-]\n"
            "       arena --headless --autoplay ... --record FILE | --no-replay\n"
            "       arena replay FILE [--events FILE|-] [--content DIR] [--force] [--window]\n"
            "       arena --screenshot FILE [--size WxH] [--autoplay] [--frames N]\n"
            "       arena sim --levels A-B --seeds C-D [--pilot human] [--content DIR] [--jobs N|all]\n"
            "                 [--shard K/N] [--out FILE.jsonl] [--report DIR]\n"
            "       arena sim merge FILE.jsonl... [--out FILE.jsonl] [--report DIR]\n"
            "       arena content check [--content DIR]\n"
            "       arena content dump SCENE [--content DIR]\n"
            "       arena save show [--data-dir D] | show --file F | set FIELD=VALUE... | reset\n"
            "every run: --verbose prints debug lines too\n");
        return 0;
    }
    // Nothing is cut off here, unlike for the tools: `arena --seed 5` hands over both "--seed" and
    // "5".
    return app::RunGame(args);
}
