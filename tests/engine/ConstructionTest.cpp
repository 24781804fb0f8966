#include <gtest/gtest.h>

#include <memory>
#include <new>

#include "engine/Brindlewick.h"
#include "support/AllocationGuard.h"

using namespace testing_support;

// Fails each allocation of construction in turn: every failure must reach the caller as
// bad_alloc with everything built so far released again.
TEST(Construction, AFailedAllocationReleasesWhatWasBuilt) {
  int failures = 0;
  for (size_t n = 1; n < 10000; ++n) {
    ResetLiveAllocations();
    FailAllocationAfter(n);
    bool failed = false;
    try {
      auto plugin = std::make_unique<Brindlewick>(iplug::PluginCreationInfo{});
    } catch (const std::bad_alloc&) {
      failed = true;
    }
    FailAllocationAfter(0);
    ASSERT_EQ(LiveAllocations(), 0u) << "allocation " << n;
    if (!failed)
      break;
    ++failures;
  }
  EXPECT_GT(failures, 26); // at least one per parameter: the test reached every stage
}
