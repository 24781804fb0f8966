#pragma once

// Basic types, result codes and 16-byte identifiers of the VST3 binary interface.

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(_WIN32)
#define PLUGIN_API __stdcall
#else
#define PLUGIN_API
#endif

namespace Steinberg {

using int8 = char;
using uint8 = uint8_t;
using uchar = unsigned char;
using int16 = int16_t;
using uint16 = uint16_t;
using int32 = int32_t;
using uint32 = uint32_t;
using int64 = int64_t;
using uint64 = uint64_t;
using TSize = int64;
using tresult = int32;
using TPtrInt = uint64;
using TBool = uint8;
using char8 = char;
using char16 = char16_t;
using tchar = char16;
using CStringA = const char8*;
using CString = const tchar*;
using FIDString = const char8*;
using TUID = char[16];

static_assert(sizeof(TBool) == 1 && sizeof(char16) == 2 && sizeof(int64) == 8 && sizeof(TUID) == 16);

// Result codes differ between platforms: COM values on Windows, small integers elsewhere.
#if defined(_WIN32)
enum : int32 {
  kNoInterface = static_cast<int32>(0x80004002L),
  kResultOk = 0,
  kResultTrue = kResultOk,
  kResultFalse = 1,
  kInvalidArgument = static_cast<int32>(0x80070057L),
  kNotImplemented = static_cast<int32>(0x80004001L),
  kInternalError = static_cast<int32>(0x80004005L),
  kNotInitialized = static_cast<int32>(0x8000FFFFL),
  kOutOfMemory = static_cast<int32>(0x8007000EL),
};
#else
enum : int32 {
  kNoInterface = -1,
  kResultOk,
  kResultTrue = kResultOk,
  kResultFalse,
  kInvalidArgument,
  kNotImplemented,
  kInternalError,
  kNotInitialized,
  kOutOfMemory,
};
#endif

// A 16-byte identifier written as four 32-bit words. Windows keeps the COM GUID order (first
// word and the two halves of the second little-endian); every other platform stores each word
// most significant byte first. The text form is the same everywhere.
class FUID {
public:
  constexpr FUID() = default;
  constexpr FUID(uint32 l1, uint32 l2, uint32 l3, uint32 l4) {
#if defined(_WIN32)
    Put(0, l1, false);
    data[4] = static_cast<char>((l2 >> 16) & 0xFF);
    data[5] = static_cast<char>((l2 >> 24) & 0xFF);
    data[6] = static_cast<char>(l2 & 0xFF);
    data[7] = static_cast<char>((l2 >> 8) & 0xFF);
#else
    Put(0, l1, true);
    Put(4, l2, true);
#endif
    Put(8, l3, true);
    Put(12, l4, true);
  }

  constexpr operator const char*() const {
    return data;
  }
  const char* toTUID() const {
    return data;
  }
  void copyTo(TUID out) const {
    std::memcpy(out, data, sizeof(data));
  }
  bool operator==(const char* other) const {
    return other && std::memcmp(data, other, sizeof(data)) == 0;
  }

  // 32 uppercase hexadecimal digits of the four words, plus a terminating zero.
  void toString(char8 out[33]) const;

  char data[16]{};

private:
  constexpr void Put(int at, uint32 word, bool bigEndian) {
    for (int i = 0; i < 4; ++i) {
      int shift = bigEndian ? 24 - 8 * i : 8 * i;
      data[at + i] = static_cast<char>((word >> shift) & 0xFF);
    }
  }
};

static_assert(sizeof(FUID) == 16);

// Identifiers are compared as plain bytes; a null pointer matches nothing.
inline bool iidEqual(const void* a, const void* b) {
  return a && b && std::memcmp(a, b, 16) == 0;
}

inline void FUID::toString(char8 out[33]) const {
  static const char digits[] = "0123456789ABCDEF";
  // The text form follows the words, so undo the platform's byte order first.
#if defined(_WIN32)
  const int order[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
#else
  const int order[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
#endif
  for (int i = 0; i < 16; ++i) {
    auto byte = static_cast<unsigned char>(data[order[i]]);
    out[2 * i] = digits[byte >> 4];
    out[2 * i + 1] = digits[byte & 0x0F];
  }
  out[32] = '\0';
}

} // namespace Steinberg
