// The progress file through SaveManager and a record file through GameSave: what loading logs and
// yields, round trips across restarts, clearing, and saves that survive a failing disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <thread>

#include "game/services/sdk_fixture.hpp"
#include "platform/files/faulty_file_ops.hpp"
#include "progress/save/game_save.hpp"
#include "progress/save/save_codec.hpp"
#include "progress/save/save_manager.hpp"

using engine::files::FaultyFileOps;
using Lines = std::vector<std::string>;

namespace {

// Starts the services for each test and then empties the log, so that the lines a test compares
// come from its own calls and not from start-up.
class SaveManagerTest : public test::SdkFixture {
protected:
    SaveManagerTest() {
        Start();
        log.Clear();
    }

    // Reads the file itself instead of asking the manager, whose record in memory may be newer
    // than the disk. If decoding fails the test is marked failed and goes on with a default
    // record.
    SaveData OnDisk() {
        auto decoded = DecodeSaveData(ReadBytes("game.save"));
        EXPECT_TRUE(decoded.record) << decoded.error;
        return decoded.record.value_or(SaveData{});
    }

    static SaveData Sample() {
        SaveData d;
        d.Level = 4;
        d.Money = 250;
        d.EquippedGunID = "rifle";
        d.EquippedSkinID = "ninja";
        d.UnlockedGunsID = {"pistol", "rifle", "shotgun"};
        d.UnlockedSkinsID = {"ninja"};
        d.startDate = "-8584866275964775808";
        return d;
    }
};

}  // namespace

// "return existing save" is logged even though nothing has been loaded yet; the load lines follow
// it. Both dates carry the same stamp on a first start, and since loading queues no save, Flush
// has nothing to write.
TEST_F(SaveManagerTest, FirstStartYieldsAFreshStampedRecordAndWritesNothing) {
    SaveData* d = SaveManager::Instance().Get<SaveData>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(DebugLines(), (Lines{"return existing save", "load game", "game NOT save exist"}));
    EXPECT_EQ(d->Level, 0);
    EXPECT_EQ(d->Money, 0);
    EXPECT_TRUE(d->EquippedGunID.empty() && d->UnlockedGunsID.empty() && d->UnlockedSkinsID.empty());
    EXPECT_EQ(d->startDate.substr(0, 1), "-");  // a kind-tagged local date reads negative
    EXPECT_EQ(d->lastLaunchDate, d->startDate);

    log.Clear();
    EXPECT_EQ(SaveManager::Instance().Get<SaveData>(), d);  // the same record, not read again
    EXPECT_TRUE(DebugLines().empty());
    SaveManager::Instance().Flush();
    EXPECT_FALSE(std::filesystem::exists(PathOf("game.save")));
    EXPECT_EQ(SaveManager::Instance().Obj().Name(), "SaveManager (Singleton)");
    EXPECT_EQ(SaveManager::Instance().Obj().GetScene(), &engine->Scenes().Persistent());
}

TEST_F(SaveManagerTest, ASavedRecordComesBackAfterARestartWithANewLaunchDate) {
    SaveData* d = SaveManager::Instance().Get<SaveData>();
    // Both dates are copied as strings because d belongs to the manager that the restart replaces.
    // Afterwards startDate must come back from the file unchanged while the launch date is stamped
    // anew.
    std::string firstLaunch = d->lastLaunchDate;
    std::string started = d->startDate;
    d->Level = 4;
    d->Money = 250;
    d->EquippedGunID = "rifle";
    d->AddUnlockedGun("pistol");
    d->AddUnlockedGun("rifle");
    d->AddUnlockedGun("pistol");
    d->AddUnlockedSkin("ninja");
    EXPECT_TRUE(SaveManager::Instance().SaveGame(*d));
    SaveData saved = *d;

    Restart(3600);
    log.Clear();
    SaveData* back = SaveManager::Instance().Get<SaveData>();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(DebugLines(), (Lines{"return existing save", "load game", "game save exist"}));
    EXPECT_EQ(back->Level, 4);
    EXPECT_EQ(back->Money, 250);
    EXPECT_EQ(back->EquippedGunID, "rifle");
    EXPECT_EQ(back->UnlockedGunsID, (Lines{"pistol", "rifle"}));
    EXPECT_EQ(back->UnlockedSkinsID, (Lines{"ninja"}));
    EXPECT_EQ(back->startDate, started);
    EXPECT_NE(back->lastLaunchDate, firstLaunch);
}

// A damaged file may still hold the player's progress: it is moved aside under a dated name, never saved
// over, and only the newest three such copies are kept.
TEST_F(SaveManagerTest, AnUnreadableFileIsKeptAsideAndAFreshGameStarts) {
    std::vector<std::uint8_t> valid = EncodeSaveData(Sample());
    // XOR with 0xff inverts all eight bits, so the middle byte is certain to change while the
    // length stays the same. otherClass is well formed and fails by its class alone; the last
    // entry is an empty file.
    std::vector<std::uint8_t> flipped = valid;
    flipped[flipped.size() / 2] ^= 0xff;
    std::vector<std::uint8_t> otherClass = EncodeAnalyticsSave(AnalyticsSave{});
    const std::vector<std::vector<std::uint8_t>> bad = {
        std::vector<std::uint8_t>(valid.begin(), valid.begin() + 40), flipped, otherClass,
        std::vector<std::uint8_t>{}};
    for (const auto& bytes : bad) {
        // Get returns the record it already holds, so without this the second round would not read
        // the new bytes at all.
        SaveManager::Instance().ClearSaves();
        WriteBytes("game.save", bytes);
        log.Clear();
        SaveData* d = SaveManager::Instance().Get<SaveData>();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(DebugLines(),
                  (Lines{"return existing save", "load game", "game save exist", "game save exception"}));
        EXPECT_EQ(d->Level, 0);
        EXPECT_FALSE(d->startDate.empty());
        // The damaged file has left its name by the time Get returns, before a save could reach
        // it.
        EXPECT_FALSE(std::filesystem::exists(PathOf("game.save")));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, PathOf("game.save.unreadable-")));
    }
    std::vector<std::vector<std::uint8_t>> kept;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().filename().string().starts_with("game.save.unreadable-"))
            kept.push_back(ReadBytes(e.path().filename().string()));
    // The newest three: the oldest (the truncated file) went.
    ASSERT_EQ(kept.size(), 3u);
    // Four files were moved aside and three are kept. The loop starts at 1 because bad[0], the
    // truncated file, was the first to be moved and so the one dropped.
    for (std::size_t i = 1; i < bad.size(); ++i)
        EXPECT_NE(std::find(kept.begin(), kept.end(), bad[i]), kept.end()) << "copy " << i << " lost";

    // This is still the fresh record from the last round. With the damaged file out of the way,
    // saving under the usual name works again.
    SaveData* d = SaveManager::Instance().Get<SaveData>();
    d->Money = 7;
    SaveManager::Instance().SaveGame(*d);
    SaveManager::Instance().Flush();
    EXPECT_EQ(OnDisk().Money, 7);
}

// When the damaged file cannot even be moved (a read-only folder), it is not saved over either.
TEST_F(SaveManagerTest, AnUnreadableFileThatCannotBeMovedIsNotSavedOver) {
    // The services have to be restarted to pick up other file operations. settings.fileOps points
    // at a local object here, which is why the test calls Stop itself before that object goes out
    // of scope.
    Stop();
    engine::files::PosixFileOps real;
    FaultyFileOps faulty(real);
    settings.fileOps = &faulty;
    Start();
    // Loading waits for the first Get, so bytes written after Start are still the ones it reads.
    // The rename fault is set after Start too and leaves start-up alone.
    WriteBytes("game.save", {1, 2, 3});
    faulty.FailAll(FaultyFileOps::Op::Rename, EROFS);
    log.Clear();
    SaveData* d = SaveManager::Instance().Get<SaveData>();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "will not be saved over"));
    d->Money = 5;
    SaveManager::Instance().SaveGame(*d);
    SaveManager::Instance().Flush();
    EXPECT_EQ(ReadBytes("game.save"), (std::vector<std::uint8_t>{1, 2, 3}));
    faulty.Reset();
    Stop();
}

// Values a well-formed file may hold but the game cannot play are clamped, each with a warning naming the
// field; the Part's own load lines stay as they are.
TEST_F(SaveManagerTest, UnusableValuesAreClampedWithAWarningEach) {
    struct Case {
        std::int32_t level, money;
        std::int32_t wantLevel, wantMoney;
        std::vector<std::string> fields;
    };
    // kMaxLevel itself is accepted without a warning and INT32_MAX is cut down to it. Money has a
    // lower bound of 0 but keeps INT32_MAX. When both fields are bad there are two warnings, one
    // for each.
    const Case cases[] = {
        {-5, 10, 0, 10, {"Level -5"}},
        {INT32_MAX, 10, SaveData::kMaxLevel, 10, {"Level 2147483647"}},
        {SaveData::kMaxLevel, 10, SaveData::kMaxLevel, 10, {}},
        {3, -1, 3, 0, {"Money -1"}},
        {INT32_MIN, INT32_MIN, 0, 0, {"Level -2147483648", "Money -2147483648"}},
        {3, INT32_MAX, 3, INT32_MAX, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + std::to_string(c.money));
        SaveManager::Instance().ClearSaves();
        SaveData on = Sample();
        on.Level = c.level;
        on.Money = c.money;
        WriteBytes("game.save", EncodeSaveData(on));
        log.Clear();
        SaveData* d = SaveManager::Instance().Get<SaveData>();
        // The log lines are those of a good load: a value out of range does not make the file
        // unreadable, so the other fields survive.
        EXPECT_EQ(DebugLines(), (Lines{"return existing save", "load game", "game save exist"}));
        EXPECT_EQ(d->Level, c.wantLevel);
        EXPECT_EQ(d->Money, c.wantMoney);
        // The count is compared as well as the text, so a warning about a field that was in range
        // would fail the test.
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.fields.size());
        for (const std::string& f : c.fields) EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, f)) << f;
    }
}

TEST_F(SaveManagerTest, ClearSavesForgetsTheRecordAndDeletesTheFileEvenWithASaveQueued) {
    SaveData* d = SaveManager::Instance().Get<SaveData>();
    d->Money = 90;
    // No Flush follows, so the write may be waiting, running or done when ClearSaves is called. In
    // each case the file must be gone afterwards; a late write would bring the deleted progress
    // back.
    SaveManager::Instance().SaveGame(*d);  // still on its way to the disk
    log.Clear();
    SaveManager::Instance().ClearSaves();
    EXPECT_EQ(DebugLines(), (Lines{"clear saves"}));
    EXPECT_FALSE(std::filesystem::exists(PathOf("game.save")));

    log.Clear();
    // The record is fetched again because ClearSaves makes the manager forget the one d points to.
    SaveData* fresh = SaveManager::Instance().Get<SaveData>();
    EXPECT_EQ(DebugLines(), (Lines{"return existing save", "load game", "game NOT save exist"}));
    EXPECT_EQ(fresh->Money, 0);
    SaveManager::Instance().ClearSaves();  // no file: nothing to report
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

// The manager holds a SaveData, so asking for its base class succeeds. OtherRecord shares that
// base but is not what is held, and the answer is null instead of a wrongly typed pointer.
TEST_F(SaveManagerTest, GetOfAnotherRecordClassYieldsNothing) {
    struct OtherRecord : SaveDataBase {};
    EXPECT_EQ(SaveManager::Instance().Get<OtherRecord>(), nullptr);
    EXPECT_NE(SaveManager::Instance().Get<SaveDataBase>(), nullptr);
}

TEST_F(SaveManagerTest, TheLatestContentWinsWhenSavesComeFasterThanTheDisk) {
    SaveData* d = SaveManager::Instance().Get<SaveData>();
    // The counters run on from start-up, so the queue is emptied first and the snapshot in before
    // is subtracted later.
    services->FlushSaves();
    auto before = services->SaveStats();
    for (int money = 1; money <= 200; ++money) {
        d->Money = money;
        // The writer may skip a content that a newer one has replaced. How many are skipped
        // depends on timing, so the test checks the sum: written plus coalesced must grow by 200,
        // one for each call.
        SaveManager::Instance().SaveGame(*d);
    }
    d->Money = -1;                    // changed after the last save: not in the file
    engine->SendFocusChanged(false);  // losing focus waits for the disk
    EXPECT_EQ(OnDisk().Money, 200);
    auto stats = services->SaveStats();
    EXPECT_EQ(stats.written + stats.coalesced - before.written - before.coalesced, 200);
    EXPECT_EQ(stats.failed, 0);
}

// Each step of the atomic write failing in turn: the error is logged on the main thread, the previous file
// stays whole, and the next save writes.
TEST_F(SaveManagerTest, AFailedWriteKeepsThePreviousFileAndTheNextSaveTriesAgain) {
    struct Case {
        FaultyFileOps::Op op;
        int err;
    };
    const Case cases[] = {{FaultyFileOps::Op::Create, EACCES},
                          {FaultyFileOps::Op::Write, ENOSPC},
                          {FaultyFileOps::Op::Fsync, EIO},
                          {FaultyFileOps::Op::Close, ENOSPC},
                          {FaultyFileOps::Op::Rename, EROFS}};
    engine::files::PosixFileOps real;
    FaultyFileOps faulty(real);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.op));
        // Stop comes before the folder is wiped, so no write is under way in it. Faults left from
        // the previous case are reset before Start uses the file operations again.
        Stop();
        std::filesystem::remove_all(folder);
        faulty.Reset();
        settings.fileOps = &faulty;
        Start();

        SaveManager& manager = SaveManager::Instance();
        SaveData* d = manager.Get<SaveData>();
        // Puts a complete file with Money 10 on disk before the fault is set, so there is a
        // previous content that the failing save could damage.
        d->Money = 10;
        manager.SaveGame(*d);
        manager.Flush();

        faulty.FailNth(c.op, 1, c.err);
        d->Money = 20;
        manager.SaveGame(*d);
        // Clearing between SaveGame and Flush loses nothing: a write that has already failed on
        // the writer thread is not logged until the main thread collects it, here in Flush. The
        // count of exactly one relies on this.
        log.Clear();
        manager.Flush();
        ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, PathOf("game.save")));
        // The new content goes to a temporary file that replaces game.save by a rename at the end,
        // so a failure at one of the five steps leaves Money at 10.
        EXPECT_EQ(OnDisk().Money, 10);

        d->Money = 30;
        manager.SaveGame(*d);
        manager.Flush();
        EXPECT_EQ(OnDisk().Money, 30);
        // Neither the failed attempt nor the two good ones may leave a temporary file behind.
        for (const auto& e : std::filesystem::directory_iterator(folder))
            EXPECT_FALSE(engine::files::IsTempFileName(e.path().filename())) << e.path();
    }
    Stop();  // before the file operations go
}

TEST_F(SaveManagerTest, AWriteErrorIsLoggedWhenTheNextFrameStarts) {
    Stop();
    engine::files::PosixFileOps real;
    FaultyFileOps faulty(real);
    settings.fileOps = &faulty;
    Start();
    faulty.FailAll(FaultyFileOps::Op::Create, EACCES);
    SaveData* d = SaveManager::Instance().Get<SaveData>();
    // Flush would log the error itself, so the test watches the failure counter instead. That
    // shows the write has failed while the main thread has not yet collected the result; Tick then
    // does so and the count goes from 0 to 1.
    SaveManager::Instance().SaveGame(*d);
    while (services->SaveStats().failed == 0) std::this_thread::yield();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);  // reported on the writer thread, not logged there
    engine->Tick();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    faulty.Reset();
    Stop();
}

TEST_F(SaveManagerTest, StaleTemporaryFilesAreRemovedAtStart) {
    // The leftovers have to be in the folder before Start, since that is when they are swept.
    Stop();
    WriteBytes("game.save", EncodeSaveData(Sample()));
    // What a save interrupted before its rename leaves behind.
    WriteBytes("game.save.tmp-0123456789abcdef", {1, 2});
    // Confirms that the name has the form the sweep looks for; otherwise the loop below could pass
    // with the file still there.
    ASSERT_TRUE(engine::files::IsTempFileName("game.save.tmp-0123456789abcdef", "game.save"));
    Start();
    for (const auto& e : std::filesystem::directory_iterator(folder))
        EXPECT_FALSE(engine::files::IsTempFileName(e.path().filename())) << e.path();
    // The real save has a similar name and must outlive the sweep.
    EXPECT_EQ(SaveManager::Instance().Get<SaveData>()->Money, 250);
}

TEST_F(SaveManagerTest, GameSaveLoadsOnceStampsItsTimesAndClears) {
    GameSave<AnalyticsSave> save("bookkeeping");
    EXPECT_EQ(save.SaveName(), "bookkeeping");
    // Nothing is read when the object is made: Data stays null until Load, and a second Load
    // returns the same object without replacing it.
    EXPECT_EQ(save.Data(), nullptr);
    log.Clear();
    AnalyticsSave& a = save.Load();
    EXPECT_NE(a.LastLoadTime, 0);
    EXPECT_EQ(&save.Load(), &a);
    a.NumSessions = 3;
    save.Save();
    services->FlushSaves();
    auto first = DecodeAnalyticsSave(ReadBytes("bookkeeping.save")).record;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->NumSessions, 3);
    // Save stamps the record in memory as well as the file, so both hold the same time.
    EXPECT_EQ(first->LastSaveTime, a.LastSaveTime);

    // Moves the clock on, since the next comparison asks for a strictly later stamp.
    Advance(2);
    save.Save();
    services->FlushSaves();
    auto second = DecodeAnalyticsSave(ReadBytes("bookkeeping.save")).record;
    EXPECT_GT(second->LastSaveTime, first->LastSaveTime);

    // Clear also drops the record in memory, which makes the next Load read the three bad bytes
    // written below.
    save.Clear();
    EXPECT_EQ(save.Data(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(PathOf("bookkeeping.save")));
    WriteBytes("bookkeeping.save", {1, 2, 3});
    EXPECT_EQ(save.Load().NumSessions, 0);  // unreadable: a fresh record
    // ... and the damaged file kept aside, with a word in the log.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, PathOf("bookkeeping.save.unreadable-")));
    EXPECT_FALSE(std::filesystem::exists(PathOf("bookkeeping.save")));
}
