/*
 * Checks that a save replaces a file as a whole: after a failed operation or a killed process the
 * path holds either the old content or the new. Faults are injected through FileOps wrappers
 * around the POSIX operations, one that fails a chosen call and one that ends the process at it.
 * The tests then read the real folder, both for the content and for temporary files left in it.
 * Removal of stale temporary files and reading of whole files are covered too.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/files/atomic_file.hpp"
#include "platform/files/faulty_file_ops.hpp"

using namespace engine::files;
namespace fs = std::filesystem;

namespace {

using Op = FaultyFileOps::Op;

class AtomicFile : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together give each test its own folder, also when test
        // processes run in parallel.
        dir_ = fs::temp_directory_path() / ("arena-files-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "game.save").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    static std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }
    std::string Content() const {
        std::ifstream in(path_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Counts the folder's direct entries; 1 means that the save stands alone, with no temporary
    // file beside it.
    int FilesInFolder() const {
        return static_cast<int>(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
    }

    fs::path dir_;
    std::string path_;
    PosixFileOps posix_;
};

TEST_F(AtomicFile, ReplacesTheFileAndLeavesNothingElse) {
    FaultyFileOps ops(posix_);
    // With at most 3 bytes per write, the 10 bytes of "first save" take at least four writes.
    ops.LimitWrites(3);  // short writes are continued, not lost
    ASSERT_TRUE(WriteFileAtomically(ops, path_, Bytes("first save")).ok);
    ASSERT_TRUE(WriteFileAtomically(ops, path_, Bytes("second")).ok);
    EXPECT_EQ(Content(), "second");
    EXPECT_EQ(FilesInFolder(), 1);
    // The folder is synced once per save, so that the rename itself lasts, not only the file's
    // bytes.
    EXPECT_EQ(ops.Calls(Op::FsyncFolder), 2);
    EXPECT_GE(ops.Calls(Op::Fsync), 2);
}

TEST_F(AtomicFile, AFailureAtAnyStepKeepsThePreviousFile) {
    struct Case {
        const char* name;
        Op op;
        int nth;
        int err;
        const char* step;
    };
    // Each row names the operation to fail, which of its calls, the errno to give and the words
    // the error must contain.
    const Case cases[] = {
        {"read-only folder", Op::Create, 1, EROFS, "creating its temporary file"},
        {"no space at the first write", Op::Write, 1, ENOSPC, "writing"},
        {"no space at a later write", Op::Write, 3, ENOSPC, "writing"},
        {"fsync fails", Op::Fsync, 1, EIO, "syncing"},
        {"close reports no space", Op::Close, 1, ENOSPC, "closing"},
        {"rename refused", Op::Rename, 1, EACCES, "renaming into place"},
    };
    for (const Case& c : cases) {
        // The old save goes through the plain operations, so it uses up none of the counted calls.
        ASSERT_TRUE(WriteFileAtomically(posix_, path_, Bytes("the old save")).ok);
        FaultyFileOps ops(posix_);
        // Two bytes per write make sure that a third write exists; when it fails, 4 bytes are
        // already in the temporary file.
        ops.LimitWrites(2);
        // Only that one call fails, which is why the retry below succeeds through the same ops.
        ops.FailNth(c.op, c.nth, c.err);
        FileResult r = WriteFileAtomically(ops, path_, Bytes("a new save that fails"));
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_NE(r.error.find(c.step), std::string::npos) << c.name << ": " << r.error;
        EXPECT_NE(r.error.find(std::strerror(c.err)), std::string::npos) << r.error;
        EXPECT_EQ(Content(), "the old save") << c.name;
        EXPECT_EQ(FilesInFolder(), 1) << c.name << ": the temporary file was left behind";
        // The next save tries again and succeeds.
        ASSERT_TRUE(WriteFileAtomically(ops, path_, Bytes("retried")).ok) << c.name;
        EXPECT_EQ(Content(), "retried");
    }
}

TEST_F(AtomicFile, EveryFailingOperationLeavesOldOrNewWhole) {
    // Moves the failure one operation further each round, so the test needs no knowledge of how
    // many operations a save takes.
    for (int n = 1;; ++n) {
        ASSERT_TRUE(WriteFileAtomically(posix_, path_, Bytes("old")).ok);
        FaultyFileOps ops(posix_);
        ops.FailNth(Op::Any, n, EIO);
        FileResult r = WriteFileAtomically(ops, path_, Bytes("new content"));
        std::string content = Content();
        EXPECT_TRUE(content == "old" || content == "new content") << "failing operation " << n;
        // Success may be reported only if the new content is there and the nth operation was never
        // reached. New content with a failed folder sync counts as a failure.
        EXPECT_EQ(r.ok, content == "new content" && ops.Calls(Op::Any) < n)
            << "failing operation " << n << ": " << r.error;
        EXPECT_EQ(FilesInFolder(), 1) << "failing operation " << n;
        if (ops.Calls(Op::Any) < n) break;  // every operation has had its turn
    }
}

TEST_F(AtomicFile, AFailedFolderSyncIsReportedWithTheNewFileInPlace) {
    ASSERT_TRUE(WriteFileAtomically(posix_, path_, Bytes("old")).ok);
    FaultyFileOps ops(posix_);
    // The folder is synced after the rename, so the new file is already in place when this fails
    // and is not taken back.
    ops.FailNth(Op::FsyncFolder, 1, EIO);
    FileResult r = WriteFileAtomically(ops, path_, Bytes("new"));
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("syncing the folder"), std::string::npos) << r.error;
    EXPECT_EQ(Content(), "new");
}

// A FileOps that ends the process at its nth call, as a crash or a power cut would.
class DyingFileOps final : public FileOps {
public:
    // dieAt counts from 1 over calls of all kinds. The inner operations are held by reference and
    // must outlive this object.
    DyingFileOps(FileOps& inner, int dieAt) : inner_(inner), dieAt_(dieAt) {}
    int CreateExclusive(const std::string& p, int& fd) override {
        Tick();
        return inner_.CreateExclusive(p, fd);
    }
    long Write(int fd, const std::uint8_t* d, std::size_t n) override {
        Tick();
        return inner_.Write(fd, d, n);
    }
    int Fsync(int fd) override {
        Tick();
        return inner_.Fsync(fd);
    }
    int Close(int fd) override {
        Tick();
        return inner_.Close(fd);
    }
    int Rename(const std::string& a, const std::string& b) override {
        Tick();
        return inner_.Rename(a, b);
    }
    int Unlink(const std::string& p) override {
        Tick();
        return inner_.Unlink(p);
    }
    int FsyncFolder(const std::string& p) override {
        Tick();
        return inner_.FsyncFolder(p);
    }
    int ListFolder(const std::string& p, std::vector<std::string>& n) override {
        Tick();
        return inner_.ListFolder(p, n);
    }

private:
    // Runs before the call is passed on, so the nth operation itself never happens. _exit skips
    // destructors and exit handlers, which leaves no chance to tidy up.
    void Tick() {
        if (++calls_ == dieAt_) ::_exit(3);
    }
    FileOps& inner_;
    int dieAt_;
    int calls_ = 0;
};

TEST_F(AtomicFile, AProcessKilledAtAnyStepLeavesOldOrNewAndCleansUpNextStart) {
    for (int n = 1; n <= 12; ++n) {
        ASSERT_TRUE(WriteFileAtomically(posix_, path_, Bytes("old")).ok);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child must end with _exit and never return into the test runner, or it would go on
        // running tests as a second process. If the save needs fewer than n operations the child
        // completes it, and the new content is accepted as well.
        if (child == 0) {
            DyingFileOps ops(posix_, n);
            WriteFileAtomically(ops, path_, Bytes(std::string(10000, 'n')));
            ::_exit(0);
        }
        // The exit status is not compared, since being killed and finishing are both valid
        // outcomes here.
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        std::string content = Content();
        EXPECT_TRUE(content == "old" || content == std::string(10000, 'n')) << "killed at operation " << n;
        // Plays the part of the next start: a temporary file left by the dead child must go, while
        // the save itself stays.
        ASSERT_TRUE(RemoveStaleTempFiles(posix_, dir_.string()).ok);
        EXPECT_EQ(FilesInFolder(), 1) << "killed at operation " << n;
    }
}

TEST_F(AtomicFile, StaleTempFilesAreOursOnly) {
    // Two names end in .tmp- and 16 hex digits, for different saves, and both must go. The suffix
    // "short" does not fit that form, so that file stays like the unrelated ones.
    for (const char* name : {"game.save.tmp-0123456789abcdef", "analytics.save.tmp-fedcba9876543210",
                             "notes.txt", "game.save.tmp-short", "game.save"})
        std::ofstream(dir_ / name) << "x";
    ASSERT_TRUE(RemoveStaleTempFiles(posix_, dir_.string()).ok);
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir_)) left.push_back(e.path().filename().string());
    // Directory iteration has no defined order.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"game.save", "game.save.tmp-short", "notes.txt"}));
    // A folder that does not exist yet has nothing to clean and is no error.
    EXPECT_TRUE(RemoveStaleTempFiles(posix_, (dir_ / "missing").string()).ok);
}

TEST_F(AtomicFile, ReadingWholeFiles) {
    ASSERT_TRUE(WriteFileAtomically(posix_, path_, Bytes("abc")).ok);
    ReadFileResult ok = ReadWholeFile(path_);
    EXPECT_EQ(ok.status, ReadFileResult::Status::Ok);
    EXPECT_EQ(ok.bytes, Bytes("abc"));
    // A file that is not there has its own status, so a caller can tell a first start from a read
    // that failed.
    ReadFileResult missing = ReadWholeFile((dir_ / "none.save").string());
    EXPECT_EQ(missing.status, ReadFileResult::Status::Missing);
    EXPECT_NE(missing.error.find("none.save"), std::string::npos);
    ReadFileResult folder = ReadWholeFile(dir_.string());
    EXPECT_EQ(folder.status, ReadFileResult::Status::Error);
    EXPECT_NE(folder.error.find("not a regular file"), std::string::npos) << folder.error;
    // The limit is 2 bytes and the file has 3; the read is refused, not cut short.
    ReadFileResult big = ReadWholeFile(path_, 2);
    EXPECT_EQ(big.status, ReadFileResult::Status::Error);
    EXPECT_NE(big.error.find("larger than 2"), std::string::npos) << big.error;
}

}  // namespace
