// The headless game on a data folder that fills up: the run exits non-zero instead of reporting progress
// it never stored, and the previous progress file stays as it was. Needs a small tmpfs of its own, so it
// runs as root and is skipped (with the reason) elsewhere. Also: a --data-dir that is a file is refused.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/test_folder.hpp"

namespace {

namespace fs = std::filesystem;

fs::path Arena() {
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "arena";
}

std::vector<char> ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int RunArena(const std::string& args, const fs::path& errFile) {
    const std::string command = Arena().string() + " " + args + " >/dev/null 2>" + errFile.string();
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class FullDisk : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(Arena())) GTEST_SKIP() << "no executable at " << Arena();
        dir = test::TestFolder("arena-full");
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override {
        if (mounted) ::umount2((dir / "data").c_str(), MNT_DETACH);
        fs::remove_all(dir);
    }
    fs::path dir;
    bool mounted = false;
};

}  // namespace

TEST_F(FullDisk, AFullDiskExitsNonZeroAndKeepsThePreviousFile) {
    const fs::path data = dir / "data";
    if (::mount("tmpfs", data.c_str(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno) << "); needs root";
    mounted = true;
    const std::string args = "--headless --autoplay --levels 1 --seed 3 --data-dir " + data.string();
    ASSERT_EQ(RunArena(args, dir / "first.err"), 0) << "the first run should save normally";
    const std::vector<char> before = ReadAll(data / "game.save");
    ASSERT_FALSE(before.empty());

    // Fill every byte that is left.
    {
        std::ofstream filler(data / "filler", std::ios::binary);
        std::vector<char> block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
        }
    }
    const fs::path err = dir / "second.err";
    EXPECT_NE(RunArena(args, err), 0) << "progress that was never stored must not end in success";
    EXPECT_EQ(ReadAll(data / "game.save"), before);
    std::ifstream in(err);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("previous file kept"), std::string::npos) << text;
    EXPECT_NE(text.find("the last save failed"), std::string::npos) << text;
}

TEST_F(FullDisk, ADataFolderThatIsAFileIsRefused) {
    const fs::path file = dir / "not-a-folder";
    std::ofstream(file) << "x";
    EXPECT_EQ(RunArena("--headless --autoplay --levels 1 --data-dir " + file.string(), dir / "err"), 1);
    EXPECT_EQ(ReadAll(file), std::vector<char>{'x'});
}
