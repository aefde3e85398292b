/*
 * Checks a writer that takes saves at once and puts them on disk from its own thread. Saves to a
 * path that is still waiting replace each other, and each path has its own numbering of submitted
 * and durable saves. One FileOps wrapper blocks the first write, so tests decide when the disk is
 * busy; another injects a write error. A last group kills a saving process and destroys a writer
 * with saves still queued.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "platform/files/durable_writer.hpp"
#include "platform/files/faulty_file_ops.hpp"

using namespace engine::files;
namespace fs = std::filesystem;

namespace {

// Holds the writer thread inside its first write until released, so saves pile up behind it.
class GateFileOps final : public FileOps {
public:
    explicit GateFileOps(FileOps& inner) : inner_(inner) {}
    // The gate stays open from here on, so later writes pass without waiting.
    void Release() {
        std::lock_guard lock(m_);
        open_ = true;
        cv_.notify_all();
    }
    // Returns once the writer thread is inside a write. held_ is never reset, so this tells only
    // of the first one.
    void WaitUntilHeld() {
        std::unique_lock lock(m_);
        cv_.wait(lock, [&] { return held_; });
    }
    int CreateExclusive(const std::string& p, int& fd) override { return inner_.CreateExclusive(p, fd); }
    // Waiting gives up the mutex, so Release can get in from the test's thread. Both conditions
    // share one condition variable, hence notify_all and a predicate in each wait.
    long Write(int fd, const std::uint8_t* d, std::size_t n) override {
        std::unique_lock lock(m_);
        held_ = true;
        cv_.notify_all();
        cv_.wait(lock, [&] { return open_; });
        return inner_.Write(fd, d, n);
    }
    int Fsync(int fd) override { return inner_.Fsync(fd); }
    int Close(int fd) override { return inner_.Close(fd); }
    int Rename(const std::string& a, const std::string& b) override { return inner_.Rename(a, b); }
    int Unlink(const std::string& p) override { return inner_.Unlink(p); }
    int FsyncFolder(const std::string& p) override { return inner_.FsyncFolder(p); }
    int ListFolder(const std::string& p, std::vector<std::string>& n) override {
        return inner_.ListFolder(p, n);
    }

private:
    FileOps& inner_;
    std::mutex m_;
    std::condition_variable cv_;
    // Both flags are read and written only under m_.
    bool held_ = false, open_ = false;
};

class DurableWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("arena-writer-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const char* name) const { return (dir_ / name).string(); }
    static std::string Content(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The writer takes the bytes out of the vector, so the caller's buffer is empty afterwards and
    // must be filled anew for the next save.
    static void Submit(DurableWriter& w, const std::string& path, const std::string& text) {
        std::vector<std::uint8_t> bytes(text.begin(), text.end());
        w.Submit(path, bytes);
        EXPECT_TRUE(bytes.empty());
    }

    fs::path dir_;
    PosixFileOps posix_;
};

TEST_F(DurableWriterTest, SavesFasterThanTheDiskCoalesceAndTheNewestWins) {
    GateFileOps gate(posix_);
    DurableWriter writer(gate, nullptr);
    Submit(writer, Path("game.save"), "money 1");
    // Without this wait the first save might still be queued and be replaced by the second, and
    // the counts below would vary.
    gate.WaitUntilHeld();  // the first save is on its way to the disk
    for (int money = 2; money <= 50; ++money)
        Submit(writer, Path("game.save"), "money " + std::to_string(money));
    Submit(writer, Path("analytics.save"), "sessions 3");
    gate.Release();
    writer.Flush();
    EXPECT_EQ(Content(Path("game.save")), "money 50");
    EXPECT_EQ(Content(Path("analytics.save")), "sessions 3");
    DurableWriter::Stats s = writer.GetStats();
    EXPECT_EQ(s.written, 3);  // the one in flight, the newest game save, the analytics save
    // 49 saves were queued behind the first and only the newest was written, so 48 were replaced.
    EXPECT_EQ(s.coalesced, 48);
    EXPECT_EQ(s.failed, 0);
    // Numbered per path; the coalesced ones are covered by the newest, which is on disk.
    DurableWriter::PathState game = writer.StateOf(Path("game.save"));
    EXPECT_EQ(game.submitted, 50u);
    EXPECT_EQ(game.durable, 50u);
    EXPECT_FALSE(game.lastFailed);
    EXPECT_EQ(writer.StateOf(Path("analytics.save")).durable, 1u);
}

TEST_F(DurableWriterTest, AFailedWriteIsReportedAndTheNextSaveTriesAgain) {
    FaultyFileOps ops(posix_);
    std::mutex m;
    std::vector<std::string> errors;
    // The mutex guards the list against a callback from the writer's thread; the test reads it
    // only after Flush, when no save is pending.
    DurableWriter writer(ops, [&](const std::string& e) {
        std::lock_guard lock(m);
        errors.push_back(e);
    });
    Submit(writer, Path("game.save"), "kept");
    writer.Flush();
    // Set after the first save has been written, so it hits the first write of the second save.
    ops.FailNth(FaultyFileOps::Op::Write, 1, ENOSPC);
    Submit(writer, Path("game.save"), "lost to a full disk");
    writer.Flush();
    EXPECT_EQ(Content(Path("game.save")), "kept");
    EXPECT_EQ(writer.StateOf(Path("game.save")).durable, 1u);  // save 2 never reached the disk
    EXPECT_TRUE(writer.StateOf(Path("game.save")).lastFailed);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("game.save"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(std::strerror(ENOSPC)), std::string::npos) << errors[0];
    Submit(writer, Path("game.save"), "after the disk was cleared");
    writer.Flush();
    EXPECT_EQ(Content(Path("game.save")), "after the disk was cleared");
    EXPECT_EQ(writer.GetStats().failed, 1);
    // Jumps from 1 to 3: save 2 never became durable itself, but the newer save stands for it.
    EXPECT_EQ(writer.StateOf(Path("game.save")).durable, 3u);
    EXPECT_FALSE(writer.StateOf(Path("game.save")).lastFailed);
}

TEST_F(DurableWriterTest, AFlushWithALimitGivesUpOnAHeldDisk) {
    GateFileOps gate(posix_);
    DurableWriter writer(gate, nullptr);
    Submit(writer, Path("game.save"), "held");
    gate.WaitUntilHeld();
    EXPECT_FALSE(writer.FlushFor(std::chrono::milliseconds(20)));
    // Must come before the writer is destroyed, because its destructor writes out what is queued
    // and would wait at the closed gate for good.
    gate.Release();
    // The 30 seconds are only an upper bound; the call returns as soon as the queue is empty.
    EXPECT_TRUE(writer.FlushFor(std::chrono::seconds(30)));
}

// A process killed at any moment leaves a whole file holding the last save it reported durable, or a
// later one. The child saves numbered records as fast as it can and reports each durable number down a
// pipe; the parent kills it after a varying delay and compares.
TEST_F(DurableWriterTest, AKillAtAnyMomentLeavesTheLastDurableSaveOrALaterOne) {
    const std::string path = Path("game.save");
    // The number at the front tells which save a file holds and the end mark shows that it is
    // complete: 8192 bytes with padding plus 4 make 8196.
    auto record = [](std::uint64_t n) {
        std::string text = "save " + std::to_string(n) + "\n";
        text.resize(8192, '.');  // several pages: a torn write would show
        return text + "end\n";
    };
    // The delay before the kill grows by 7919 µs per round, wrapped at 40000, so it lies between 2
    // and 42 ms and hits different moments of a save.
    for (int round = 0; round < 12; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            PosixFileOps ops;
            // Built after the fork, because a forked child keeps only the calling thread and a
            // writer thread of the parent would be missing.
            DurableWriter writer(ops, nullptr);
            for (std::uint64_t n = 1;; ++n) {
                std::string text = record(n);
                std::vector<std::uint8_t> bytes(text.begin(), text.end());
                writer.Submit(path, bytes);
                // Flushing at every third save mixes saves that are waited for with saves that may
                // be replaced in the queue.
                if (n % 3 == 0) writer.Flush();
                std::uint64_t durable = writer.StateOf(path).durable;
                if (::write(fds[1], &durable, sizeof durable) != sizeof durable) ::_exit(1);
            }
        }
        ::close(fds[1]);
        ::usleep(static_cast<useconds_t>(2000 + round * 7919 % 40000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Reads what is left in the pipe after the child is gone and keeps the last number. The
        // loop ends only because the parent has closed its own write end too.
        std::uint64_t reported = 0, value = 0;
        while (::read(fds[0], &value, sizeof value) == sizeof value) reported = value;
        ::close(fds[0]);
        if (reported == 0) continue;  // killed before its first save was on disk
        std::string on = Content(path);
        ASSERT_TRUE(on.starts_with("save ") && on.ends_with("end\n")) << "round " << round << ": torn file";
        // For "save 12\n" the newline is at 7, so two characters from position 5 give 12.
        std::uint64_t held = std::stoull(on.substr(5, on.find('\n') - 5));
        // The file may be ahead of the report, as the kill can fall between a finished save and
        // the write to the pipe.
        EXPECT_GE(held, reported) << "round " << round;
        EXPECT_EQ(on, record(held));
    }
}

TEST_F(DurableWriterTest, StoppingWritesWhatIsQueued) {
    GateFileOps gate(posix_);
    {
        // The inner block destroys the writer before the files are read, and the gate outside it
        // outlives the writer that uses it.
        DurableWriter writer(gate, nullptr);
        Submit(writer, Path("a.save"), "first");
        gate.WaitUntilHeld();
        Submit(writer, Path("b.save"), "queued behind it");
        gate.Release();
    }
    EXPECT_EQ(Content(Path("a.save")), "first");
    EXPECT_EQ(Content(Path("b.save")), "queued behind it");
}

}  // namespace
