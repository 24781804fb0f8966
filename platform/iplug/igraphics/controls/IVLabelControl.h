#pragma once

#include <string>

#include "iplug/igraphics/IControl.h"
#include "iplug/igraphics/controls/IVectorBase.h"

namespace iplug::igraphics {

// A text in the style's value text, on the style's background, framed only if the style says so.
class IVLabelControl : public IControl, public IVectorBase {
public:
  IVLabelControl(const IRECT& bounds, const char* str, const IVStyle& style = DEFAULT_STYLE);

  void Draw(IGraphics& g) override;
  const std::string& GetStr() const { return mStr; }

private:
  std::string mStr;
};

} // namespace iplug::igraphics
