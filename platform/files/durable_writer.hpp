#pragma once
// A background thread that makes saves durable, so the frame that saves never waits for the disk.
//
// The caller serialises the record at once (its content is fixed at that moment) and hands the bytes
// over; the thread writes them with WriteFileAtomically. A save of a path that has not started yet is
// replaced by a newer one for the same path, so saves that come faster than the disk coalesce and the
// newest content always wins. Flush blocks until everything handed over is on disk, for focus loss and
// quit. A failed write is reported through the callback (on the writer thread) and the next save of
// that path tries again; the previous file stays whole. Saves are numbered per path, so a caller can
// say which one is on disk.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/files/file_ops.hpp"

namespace engine::files {

class DurableWriter {
public:
    using ErrorCallback = std::function<void(const std::string& error)>;

    // `ops` must outlive the writer.
    DurableWriter(FileOps& ops, ErrorCallback onError);
    // Writes what is still queued, then stops the thread.
    ~DurableWriter();
    DurableWriter(const DurableWriter&) = delete;
    DurableWriter& operator=(const DurableWriter&) = delete;

    // Queues `bytes` for `path`, taking them by swapping buffers: `bytes` comes back holding an older
    // buffer (cleared) to serialise into next time, so steady saving allocates nothing. Returns the
    // save's number for that path (1, 2, ...), in the order of the calls.
    std::uint64_t Submit(const std::string& path, std::vector<std::uint8_t>& bytes);
    // Blocks until every save submitted before the call has been written or has failed.
    void Flush();
    // Flush, but gives up after `limit`; false when saves were still pending then.
    bool FlushFor(std::chrono::milliseconds limit);

    // Where one path's saves stand. A save replaced before it started counts as covered by the newer
    // one: the file holds that content or later.
    struct PathState {
        std::uint64_t submitted = 0;  // number of the newest save handed over
        std::uint64_t durable = 0;    // number of the newest save known to be on disk (0: none yet)
        bool lastFailed = false;      // the newest finished write of this path failed
    };
    PathState StateOf(const std::string& path) const;
    // Every path saved so far with its state, in the order of their first save.
    std::vector<std::pair<std::string, PathState>> States() const;

    struct Stats {
        int written = 0;    // files made durable
        int failed = 0;     // writes that failed
        int coalesced = 0;  // saves replaced by a newer one before they started
    };
    Stats GetStats() const;

private:
    struct Slot {
        std::string path;
        std::vector<std::uint8_t> pending;
        std::vector<std::uint8_t> spare;
        bool hasPending = false;
        std::uint64_t pendingNumber = 0;
        PathState state;
    };

    void Run();

    FileOps& ops_;
    ErrorCallback onError_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::vector<Slot> slots_;         // one per path; a handful at most
    std::vector<std::size_t> order_;  // slots with a pending save, oldest first
    bool busy_ = false;
    bool stopping_ = false;
    Stats stats_;
    std::thread thread_;  // last: starts after everything above exists
};

}  // namespace engine::files
