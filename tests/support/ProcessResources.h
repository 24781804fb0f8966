#pragma once

namespace testing_support {

// What the calling process holds now (Linux): open file descriptors, and System V shared-memory
// segments attached to it.
int OpenDescriptorCount();
int AttachedSharedMemoryCount();

} // namespace testing_support
