#pragma once

#include <cstdint>
#include <vector>

#include "clap/stream.h"

namespace plughost {

// A state stream that keeps whatever is written, and counts the calls.
class ClapMemoryOutputStream {
public:
  ClapMemoryOutputStream();
  ClapMemoryOutputStream(const ClapMemoryOutputStream&) = delete;
  ClapMemoryOutputStream& operator=(const ClapMemoryOutputStream&) = delete;
  const clap_ostream_t* Stream() const { return &mStream; }
  const std::vector<uint8_t>& Bytes() const { return mBytes; }
  int Writes() const { return mWrites; }

private:
  static int64_t CLAP_ABI Write(const clap_ostream_t* stream, const void* buffer, uint64_t size);

  std::vector<uint8_t> mBytes;
  int mWrites = 0;
  clap_ostream_t mStream;
};

// A state stream over given bytes, handing out at most maxChunk bytes a call.
class ClapMemoryInputStream {
public:
  explicit ClapMemoryInputStream(std::vector<uint8_t> bytes, uint64_t maxChunk = UINT64_MAX);
  ClapMemoryInputStream(const ClapMemoryInputStream&) = delete;
  ClapMemoryInputStream& operator=(const ClapMemoryInputStream&) = delete;
  const clap_istream_t* Stream() const { return &mStream; }
  int Reads() const { return mReads; }
  uint64_t LargestRequest() const { return mLargestRequest; }

private:
  static int64_t CLAP_ABI Read(const clap_istream_t* stream, void* buffer, uint64_t size);

  std::vector<uint8_t> mBytes;
  uint64_t mMaxChunk;
  size_t mPosition = 0;
  int mReads = 0;
  uint64_t mLargestRequest = 0;
  clap_istream_t mStream;
};

} // namespace plughost
