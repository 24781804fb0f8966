/*
 * Declares what a plug-in can ask of its host: a name, new host-made objects, and whether the host
 * supports a given plug-in interface.
 */
#pragma once

#include "vst3/FUnknown.h"
#include "vst3/VstTypes.h"

namespace Steinberg::Vst {

// The context the host hands to initialize().
class IHostApplication : public FUnknown {
public:
  virtual tresult PLUGIN_API getName(String128 name) = 0;
  // On success obj receives an object whose reference belongs to the caller, who must release it.
  virtual tresult PLUGIN_API createInstance(TUID cid, TUID _iid, void** obj) = 0;

  static constexpr FUID iid{0x58E595CC, 0xDB2D4969, 0x8B6AAF8C, 0x36A664E5};

protected:
  ~IHostApplication() = default;
};

class IPlugInterfaceSupport : public FUnknown {
public:
  virtual tresult PLUGIN_API isPlugInterfaceSupported(const TUID _iid) = 0;

  static constexpr FUID iid{0x4FB58B9E, 0x9EAA4E0F, 0xAB361C1C, 0xCCB56FEA};

protected:
  ~IPlugInterfaceSupport() = default;
};

} // namespace Steinberg::Vst
