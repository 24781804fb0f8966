#pragma once

#include "iplug/IPlugConstants.h"

namespace iplug {

class IParam;

// The plug-in as its editor sees it: the parameter-change notice, and the ways values and
// messages reach the editor's controls. Everything that touches controls runs on the main
// thread; with no editor open those sends do nothing.
class IEditorDelegate {
public:
  virtual ~IEditorDelegate() = default;

  // The parameter-change notice, called after the new value is stored, on the thread that
  // delivered the change.
  virtual void OnParamChange(int /*paramIdx*/, EParamSource /*source*/) {}

  // Main thread. Sets the control carrying ctrlTag to a normalised value.
  virtual void SendControlValueFromDelegate(int /*ctrlTag*/, double /*normalizedValue*/) {}
  // Main thread. Hands data to the control carrying ctrlTag.
  virtual void SendControlMsgFromDelegate(int /*ctrlTag*/, int /*msgTag*/, int /*dataSize*/,
                                          const void* /*data*/) {}
  // Main thread. Sets every control bound to a parameter to that parameter's current value.
  virtual void SendCurrentParamValuesFromDelegate() {}

  virtual int NParams() const = 0;
  virtual IParam* GetParam(int paramIdx) = 0;
  virtual const IParam* GetParam(int paramIdx) const = 0;
};

} // namespace iplug
