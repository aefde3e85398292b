/*
 * Each operation first asks Fault whether to fail and reaches the wrapped FileOps when the answer
 * is 0; Close alone forwards in both cases. Fault counts the call and checks it against the plan
 * that FailNth or FailAll left. There is one plan at a time, so arming a new one replaces the
 * last. The mutex guards the plan and the counters, not the wrapped call.
 */
#include "platform/files/faulty_file_ops.hpp"

namespace engine::files {

void FaultyFileOps::FailNth(Op op, int nth, int err) {
    std::lock_guard lock(mutex_);
    failOp_ = op;
    // Stored as an absolute call number: after 4 counted writes, nth = 1 gives 5, so the very next
    // write fails.
    failAt_ = calls_[static_cast<int>(op)] + nth;
    failErr_ = err;
    failAll_ = false;
}

void FaultyFileOps::FailAll(Op op, int err) {
    std::lock_guard lock(mutex_);
    failOp_ = op;
    failErr_ = err;
    failAll_ = true;
}

void FaultyFileOps::LimitWrites(std::size_t maxBytes) {
    std::lock_guard lock(mutex_);
    writeLimit_ = maxBytes;
}

void FaultyFileOps::Reset() {
    std::lock_guard lock(mutex_);
    // The counters are kept, so Calls still reports the full history, and a later FailNth counts
    // on from there.
    failAt_ = 0;
    failAll_ = false;
    writeLimit_ = 0;
}

int FaultyFileOps::Calls(Op op) const {
    std::lock_guard lock(mutex_);
    return calls_[static_cast<int>(op)];
}

int FaultyFileOps::Fault(Op op) {
    std::lock_guard lock(mutex_);
    int n = ++calls_[static_cast<int>(op)];
    // Each call counts under its own kind and under Any, so a plan for Any spans kinds: in create,
    // write, write, fsync, the fsync is Any call 4.
    int any = ++calls_[static_cast<int>(Op::Any)];
    if (failAll_ && (failOp_ == op || failOp_ == Op::Any)) return failErr_;
    // Equality rather than "at least" makes the failure happen once; the next call has a higher
    // number and passes.
    if (failAt_ != 0 && ((failOp_ == op && n == failAt_) || (failOp_ == Op::Any && any == failAt_)))
        return failErr_;
    return 0;
}

int FaultyFileOps::CreateExclusive(const std::string& path, int& fd) {
    if (int e = Fault(Op::Create)) return e;
    return inner_.CreateExclusive(path, fd);
}

long FaultyFileOps::Write(int fd, const std::uint8_t* data, std::size_t n) {
    // Negated because Write's positive results are byte counts.
    if (int e = Fault(Op::Write)) return -e;
    std::size_t limit;
    {
        // Fault has already released the mutex, which is not recursive. Copying the limit keeps
        // the lock from being held during the write itself.
        std::lock_guard lock(mutex_);
        limit = writeLimit_;
    }
    // With a limit of 4 and n = 10, only 4 bytes go through, and the caller has to write the other
    // 6.
    return inner_.Write(fd, data, limit && n > limit ? limit : n);
}

int FaultyFileOps::Fsync(int fd) {
    if (int e = Fault(Op::Fsync)) return e;
    return inner_.Fsync(fd);
}

int FaultyFileOps::Close(int fd) {
    if (int e = Fault(Op::Close)) {
        inner_.Close(fd);  // a failed close still releases the descriptor
        return e;
    }
    return inner_.Close(fd);
}

int FaultyFileOps::Rename(const std::string& from, const std::string& to) {
    if (int e = Fault(Op::Rename)) return e;
    return inner_.Rename(from, to);
}

int FaultyFileOps::Unlink(const std::string& path) {
    if (int e = Fault(Op::Unlink)) return e;
    return inner_.Unlink(path);
}

int FaultyFileOps::FsyncFolder(const std::string& path) {
    if (int e = Fault(Op::FsyncFolder)) return e;
    return inner_.FsyncFolder(path);
}

int FaultyFileOps::ListFolder(const std::string& path, std::vector<std::string>& names) {
    if (int e = Fault(Op::List)) return e;
    return inner_.ListFolder(path, names);
}

}  // namespace engine::files
