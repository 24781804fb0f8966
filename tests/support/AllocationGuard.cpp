/*
 * Replaces the global operator new and delete of the test program, so allocations can be counted,
 * tracked and made to fail. Each thread has its own counters, so a guard sees only its own thread.
 */
#include "support/AllocationGuard.h"

#include <cstdlib>
#include <new>

namespace {

thread_local int tGuardDepth = 0;
thread_local size_t tGuardedCount = 0;
thread_local size_t tFailCountdown = 0;
thread_local long tLive = 0;

void* Allocate(size_t size) {
  if (tGuardDepth > 0)
    ++tGuardedCount;
  // With 3, two allocations succeed and the third throws; the countdown is then 0 and disarmed.
  if (tFailCountdown > 0 && --tFailCountdown == 0)
    throw std::bad_alloc();
  // malloc(0) may return null, which would look like a failure.
  void* p = std::malloc(size ? size : 1);
  if (!p)
    throw std::bad_alloc();
  ++tLive;
  return p;
}

void Free(void* p) {
  if (p) {
    --tLive;
    std::free(p);
  }
}

} // namespace

void* operator new(size_t size) {
  return Allocate(size);
}
void* operator new[](size_t size) {
  return Allocate(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept {
  Free(p);
}
void operator delete[](void* p) noexcept {
  Free(p);
}
void operator delete(void* p, size_t) noexcept {
  Free(p);
}
void operator delete[](void* p, size_t) noexcept {
  Free(p);
}

namespace testing_support {

AllocationGuard::AllocationGuard() {
  // Nested guards share one count, and only the outermost starts it from zero.
  if (tGuardDepth++ == 0)
    tGuardedCount = 0;
}
AllocationGuard::~AllocationGuard() {
  --tGuardDepth;
}
size_t AllocationGuard::Count() const {
  return tGuardedCount;
}

void FailAllocationAfter(size_t n) {
  tFailCountdown = n;
}
size_t LiveAllocations() {
  return static_cast<size_t>(tLive);
}
void ResetLiveAllocations() {
  tLive = 0;
}

} // namespace testing_support
