#pragma once
// A FileOps that passes calls through to another one, except the ones a test tells it to fail. Used
// to show that a save survives a full disk or a read-only folder at every step.
#include <cstddef>
#include <mutex>

#include "platform/files/file_ops.hpp"

namespace engine::files {

class FaultyFileOps final : public FileOps {
public:
    enum class Op { Create, Write, Fsync, Close, Rename, Unlink, FsyncFolder, List, Any };

    explicit FaultyFileOps(FileOps& inner) : inner_(inner) {}

    // The nth call (1-based) of `op` from now on fails with `err`; later calls pass again.
    void FailNth(Op op, int nth, int err);
    // Every call of `op` fails with `err` until Reset.
    void FailAll(Op op, int err);
    // Writes accept at most this many bytes per call (0 = no limit), to exercise short writes.
    void LimitWrites(std::size_t maxBytes);
    void Reset();
    // How many calls were made (including failed ones), of one kind or of all.
    int Calls(Op op) const;

    int CreateExclusive(const std::string& path, int& fd) override;
    long Write(int fd, const std::uint8_t* data, std::size_t n) override;
    int Fsync(int fd) override;
    int Close(int fd) override;
    int Rename(const std::string& from, const std::string& to) override;
    int Unlink(const std::string& path) override;
    int FsyncFolder(const std::string& path) override;
    int ListFolder(const std::string& path, std::vector<std::string>& names) override;

private:
    // The error to fail this call with, or 0 to pass it through; counts the call.
    int Fault(Op op);

    FileOps& inner_;
    mutable std::mutex mutex_;  // the writer thread and the test both call in
    Op failOp_ = Op::Any;
    int failAt_ = 0;  // call number of failOp_ that fails; 0 = none
    int failErr_ = 0;
    bool failAll_ = false;
    std::size_t writeLimit_ = 0;
    int calls_[9] = {};
};

}  // namespace engine::files
