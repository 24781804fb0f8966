#pragma once

#include <string>

#include "iplug/igraphics/IControl.h"

namespace iplug::igraphics {

// A text on a background colour; it lets the mouse through.
class ITextControl : public IControl {
public:
  ITextControl(const IRECT& bounds, const char* str = "", const IText& text = DEFAULT_TEXT,
               const IColor& bgColor = COLOR_TRANSPARENT, bool setBoundsBasedOnStr = false);

  void Draw(IGraphics& g) override;
  void SetStr(const char* str);
  const std::string& GetStr() const { return mStr; }
  const IText& GetText() const { return mText; }

protected:
  std::string mStr;
  IText mText;
  IColor mBGColor;
};

} // namespace iplug::igraphics
