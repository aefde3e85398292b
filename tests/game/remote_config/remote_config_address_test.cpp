// Where the game fetches its configuration from: the project settings' address, or ARENA_CONFIG_URL over
// it; with neither, nothing is fetched. Run end to end: the game's executable against a loopback server.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/loopback_http_server.hpp"
#include "tests/support/test_folder.hpp"

namespace {

namespace fs = std::filesystem;
using test_support::LoopbackHttpServer;
using test_support::LoopbackReply;

fs::path Arena() {
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "arena";
}

class RemoteConfigAddress : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(Arena())) GTEST_SKIP() << "no executable at " << Arena();
        dir = test::TestFolder("arena-config");
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy(fs::path(ARENA_SOURCE_DIR) / "content", dir / "content", fs::copy_options::recursive);
        server.Script("/vnappfirsttime", {LoopbackReply::Ok(R"({"res":{"s_id":"9"}})")});
    }
    void TearDown() override { fs::remove_all(dir); }

    // A short headless run on a fresh data folder, with `env` before the command.
    int RunArena(const std::string& env, const std::string& name) {
        const std::string command = env + " " + Arena().string() + " --headless --frames 5 --content " +
                                    (dir / "content").string() + " --data-dir " + (dir / name).string() +
                                    " >/dev/null 2>" + (dir / (name + ".err")).string();
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void SetSettingsAddress(const std::string& address) {
        const fs::path file = dir / "content" / "settings.json";
        nlohmann::json settings = nlohmann::json::parse(std::ifstream(file));
        settings["remoteConfigAddress"] = address;
        std::ofstream(file) << settings.dump(2);
    }

    fs::path dir;
    LoopbackHttpServer server;
};

}  // namespace

TEST_F(RemoteConfigAddress, TheSettingsOrTheEnvironmentNameTheServerAndNeitherFetchesNothing) {
    EXPECT_EQ(RunArena("env -u ARENA_CONFIG_URL", "none"), 0);
    EXPECT_EQ(server.Hits("/vnappfirsttime"), 0);

    EXPECT_EQ(RunArena("ARENA_CONFIG_URL=" + server.Url(""), "env"), 0);
    EXPECT_EQ(server.Hits("/vnappfirsttime"), 1);

    SetSettingsAddress(server.Url(""));
    EXPECT_EQ(RunArena("env -u ARENA_CONFIG_URL", "settings"), 0);
    EXPECT_EQ(server.Hits("/vnappfirsttime"), 2);

    // The environment wins over the settings.
    EXPECT_EQ(
        RunArena("ARENA_CONFIG_URL=http://127.0.0.1:" + std::to_string(LoopbackHttpServer::ClosedPort()),
                 "override"),
        0);
    EXPECT_EQ(server.Hits("/vnappfirsttime"), 2);
}
