#pragma once

#include <string>

#include "iplug/igraphics/controls/ITextControl.h"

namespace iplug::igraphics {

// A link: a click opens the address. Under the mouse the text takes the mouse-over colour
// and an underline; once opened, it keeps the clicked colour whenever the mouse is elsewhere.
class IURLControl : public ITextControl {
public:
  IURLControl(const IRECT& bounds, const char* str, const char* url, const IText& text = DEFAULT_TEXT,
              const IColor& bgColor = COLOR_TRANSPARENT, const IColor& mouseOverColor = COLOR_WHITE,
              const IColor& clickedColor = COLOR_BLUE);

  void Draw(IGraphics& g) override;
  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  // The second press of a double-click: its first press has opened the address already.
  void OnMouseDblClick(float, float, const IMouseMod&) override {}
  const std::string& GetURL() const { return mURL; }
  bool GetClicked() const { return mClicked; }

private:
  std::string mURL;
  IColor mOriginalColor, mMouseOverColor, mClickedColor;
  bool mClicked = false;
};

} // namespace iplug::igraphics
