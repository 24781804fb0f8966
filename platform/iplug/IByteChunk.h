#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace iplug {

// A growable byte buffer for state. Numbers are stored little-endian whatever the machine.
class IByteChunk {
public:
  int Size() const { return static_cast<int>(mBytes.size()); }
  const uint8_t* GetData() const { return mBytes.data(); }
  uint8_t* GetData() { return mBytes.data(); }
  void Clear() { mBytes.clear(); }
  void Resize(int size) { mBytes.resize(size > 0 ? static_cast<size_t>(size) : 0); }

  // Appends bytes; returns the new size.
  int PutBytes(const void* data, int size) {
    if (size > 0 && data) {
      // resize and copy rather than a range insert, which GCC 12 at -O3 warns about falsely
      const size_t end = mBytes.size();
      mBytes.resize(end + static_cast<size_t>(size));
      std::memcpy(mBytes.data() + end, data, static_cast<size_t>(size));
    }
    return Size();
  }

  int PutDouble(double value) {
    uint8_t bytes[8];
    uint64_t bits = std::bit_cast<uint64_t>(value);
    for (int i = 0; i < 8; ++i)
      bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
    return PutBytes(bytes, 8);
  }

  int PutInt32(int32_t value) {
    uint8_t bytes[4];
    for (int i = 0; i < 4; ++i)
      bytes[i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
    return PutBytes(bytes, 4);
  }

  // Reads from startPos; returns the position after the value, or -1 when fewer bytes remain
  // (or startPos is negative), leaving the value untouched.
  int GetDouble(double& value, int startPos) const {
    if (!Has(startPos, 8))
      return -1;
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
      bits |= static_cast<uint64_t>(mBytes[startPos + i]) << (8 * i);
    value = std::bit_cast<double>(bits);
    return startPos + 8;
  }

  int GetInt32(int32_t& value, int startPos) const {
    if (!Has(startPos, 4))
      return -1;
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
      bits |= static_cast<uint32_t>(mBytes[startPos + i]) << (8 * i);
    value = static_cast<int32_t>(bits);
    return startPos + 4;
  }

private:
  bool Has(int pos, int count) const { return pos >= 0 && static_cast<size_t>(pos) + count <= mBytes.size(); }

  std::vector<uint8_t> mBytes;
};

} // namespace iplug
