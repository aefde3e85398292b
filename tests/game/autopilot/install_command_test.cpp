// An installed game: `cmake --install` puts the executable in bin/ and the content in share/arena/, and
// the executable, started from any folder, reads the content installed beside it.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/arena_command.hpp"
#include "tests/support/test_folder.hpp"

namespace {

namespace fs = std::filesystem;

// Installs the build tree into a scratch prefix, then starts the installed executable twice from a
// sibling folder: once to check its content, once to play thirty headless frames. Each step needs
// the one before, so a failed install or a missing installed file stops the test before anything
// is started.
TEST(InstallCommand, AnInstalledBuildRunsFromAnotherFolderOnItsOwnContent) {
    // Two levels up from the executable: B/bin/arena gives B.
    const fs::path build = test::ArenaExecutable().parent_path().parent_path();
    if (!fs::exists(build / "cmake_install.cmake")) GTEST_SKIP() << "no install script in " << build;
    const fs::path dir = test::TestFolder("arena-install");
    fs::remove_all(dir);
    fs::create_directories(dir / "elsewhere");
    const fs::path prefix = dir / "prefix";
    // CMake files install rules that name no component under "Unspecified", so rules with a
    // component of their own are left out here.
    test::CommandResult install = test::RunCommand(
        "cmake --install " + build.string() + " --component Unspecified --prefix " + prefix.string(), dir);
    ASSERT_EQ(install.code, 0) << install.err;
    ASSERT_TRUE(fs::exists(prefix / "bin" / "arena"));
    ASSERT_TRUE(fs::exists(prefix / "share" / "arena" / "build.json"));

    const std::string arena = (prefix / "bin" / "arena").string();
    test::CommandResult check =
        test::RunCommand("cd " + (dir / "elsewhere").string() + " && " + arena + " content check", dir);
    EXPECT_EQ(check.code, 0) << check.err;
    EXPECT_NE(check.err.find("files in " + (prefix / "share" / "arena").string()), std::string::npos)
        << check.err;
    test::CommandResult play =
        test::RunCommand("cd " + (dir / "elsewhere").string() + " && " + arena +
                             " --headless --frames 30 --data-dir " + (dir / "data").string(),
                         dir);
    EXPECT_EQ(play.code, 0) << play.err;
    // A failed ASSERT returns before this line and leaves the folder behind; the removal at the
    // start of the next run clears it.
    fs::remove_all(dir);
}

}  // namespace
