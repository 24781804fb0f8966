/*
 * Two loops drain a host stream whose reads may come back short, one growing a vector up to a cap,
 * the other filling a caller's buffer.
 */
#include "vst3/StreamReader.h"

#include <algorithm>

namespace Steinberg {

void ReadToEnd(IBStream& stream, int32 blockSize, size_t maxBytes, std::vector<uint8>& out) {
  // A block size of zero or less becomes 1, so each request asks for something.
  std::vector<uint8> block(static_cast<size_t>(std::max<int32>(blockSize, 1)));
  while (out.size() < maxBytes) {
    int32 delivered = 0;
    if (stream.read(block.data(), static_cast<int32>(block.size()), &delivered) != kResultOk ||
        delivered <= 0)
      return;
    // With maxBytes 10, 8 bytes in and 4 delivered, only 2 are appended.
    size_t taken = std::min({static_cast<size_t>(delivered), block.size(), maxBytes - out.size()});
    out.insert(out.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(taken));
  }
}

bool ReadUpTo(IBStream& stream, void* buffer, int32 size, int32& count) {
  count = 0;
  auto* bytes = static_cast<uint8*>(buffer);
  while (count < size) {
    int32 delivered = 0;
    if (stream.read(bytes + count, size - count, &delivered) != kResultOk)
      return false;
    if (delivered <= 0)
      break;
    count += std::min(delivered, size - count);
  }
  return true;
}

} // namespace Steinberg
