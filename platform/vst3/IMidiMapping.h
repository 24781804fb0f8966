/*
 * Lets the host ask which parameter a MIDI controller on a given bus and channel drives, so that
 * controller moves arrive as parameter changes.
 */
#pragma once

#include "vst3/FUnknown.h"
#include "vst3/VstTypes.h"

namespace Steinberg::Vst {

class IMidiMapping : public FUnknown {
public:
  virtual tresult PLUGIN_API getMidiControllerAssignment(int32 busIndex, int16 channel,
                                                         CtrlNumber midiControllerNumber, ParamID& id) = 0;

  static constexpr FUID iid{0xDF0FF9F7, 0x49B74669, 0xB63AB732, 0x7ADBF5E5};

protected:
  ~IMidiMapping() = default;
};

} // namespace Steinberg::Vst
