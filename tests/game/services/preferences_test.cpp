// The player's settings file: kept across runs, never fatal when damaged, and never in the home folder
// when a data folder is given.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/core/log.hpp"
#include "platform/files/file_ops.hpp"
#include "services/preferences/preferences.hpp"
#include "support/test_folder.hpp"

namespace {

namespace fs = std::filesystem;

// Clears the folder before and after each test, so files left by an aborted run cannot influence
// the next one.
class PreferencesFile : public ::testing::Test {
protected:
    PreferencesFile() { fs::remove_all(folder); }
    ~PreferencesFile() override { fs::remove_all(folder); }

    void Write(const std::string& text) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }

    // Must be declared before the path, which is built from it; members are initialised in order
    // of declaration.
    const fs::path folder = test::TestFolder("arena-preferences");
    const std::string path = (folder / "config" / "arena" / "preferences.json").string();
    engine::LogCapture log;
};

TEST_F(PreferencesFile, SettingsSurviveARestart) {
    Preferences chosen;
    chosen.Sound = false;
    chosen.FloatingJoystick = true;
    engine::files::PosixFileOps ops;
    std::string error;
    ASSERT_TRUE(chosen.Save(ops, path, error)) << error;  // makes the missing folders too
    EXPECT_EQ(Preferences::Load(path), chosen);
    // Neither saving nor loading an intact file may log anything.
    EXPECT_TRUE(log.Lines().empty());

    // A first run has no file: the defaults, quietly.
    EXPECT_EQ(Preferences::Load((folder / "none.json").string()), Preferences{});
    EXPECT_TRUE(log.Lines().empty());
}

// One bad entry discards the whole file: the result equals the defaults in every field. The cases
// cover an empty file, cut-off JSON, a root that is not an object, and values of the wrong type.
TEST_F(PreferencesFile, ADamagedFileFallsBackToTheDefaultsWithOneLine) {
    struct Case {
        const char* text;
        // A fragment that the warning must contain, besides the file's path.
        const char* says;
    } cases[] = {
        {"", "preferences"},
        {"{\"sound\": false", "preferences"},
        {"[true]", "not an object"},
        {"{\"sound\": \"off\"}", "\"sound\" is string"},
        {"{\"haptics\": 0}", "\"haptics\" is "},
    };
    for (const Case& c : cases) {
        Write(c.text);
        // Makes the count of one line apply to this case alone.
        log.Clear();
        EXPECT_EQ(Preferences::Load(path), Preferences{}) << c.text;
        ASSERT_EQ(log.Lines().size(), 1u) << c.text;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, path)) << c.text;
        EXPECT_TRUE(log.Contains(c.says)) << c.text;
    }

    // What a newer build added is passed over; what we know is still read.
    Write(R"({"haptics": false, "volume": 0.4})");
    log.Clear();
    Preferences expected;
    expected.Haptics = false;
    EXPECT_EQ(Preferences::Load(path), expected);
    EXPECT_TRUE(log.Lines().empty());
}

// The order is data folder, then XDG_CONFIG_HOME, then .config under HOME. An empty
// XDG_CONFIG_HOME counts as unset, so the third case gives "/h/.config/arena/preferences.json".
// With none of them set the path is empty. Only the data folder is used without an "arena"
// subfolder.
TEST(PreferencesPlace, TheDataFolderWinsOverTheUsersConfigFolder) {
    struct Case {
        std::optional<std::string> dataDir;
        std::map<std::string, std::string> env;
        std::string expected;
    } cases[] = {
        {"/tmp/run", {{"XDG_CONFIG_HOME", "/x"}, {"HOME", "/h"}}, "/tmp/run/preferences.json"},
        {std::nullopt, {{"XDG_CONFIG_HOME", "/x"}, {"HOME", "/h"}}, "/x/arena/preferences.json"},
        {std::nullopt, {{"XDG_CONFIG_HOME", ""}, {"HOME", "/h"}}, "/h/.config/arena/preferences.json"},
        {std::nullopt, {}, ""},
    };
    for (const Case& c : cases) {
        // Stands in for the process environment and keeps a variable that is set but empty
        // distinct from one that is not set.
        auto env = [&](std::string_view name) -> std::optional<std::string> {
            auto it = c.env.find(std::string(name));
            if (it == c.env.end()) return std::nullopt;
            return it->second;
        };
        EXPECT_EQ(PreferencesPath(c.dataDir, env), c.expected);
    }
}

}  // namespace
