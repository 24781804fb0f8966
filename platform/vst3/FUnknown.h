#pragma once

#include "vst3/FTypes.h"

namespace Steinberg {

// Every interface is a class of pure virtual functions in a fixed slot order, with no data and
// no virtual destructor: the table layout is the binary contract with the host.
class FUnknown {
public:
  virtual tresult PLUGIN_API queryInterface(const TUID _iid, void** obj) = 0;
  virtual uint32 PLUGIN_API addRef() = 0;
  virtual uint32 PLUGIN_API release() = 0;

  static constexpr FUID iid{0x00000000, 0x00000000, 0xC0000000, 0x00000046};

protected:
  ~FUnknown() = default;
};

class IPluginBase : public FUnknown {
public:
  virtual tresult PLUGIN_API initialize(FUnknown* context) = 0;
  virtual tresult PLUGIN_API terminate() = 0;

  static constexpr FUID iid{0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625};

protected:
  ~IPluginBase() = default;
};

} // namespace Steinberg
