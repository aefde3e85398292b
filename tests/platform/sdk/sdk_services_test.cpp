// The SDK services as an engine module: ads events at the start of the frame, the data folder, the
// analytics log and saves made durable on focus loss and quit, and save errors logged on the main thread.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/core/log.hpp"
#include "platform/files/atomic_file.hpp"
#include "platform/files/faulty_file_ops.hpp"
#include "platform/sdk/sdk_services.hpp"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Counts its updates; asks for a rewarded video in its first one.
class AdViewer : public Behaviour {
    ARENA_BEHAVIOUR(AdViewer, Behaviour)
public:
    int updates = 0;
    std::vector<int> eventsAtUpdate;  // how many updates had run when each event came
    // Subscribing here puts the handler in place before the first update asks for a video. It
    // needs SdkServices::Current(), so the services must exist before the scene is loaded.
    void OnCreate() override {
        SdkServices::Current()->Ads().RewardedVideoClosed().Subscribe(
            [this] { eventsAtUpdate.push_back(updates); });
    }
    void OnFrame() override {
        // The old value is compared, so only the first update asks, and the count already stands
        // at 1 when it does.
        if (updates++ == 0) SdkServices::Current()->Ads().ShowRewardedVideo();
    }
};

class SdkServicesTest : public ::testing::Test {
protected:
    // The process id and the test name keep tests that run side by side out of each other's
    // folders. The extra "nested" level leaves the data folder's parent missing too, so the
    // services have to create both.
    SdkServicesTest() {
        folder = fs::temp_directory_path() /
                 ("arena-sdk-services-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name()) /
                 "nested";
        fs::remove_all(folder.parent_path());
        settings.dataFolder = folder.string();
        settings.ads.rewardedOutcome = RewardedOutcome::ClosedEarly;
    }
    ~SdkServicesTest() override { fs::remove_all(folder.parent_path()); }

    // A missing file reads as no lines, so 0 means that nothing was written, whether or not the
    // file exists.
    std::size_t LogLines() const {
        std::ifstream in(folder / settings.analyticsLogName);
        std::size_t n = 0;
        for (std::string line; std::getline(in, line);) ++n;
        return n;
    }

    // Members are destroyed in reverse order, so the capture outlives the engine and the services
    // that the tests create.
    LogCapture log;
    fs::path folder;
    SdkServicesSettings settings;
    Engine engine;
};

}  // namespace

TEST_F(SdkServicesTest, AdsEventsArriveAtTheStartOfALaterFrameBeforeBehavioursRun) {
    SdkServices services(engine, settings);
    EXPECT_EQ(SdkServices::Current(), &services);
    engine.Scenes().SetBuildList(
        {{"scenes/Boot.json", [](Scene& s) { s.CreateRoot("Viewer")->AddBehaviour<AdViewer>(); }}});
    engine.Boot();
    auto* viewer = engine.FindFirst<AdViewer>();
    engine.RunFrames(3);
    // One entry, because only the first update asks. A 2 in it would mean that the second update
    // ran before the event arrived.
    EXPECT_EQ(viewer->eventsAtUpdate, std::vector<int>{1});  // shown in update 1, closed before update 2
}

TEST_F(SdkServicesTest, MakesTheDataFolderAndSweepsTemporaryFilesAnInterruptedSaveLeft) {
    fs::create_directories(folder);
    // Both files are in place before the services start: one named like a save with a temporary
    // ending, and the finished save that the sweep must leave alone.
    std::ofstream(folder / "game.save.tmp-00000000deadbeef") << "half";
    std::ofstream(folder / "game.save") << "whole";
    {
        // The block ends these services before the second ones are made for the same engine.
        SdkServices services(engine, settings);
        EXPECT_EQ(services.DataFolder(), folder.string());
        EXPECT_EQ(services.DataPath("game.save"), (folder / "game.save").string());
    }
    EXPECT_FALSE(fs::exists(folder / "game.save.tmp-00000000deadbeef"));
    EXPECT_TRUE(fs::exists(folder / "game.save"));

    // Takes away the data folder itself, so that "sub" and its parent are both missing.
    fs::remove_all(folder);
    settings.dataFolder = (folder / "sub").string();
    SdkServices made(engine, settings);  // created on demand, parents too
    EXPECT_TRUE(fs::is_directory(folder / "sub"));
    EXPECT_EQ(SdkServices::Current(), &made);
}

TEST_F(SdkServicesTest, AnalyticsEventsReachTheirLogOnlyOffTheFrame) {
    // Held by pointer so that the test can destroy the services at a chosen moment and see what
    // their destructor writes.
    auto services = std::make_unique<SdkServices>(engine, settings);
    engine.Boot();
    services->Analytics().Initialise();
    services->Analytics().DesignEvent("one");
    engine.RunFrames(10);
    EXPECT_EQ(LogLines(), 0u);
    engine.SendFocusChanged(true);
    // Gaining focus writes nothing; only losing it does.
    EXPECT_EQ(LogLines(), 0u);
    engine.SendFocusChanged(false);
    EXPECT_EQ(LogLines(), 2u);  // the initialisation and the event
    services->Analytics().DesignEvent("two");
    engine.SendQuit();
    EXPECT_EQ(LogLines(), 3u);
    services->Analytics().DesignEvent("three");
    // No focus change or quit comes after the third event, so the destructor has to write it. The
    // engine is still alive at this point.
    services.reset();
    EXPECT_EQ(LogLines(), 4u);
}

TEST_F(SdkServicesTest, LosingFocusAndQuittingWaitForTheSavesAndErrorsAreLoggedOnTheMainThread) {
    files::PosixFileOps real;
    files::FaultyFileOps faulty(real);
    // The services keep using this pointer for their saves, so both file objects are declared
    // before them and outlive them.
    settings.fileOps = &faulty;
    SdkServices services(engine, settings);
    engine.Boot();
    std::string path = services.DataPath("game.save");

    std::vector<std::uint8_t> bytes{1, 2, 3};
    // The call takes the contents and leaves the caller's vector empty, so the vector is filled
    // again before each later save.
    services.SubmitSave(path, bytes);
    EXPECT_TRUE(bytes.empty());
    // Returns only when the save is on disk, which is why the file can be read at once with no
    // waiting.
    engine.SendFocusChanged(false);
    EXPECT_EQ(files::ReadWholeFile(path).bytes, (std::vector<std::uint8_t>{1, 2, 3}));

    // Makes writes fail as on a full disk.
    faulty.FailAll(files::FaultyFileOps::Op::Write, ENOSPC);
    bytes = {4, 5};
    // The loop below waits for the writer thread to count the failure. No frame runs meanwhile, so
    // the error has had no chance to be logged.
    services.SubmitSave(path, bytes);
    while (services.SaveStats().failed == 0) std::this_thread::yield();
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);  // not from the writer thread
    // The frame picks up the failure left by the writer thread and logs it here, once, with the
    // path.
    engine.Tick();
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, path));

    // Lifts the fault, so the last save can succeed and show that quitting waits for it as well.
    faulty.Reset();
    bytes = {6};
    services.SubmitSave(path, bytes);
    engine.SendQuit();
    EXPECT_EQ(files::ReadWholeFile(path).bytes, std::vector<std::uint8_t>{6});
}
