#include "iplug/igraphics/controls/ITextControl.h"

#include "iplug/igraphics/IGraphics.h"

namespace iplug::igraphics {

// Fitting the bounds to the text needs the context's font, which comes after construction; the
// editor keeps the bounds it is given.
ITextControl::ITextControl(const IRECT& bounds, const char* str, const IText& text, const IColor& bgColor,
                           bool)
    : IControl(bounds), mStr(str ? str : ""), mText(text), mBGColor(bgColor) {
  SetIgnoreMouse(true);
}

void ITextControl::SetStr(const char* str) {
  std::string next = str ? str : "";
  if (next != mStr) {
    mStr = std::move(next);
    SetDirty(false);
  }
}

void ITextControl::Draw(IGraphics& g) {
  if (mBGColor.A > 0)
    g.FillRect(mBGColor, mRECT);
  if (!mStr.empty())
    g.DrawText(mText, mStr.c_str(), mRECT);
}

} // namespace iplug::igraphics
