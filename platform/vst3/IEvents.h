#pragma once

#include "vst3/FUnknown.h"
#include "vst3/VstTypes.h"

namespace Steinberg::Vst {

// An event as far as an effect without note input needs it: the header and an opaque body of
// the right size and alignment, because the host copies whole events into caller storage.
struct Event {
  enum EventFlags { kIsLive = 1 << 0, kUserReserved1 = 1 << 14, kUserReserved2 = 1 << 15 };
  enum EventTypes {
    kNoteOnEvent = 0,
    kNoteOffEvent,
    kDataEvent,
    kPolyPressureEvent,
    kNoteExpressionValueEvent,
    kNoteExpressionTextEvent,
    kChordEvent,
    kScaleEvent,
    kLegacyMIDICCOutEvent = 65535,
  };

  int32 busIndex;
  int32 sampleOffset;
  TQuarterNotes ppqPosition;
  uint16 flags;
  uint16 type;
  union {
    alignas(8) uint8 body[24];
  };
};

static_assert(sizeof(Event) == 48 && alignof(Event) == 8);
static_assert(offsetof(Event, flags) == 16 && offsetof(Event, type) == 18 && offsetof(Event, body) == 24);

class IEventList : public FUnknown {
public:
  virtual int32 PLUGIN_API getEventCount() = 0;
  virtual tresult PLUGIN_API getEvent(int32 index, Event& e) = 0;
  virtual tresult PLUGIN_API addEvent(Event& e) = 0;

  static constexpr FUID iid{0x3A2C4214, 0x346349FE, 0xB2C4F397, 0xB9695A44};

protected:
  ~IEventList() = default;
};

} // namespace Steinberg::Vst
