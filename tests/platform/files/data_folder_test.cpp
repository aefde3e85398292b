/*
 * Checks which source decides the data folder and that the folder is created when needed. The
 * environment comes in as a lookup function, so the tests pass a map and never touch the real
 * variables. Failures come back as text in the result's error.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/files/data_folder.hpp"

using namespace engine::files;
namespace fs = std::filesystem;

namespace {

// The lambda owns its map, so it may outlive the argument. An absent name gives nullopt, which is
// different from a variable set to an empty string.
EnvLookup FakeEnv(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](std::string_view name) -> std::optional<std::string> {
        auto it = vars.find(std::string(name));
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
}

TEST(DataFolder, PrecedenceOfTheSources) {
    struct Case {
        std::optional<std::string> flag;
        std::map<std::string, std::string> env;
        std::string want;
    };
    // The flag and ARENA_DATA_DIR are used as given, while the other two sources get a subfolder
    // appended. In the third row an empty flag and an empty variable count as not set, and a
    // relative XDG_DATA_HOME is passed over.
    const Case cases[] = {
        {"/flag", {{"ARENA_DATA_DIR", "/env"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/u"}}, "/flag"},
        {std::nullopt, {{"ARENA_DATA_DIR", "/env"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/u"}}, "/env"},
        {"", {{"ARENA_DATA_DIR", ""}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/u"}}, "/xdg/arena"},
        {std::nullopt,
         {{"XDG_DATA_HOME", "relative/is/ignored"}, {"HOME", "/home/u"}},
         "/home/u/.local/share/arena"},
        {std::nullopt, {{"HOME", "/home/u"}}, "/home/u/.local/share/arena"},
    };
    for (const Case& c : cases) {
        DataFolder f = ResolveDataFolder(c.flag, FakeEnv(c.env));
        EXPECT_EQ(f.path, c.want);
        EXPECT_TRUE(f.error.empty());
    }
    DataFolder none = ResolveDataFolder(std::nullopt, FakeEnv({}));
    EXPECT_TRUE(none.path.empty());
    EXPECT_NE(none.error.find("HOME"), std::string::npos);
}

TEST(DataFolder, CreatedOnDemandWithAClearError) {
    fs::path root = fs::temp_directory_path() / ("arena-folder-" + std::to_string(::getpid()));
    fs::remove_all(root);
    DataFolder made = EnsureDataFolder((root / "a/b/arena").string());
    EXPECT_TRUE(made.error.empty()) << made.error;
    EXPECT_TRUE(fs::is_directory(root / "a/b/arena"));
    EXPECT_TRUE(EnsureDataFolder((root / "a/b/arena").string()).error.empty());  // already there
    // A regular file in the place of a parent folder makes creation fail, whatever rights the user
    // has.
    std::ofstream(root / "file") << "x";
    DataFolder blocked = EnsureDataFolder((root / "file/arena").string());
    EXPECT_TRUE(blocked.path.empty());
    EXPECT_NE(blocked.error.find("file/arena"), std::string::npos) << blocked.error;
    fs::remove_all(root);
}

}  // namespace
