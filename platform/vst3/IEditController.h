/*
 * Sets the binary contract between a plug-in's edit controller and its host: the parameter record,
 * the calls the host makes on the controller and the calls that go back. The host passes its
 * handler in through setComponentHandler, and an edit made in the plug-in is then reported through
 * that handler. Values cross in normalised form, 0 to 1, and the controller converts them to plain
 * values or text on request. Slot order, identifiers and record offsets are shared with the host,
 * so none of them can change.
 */
#pragma once

#include "vst3/FUnknown.h"
#include "vst3/IBStream.h"
#include "vst3/VstTypes.h"

namespace Steinberg {
class IPlugView;
}

namespace Steinberg::Vst {

struct ParameterInfo {
  // The flags combine by bitwise or. Bits 5 to 14 have no name here, which is why the last two
  // values jump to 15 and 16.
  enum ParameterFlags {
    kNoFlags = 0,
    kCanAutomate = 1 << 0,
    kIsReadOnly = 1 << 1,
    kIsWrapAround = 1 << 2,
    kIsList = 1 << 3,
    kIsHidden = 1 << 4,
    kIsProgramChange = 1 << 15,
    kIsBypass = 1 << 16,
  };

  ParamID id;
  String128 title;
  String128 shortTitle;
  String128 units;
  int32 stepCount; // 0: continuous; N: N + 1 discrete values
  ParamValue defaultNormalizedValue;
  UnitID unitId;
  int32 flags;
};

// The offsets leave no padding: the 4-byte id puts title at 4, each text takes 256 bytes, so
// stepCount lands on 772 and the double on 776, already a multiple of 8.
static_assert(sizeof(ParameterInfo) == 792 && alignof(ParameterInfo) == 8);
static_assert(offsetof(ParameterInfo, title) == 4 && offsetof(ParameterInfo, shortTitle) == 260 &&
              offsetof(ParameterInfo, units) == 516 && offsetof(ParameterInfo, stepCount) == 772 &&
              offsetof(ParameterInfo, defaultNormalizedValue) == 776 &&
              offsetof(ParameterInfo, unitId) == 784 && offsetof(ParameterInfo, flags) == 788);

// The host side of the controller: edits made in the plug-in go back to the host through it,
// on the main thread only.
class IComponentHandler : public FUnknown {
public:
  // One gesture on one parameter is beginEdit, any number of performEdit calls, then endEdit with
  // the same id. A host recording automation relies on the pair to know when the user holds the
  // control.
  virtual tresult PLUGIN_API beginEdit(ParamID id) = 0;
  virtual tresult PLUGIN_API performEdit(ParamID id, ParamValue valueNormalized) = 0;
  virtual tresult PLUGIN_API endEdit(ParamID id) = 0;
  virtual tresult PLUGIN_API restartComponent(int32 flags) = 0;

  static constexpr FUID iid{0x93A0BEA3, 0x0BD045DB, 0x8E890B0C, 0xC1E46AC6};

protected:
  ~IComponentHandler() = default;
};

class IComponentHandler2 : public FUnknown {
public:
  virtual tresult PLUGIN_API setDirty(TBool state) = 0;
  virtual tresult PLUGIN_API requestOpenEditor(FIDString name) = 0;
  // Must be paired with finishGroupEdit; edits to several parameters made in between count as
  // simultaneous.
  virtual tresult PLUGIN_API startGroupEdit() = 0;
  virtual tresult PLUGIN_API finishGroupEdit() = 0;

  static constexpr FUID iid{0xF040B4B3, 0xA36045EC, 0xABCDC045, 0xB4D5A2CC};

protected:
  ~IComponentHandler2() = default;
};

// Slots 6 and 7 carry the controller's own state. They have the same signature as the
// component's setState/getState, so they get their own names here: one object implementing both
// interfaces must be able to tell the two calls apart.
class IEditController : public IPluginBase {
public:
  // The stream holds the component's state, not the controller's, so that the controller can bring
  // its parameter values in line with the processor.
  virtual tresult PLUGIN_API setComponentState(IBStream* state) = 0;
  virtual tresult PLUGIN_API setControllerState(IBStream* state) = 0;
  virtual tresult PLUGIN_API getControllerState(IBStream* state) = 0;
  virtual int32 PLUGIN_API getParameterCount() = 0;
  virtual tresult PLUGIN_API getParameterInfo(int32 paramIndex, ParameterInfo& info) = 0;
  // The array parameter is really a pointer, so the callee cannot check its size and must stay
  // within 128 characters, terminator included.
  virtual tresult PLUGIN_API getParamStringByValue(ParamID id, ParamValue valueNormalized,
                                                   String128 string) = 0;
  virtual tresult PLUGIN_API getParamValueByString(ParamID id, TChar* string,
                                                   ParamValue& valueNormalized) = 0;
  virtual ParamValue PLUGIN_API normalizedParamToPlain(ParamID id, ParamValue valueNormalized) = 0;
  virtual ParamValue PLUGIN_API plainParamToNormalized(ParamID id, ParamValue plainValue) = 0;
  virtual ParamValue PLUGIN_API getParamNormalized(ParamID id) = 0;
  virtual tresult PLUGIN_API setParamNormalized(ParamID id, ParamValue value) = 0;
  virtual tresult PLUGIN_API setComponentHandler(IComponentHandler* handler) = 0;
  // The returned view carries a reference that the caller must release; null means there is no
  // view of that name.
  virtual IPlugView* PLUGIN_API createView(FIDString name) = 0;

  static constexpr FUID iid{0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E};

protected:
  ~IEditController() = default;
};

class IEditController2 : public FUnknown {
public:
  virtual tresult PLUGIN_API setKnobMode(KnobMode mode) = 0;
  // With onlyCheck true the call just answers whether there is help to show and opens nothing.
  virtual tresult PLUGIN_API openHelp(TBool onlyCheck) = 0;
  virtual tresult PLUGIN_API openAboutBox(TBool onlyCheck) = 0;

  static constexpr FUID iid{0x7F4EFE59, 0xF3204967, 0xAC27A3AE, 0xAFB63038};

protected:
  ~IEditController2() = default;
};

} // namespace Steinberg::Vst
