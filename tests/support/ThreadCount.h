#pragma once

namespace testing_support {

// The number of threads the calling process has now.
int ThreadCount();

} // namespace testing_support
