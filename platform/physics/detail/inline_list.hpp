#pragma once
// A short list of slot numbers that holds its first few entries in place and goes to the heap only past
// them. A body's collider lists are almost always one or two long (a bullet, a piece of a crate, a
// character), so a body made in the middle of a fight needs no storage of its own for them. Once on the
// heap it stays there, keeping its room when cleared.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine::detail {

template <class T, std::size_t N>
class InlineList {
public:
    InlineList() = default;
    InlineList(const InlineList&) = delete;
    InlineList& operator=(const InlineList&) = delete;
    InlineList(InlineList&& o) noexcept { Take(o); }
    InlineList& operator=(InlineList&& o) noexcept {
        if (this != &o) Take(o);
        return *this;
    }

    void push_back(const T& v) {
        if (!onHeap_) {
            if (size_ < N) {
                inline_[size_++] = v;
                return;
            }
            heap_.assign(inline_, inline_ + size_);
            onHeap_ = true;
        }
        heap_.push_back(v);
        size_ = heap_.size();
    }
    // Takes out every entry equal to `v`, keeping the order of the rest.
    void Remove(const T& v) {
        size_ = static_cast<std::size_t>(std::remove(begin(), end(), v) - begin());
        if (onHeap_) heap_.resize(size_);
    }
    void clear() {
        size_ = 0;
        heap_.clear();
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T& operator[](std::size_t i) { return begin()[i]; }
    const T& operator[](std::size_t i) const { return begin()[i]; }
    T* begin() { return onHeap_ ? heap_.data() : inline_; }
    T* end() { return begin() + size_; }
    const T* begin() const { return onHeap_ ? heap_.data() : inline_; }
    const T* end() const { return begin() + size_; }

private:
    void Take(InlineList& o) {
        std::copy(o.inline_, o.inline_ + N, inline_);
        heap_ = std::move(o.heap_);
        size_ = o.size_;
        onHeap_ = o.onHeap_;
        o.heap_.clear();
        o.size_ = 0;
        o.onHeap_ = false;
    }

    T inline_[N]{};
    std::vector<T> heap_;
    std::size_t size_ = 0;
    bool onHeap_ = false;
};

}  // namespace engine::detail
