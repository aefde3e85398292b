/*
 * Queues whole-file saves for one background thread. Submit stores the newest bytes in the path's
 * slot and puts the slot's index in order_; Run takes the oldest index, writes the bytes with the
 * mutex released, then records the outcome. wake_ tells the thread of work or a stop request, and
 * idle_ tells Flush and FlushFor that the queue has drained. The mutex guards the slots, the
 * queue, the flags and the counters.
 */
#include "platform/files/durable_writer.hpp"

#include <algorithm>

#include "platform/files/atomic_file.hpp"

namespace engine::files {

DurableWriter::DurableWriter(FileOps& ops, ErrorCallback onError)
    : ops_(ops), onError_(std::move(onError)), thread_([this] { Run(); }) {}

DurableWriter::~DurableWriter() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so that Run cannot miss it between testing its condition and going
        // to sleep.
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

std::uint64_t DurableWriter::Submit(const std::string& path, std::vector<std::uint8_t>& bytes) {
    std::uint64_t number = 0;
    {
        std::lock_guard lock(mutex_);
        auto it = std::find_if(slots_.begin(), slots_.end(), [&](const Slot& s) { return s.path == path; });
        if (it == slots_.end()) {
            slots_.push_back({path, {}, {}, false});
            it = slots_.end() - 1;
        }
        auto index = static_cast<std::size_t>(it - slots_.begin());
        // A path already waiting keeps its place in order_ and only its content is replaced. If
        // save 3 replaces save 2 here, durable can go straight from 1 to 3.
        if (it->hasPending) {
            ++stats_.coalesced;
        } else {
            it->hasPending = true;
            order_.push_back(index);
        }
        it->pending.swap(bytes);
        number = ++it->state.submitted;
        it->pendingNumber = number;
        // Hand back the roomiest free buffer to serialise into next time.
        if (bytes.capacity() < it->spare.capacity()) bytes.swap(it->spare);
    }
    bytes.clear();
    wake_.notify_one();
    return number;
}

bool DurableWriter::FlushFor(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough, as Run takes a save out of order_ before writing it; busy_
    // covers that gap.
    return idle_.wait_for(lock, limit, [&] { return order_.empty() && !busy_; });
}

std::vector<std::pair<std::string, DurableWriter::PathState>> DurableWriter::States() const {
    std::lock_guard lock(mutex_);
    std::vector<std::pair<std::string, PathState>> out;
    out.reserve(slots_.size());
    for (const Slot& s : slots_) out.emplace_back(s.path, s.state);
    return out;
}

DurableWriter::PathState DurableWriter::StateOf(const std::string& path) const {
    std::lock_guard lock(mutex_);
    for (const Slot& s : slots_)
        if (s.path == path) return s.state;
    return {};
}

void DurableWriter::Flush() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return order_.empty() && !busy_; });
}

DurableWriter::Stats DurableWriter::GetStats() const {
    std::lock_guard lock(mutex_);
    return stats_;
}

void DurableWriter::Run() {
    std::vector<std::uint8_t> writing;
    std::string path;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !order_.empty(); });
        if (order_.empty()) break;  // stopping with nothing left
        std::size_t index = order_.front();
        order_.erase(order_.begin());
        Slot& slot = slots_[index];
        slot.hasPending = false;
        writing.swap(slot.pending);
        std::uint64_t number = slot.pendingNumber;
        path = slot.path;
        busy_ = true;
        // Submit may now add a slot and move the vector, so the slot reference must not be used
        // from here on; path and number were copied, and the slot is found again by index.
        lock.unlock();

        FileResult r = WriteFileAtomically(ops_, path, writing);
        // Runs without the mutex, so the callback may call Submit, but a Flush from it would wait
        // forever because busy_ is still set.
        if (!r.ok && onError_) onError_(r.error);

        lock.lock();
        busy_ = false;
        ++(r.ok ? stats_.written : stats_.failed);
        PathState& state = slots_[index].state;
        state.lastFailed = !r.ok;
        if (r.ok) state.durable = std::max(state.durable, number);
        // Keep the written buffer for reuse by the next Submit of this path.
        writing.clear();
        if (slots_[index].spare.capacity() < writing.capacity()) slots_[index].spare.swap(writing);
        if (order_.empty()) idle_.notify_all();
    }
    idle_.notify_all();
}

}  // namespace engine::files
