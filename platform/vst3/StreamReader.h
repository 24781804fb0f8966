#pragma once

#include <cstddef>
#include <vector>

#include "vst3/IBStream.h"

namespace Steinberg {

// Reads from the stream's current position, asking for blockSize bytes at a time, until a read
// delivers nothing or reports failure (its bytes are not taken), or maxBytes are in. Appends to
// out. A host stream may deliver fewer bytes than asked, or claim more: neither is trusted.
void ReadToEnd(IBStream& stream, int32 blockSize, size_t maxBytes, std::vector<uint8>& out);

// Reads up to size bytes, asking again after short reads. False when a read reports failure;
// count is the number of bytes delivered before the end of the stream.
bool ReadUpTo(IBStream& stream, void* buffer, int32 size, int32& count);

} // namespace Steinberg
