// The balance report as the studio opens it: `arena sim --report DIR` writes one self-contained page,
// and a real browser draws every one of its charts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/arena_command.hpp"
#include "tests/support/test_folder.hpp"

namespace {

namespace fs = std::filesystem;

// Runs the arena command once to write a report, checks the page's text for outside references and
// for its charts, then loads the same page in headless Chromium and checks the DOM it prints. The
// text checks come first, so they count even on a machine without a browser, where the test then
// ends as skipped. All output lies in one test folder, emptied before the run; a failed ASSERT
// returns before the final removal and leaves the files to look at.
std::string Chromium() {
    for (const char* path : {"/usr/bin/chromium", "/usr/bin/chromium-browser"})
        if (fs::exists(path)) return path;
    return "";
}

TEST(SimReport, ABrowserDrawsEveryChart) {
    if (!fs::exists(test::ArenaExecutable())) GTEST_SKIP() << "no executable at " << test::ArenaExecutable();
    const fs::path dir = test::TestFolder("arena-report");
    fs::remove_all(dir);
    fs::create_directories(dir);
    test::CommandResult sim =
        test::RunArenaCommand("sim --levels 1-2 --seeds 1-3 --report " + (dir / "R").string(), dir);
    ASSERT_EQ(sim.code, 0) << sim.err;
    const std::string page = test::ReadText(dir / "R" / "index.html");
    // Self-contained: nothing fetched from anywhere.
    EXPECT_EQ(page.find("src="), std::string::npos);
    EXPECT_EQ(page.find("href="), std::string::npos);
    int charts = 0;
    // Each search starts one past the last match; starting at the match itself would find it again
    // for ever.
    for (size_t at = page.find("<svg class=\"chart\""); at != std::string::npos;
         at = page.find("<svg class=\"chart\"", at + 1))
        ++charts;
    EXPECT_EQ(charts, 6);
    for (const char* id :
         {"win-rate", "match-length", "money-curve", "time-to-kill", "kills-by-gun", "deaths-by-cause"})
        EXPECT_NE(page.find(std::string("id=\"") + id + "\""), std::string::npos) << id;

    const std::string chromium = Chromium();
    if (chromium.empty()) {
        // GTEST_SKIP returns at once, so the folder has to go first.
        fs::remove_all(dir);
        GTEST_SKIP() << "chromium is not installed (apt-get install chromium); the page was not rendered";
    }
    std::string flags =
        " --headless --disable-gpu --disable-background-networking --disable-component-update --disable-sync"
        " --no-first-run --user-data-dir=" +
        (dir / "profile").string();
    // Chromium refuses to start as root while its sandbox is on.
    if (::geteuid() == 0) flags += " --no-sandbox";
    test::CommandResult shown =
        test::RunCommand(chromium + flags + " --dump-dom file://" + (dir / "R" / "index.html").string(), dir);
    ASSERT_EQ(shown.code, 0) << shown.err;
    // --dump-dom prints the document after its scripts have run, so this reads the result of
    // drawing.
    EXPECT_NE(shown.out.find("data-charts=\"6\" data-charts-drawn=\"6\""), std::string::npos)
        << shown.out.substr(0, 2000);
    fs::remove_all(dir);
}

}  // namespace
