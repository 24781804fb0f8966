/*
 * Backs CLAP's state streams with byte vectors: the static callbacks find their object through
 * ctx, which holds its address, so a stream object must stay where it was built.
 */
#include "ClapStreams.h"

#include <algorithm>
#include <cstring>

namespace plughost {

ClapMemoryOutputStream::ClapMemoryOutputStream() : mStream{this, &Write} {}

int64_t ClapMemoryOutputStream::Write(const clap_ostream_t* stream, const void* buffer, uint64_t size) {
  auto& self = *static_cast<ClapMemoryOutputStream*>(stream->ctx);
  ++self.mWrites;
  if (!buffer || size > static_cast<uint64_t>(INT64_MAX))
    return -1;
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  self.mBytes.insert(self.mBytes.end(), bytes, bytes + size);
  return static_cast<int64_t>(size);
}

// A chunk limit of 0 is raised to 1, because a read that returns 0 means the end of the stream.
ClapMemoryInputStream::ClapMemoryInputStream(std::vector<uint8_t> bytes, uint64_t maxChunk)
    : mBytes(std::move(bytes)), mMaxChunk(maxChunk == 0 ? 1 : maxChunk), mStream{this, &Read} {}

int64_t ClapMemoryInputStream::Read(const clap_istream_t* stream, void* buffer, uint64_t size) {
  auto& self = *static_cast<ClapMemoryInputStream*>(stream->ctx);
  ++self.mReads;
  self.mLargestRequest = std::max(self.mLargestRequest, size);
  if (!buffer)
    return -1;
  const uint64_t left = self.mBytes.size() - self.mPosition;
  // With 10 bytes, a limit of 4 and requests of 8, successive calls return 4, 4, 2 and then 0 for
  // the end.
  const uint64_t count = std::min({size, left, self.mMaxChunk});
  if (count > 0)
    std::memcpy(buffer, self.mBytes.data() + self.mPosition, count);
  self.mPosition += count;
  return static_cast<int64_t>(count);
}

} // namespace plughost
