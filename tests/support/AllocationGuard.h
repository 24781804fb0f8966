#pragma once

#include <cstddef>

namespace testing_support {

// Counts heap allocations made on the current thread while alive. The test executable's
// replacement of the global operator new feeds it.
class AllocationGuard {
public:
  AllocationGuard();
  ~AllocationGuard();
  AllocationGuard(const AllocationGuard&) = delete;
  AllocationGuard& operator=(const AllocationGuard&) = delete;

  size_t Count() const;
};

// Makes the Nth allocation from now on (on this thread) throw std::bad_alloc; 0 disarms.
void FailAllocationAfter(size_t n);
// Allocations and frees seen on this thread since the last reset.
size_t LiveAllocations();
void ResetLiveAllocations();

} // namespace testing_support
