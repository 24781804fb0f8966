#pragma once

#include <array>
#include <atomic>
#include <cstddef>

namespace iplug {

// Lock-free queue for exactly one producer thread and one consumer thread. Fixed capacity;
// a push into a full queue fails and leaves the queue as it was.
template <typename T, size_t Capacity> class IPlugQueue {
public:
  bool Push(const T& item) {
    size_t head = mHead.load(std::memory_order_relaxed);
    size_t next = Advance(head);
    if (next == mTail.load(std::memory_order_acquire))
      return false;
    mSlots[head] = item;
    mHead.store(next, std::memory_order_release);
    return true;
  }

  bool Pop(T& item) {
    size_t tail = mTail.load(std::memory_order_relaxed);
    if (tail == mHead.load(std::memory_order_acquire))
      return false;
    item = mSlots[tail];
    mTail.store(Advance(tail), std::memory_order_release);
    return true;
  }

  // The consumer's check before a Pop loop, as exact as Pop's own.
  bool Empty() const {
    return mTail.load(std::memory_order_relaxed) == mHead.load(std::memory_order_acquire);
  }

  // Approximate when called while the other side works.
  size_t ElementsAvailable() const {
    size_t head = mHead.load(std::memory_order_acquire);
    size_t tail = mTail.load(std::memory_order_acquire);
    return (head + kSlots - tail) % kSlots;
  }

  static constexpr size_t CapacityItems() { return Capacity; }

private:
  // One slot stays free to tell full from empty.
  static constexpr size_t kSlots = Capacity + 1;
  static size_t Advance(size_t index) { return index + 1 == kSlots ? 0 : index + 1; }

  std::array<T, kSlots> mSlots{};
  alignas(64) std::atomic<size_t> mHead{0}; // written by the producer
  alignas(64) std::atomic<size_t> mTail{0}; // written by the consumer
};

} // namespace iplug
