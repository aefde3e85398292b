#pragma once
// Runs the game's executable of the same build as a player or a script would: a command line, its exit
// code, and what it wrote.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace test {

// build/<preset>/app/arena beside build/<preset>/tests.
inline std::filesystem::path ArenaExecutable() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "arena";
}

inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::vector<std::string> ReadTextLines(const std::filesystem::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

struct CommandResult {
    int code = -1;
    std::string out, err;
};

// `args` after the executable's path; standard output and error go through files in `dir`.
inline CommandResult RunCommand(const std::string& command, const std::filesystem::path& dir) {
    const auto out = dir / "command.out", err = dir / "command.err";
    const int status = std::system((command + " >" + out.string() + " 2>" + err.string()).c_str());
    CommandResult r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadText(out);
    r.err = ReadText(err);
    return r;
}

inline CommandResult RunArenaCommand(const std::string& args, const std::filesystem::path& dir) {
    return RunCommand(ArenaExecutable().string() + " " + args, dir);
}

}  // namespace test
