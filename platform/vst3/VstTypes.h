/*
 * Gives the interface calls a shared vocabulary of scalar aliases, numeric codes and sentinel
 * values. The enums are unscoped and the aliases that carry their values are plain int32, so a
 * MediaType or BusDirection argument accepts an integer outside the listed codes without a compile
 * error. Speaker sets travel as 64-bit masks, which getChannelCount turns into channel numbers.
 */
#pragma once

#include "vst3/FTypes.h"

namespace Steinberg::Vst {

using TChar = char16;
using String128 = TChar[128];
using CString = const char8*;
using MediaType = int32;
using BusDirection = int32;
using BusType = int32;
using IoMode = int32;
using UnitID = int32;
using ProgramListID = int32;
using KnobMode = int32;
using ParamID = uint32;
using ParamValue = double;
using CtrlNumber = int16;
using TQuarterNotes = double;
using TSamples = int64;
using ColorSpec = uint32;
using Sample32 = float;
using Sample64 = double;
using SampleRate = double;
using Speaker = uint64;
using SpeakerArrangement = uint64;

static_assert(sizeof(String128) == 256);

enum MediaTypes { kAudio = 0, kEvent, kNumMediaTypes };
enum BusDirections { kInput = 0, kOutput };
enum BusTypes { kMain = 0, kAux };
enum IoModes { kSimple = 0, kAdvanced, kOfflineProcessing };
enum ProcessModes { kRealtime = 0, kPrefetch, kOffline };
enum SymbolicSampleSizes { kSample32 = 0, kSample64 };
enum KnobModes { kCircularMode = 0, kRelativCircularMode, kLinearMode };

inline constexpr UnitID kRootUnitId = 0;
inline constexpr UnitID kNoParentUnitId = -1;
inline constexpr ProgramListID kNoProgramListId = -1;
inline constexpr int32 kAllProgramInvalid = -1;
inline constexpr ParamID kNoParamId = 0xFFFFFFFF;
inline constexpr uint32 kNoTail = 0;
inline constexpr uint32 kInfiniteTail = 0xFFFFFFFF;

// Speakers are bits; an arrangement is the set of its speakers, one channel per bit.
inline constexpr Speaker kSpeakerL = 1 << 0;
inline constexpr Speaker kSpeakerR = 1 << 1;
inline constexpr Speaker kSpeakerC = 1 << 2;
inline constexpr Speaker kSpeakerLfe = 1 << 3;
inline constexpr Speaker kSpeakerLs = 1 << 4;
inline constexpr Speaker kSpeakerRs = 1 << 5;
// Bit 19 lies outside the six low bits of k51, so a mono set (0x80000) differs from the left
// speaker alone (0x1), although both count as one channel.
inline constexpr Speaker kSpeakerM = 1 << 19;

namespace SpeakerArr {
inline constexpr SpeakerArrangement kEmpty = 0;
inline constexpr SpeakerArrangement kMono = kSpeakerM;
inline constexpr SpeakerArrangement kStereo = kSpeakerL | kSpeakerR;
inline constexpr SpeakerArrangement k51 = 0x3F;

// One step per speaker: the process path asks on every block, and the compiler's popcount is a
// library call on the baseline x86-64.
inline constexpr int32 getChannelCount(SpeakerArrangement arr) {
  int32 count = 0;
  // arr & (arr - 1) clears the lowest set bit, so 0x3 becomes 0x2, then 0, and the count is 2;
  // kEmpty skips the loop and gives 0.
  for (; arr != 0; arr &= arr - 1)
    ++count;
  return count;
}
} // namespace SpeakerArr

// Each value is a bit of its own, so several reasons can be combined with | in one integer.
enum RestartFlags {
  kReloadComponent = 1 << 0,
  kIoChanged = 1 << 1,
  kParamValuesChanged = 1 << 2,
  kLatencyChanged = 1 << 3,
  kParamTitlesChanged = 1 << 4,
  kMidiCCAssignmentChanged = 1 << 5,
  kNoteExpressionChanged = 1 << 6,
  kIoTitlesChanged = 1 << 7,
  kPrefetchableSupportChanged = 1 << 8,
  kRoutingInfoChanged = 1 << 9,
  kKeyswitchChanged = 1 << 10,
};

namespace ViewType {
inline constexpr const char8* kEditor = "editor";
}

} // namespace Steinberg::Vst
