#pragma once

#include <string>
#include <vector>

#include "iplug/igraphics/IGraphicsCairo.h"

// A drawing context that writes down the texts and filled rectangles drawn into it, so a test
// can read what a control shows, where, and in which text record or colour. The other drawing
// operations draw as usual.
class DrawRecorder : public iplug::igraphics::IGraphicsCairo {
public:
  struct Call {
    char kind; // 't'ext, 'f'illed rectangle
    std::string str;
    iplug::igraphics::IText text;
    iplug::igraphics::IColor color;
    iplug::igraphics::IRECT bounds;
  };

  explicit DrawRecorder(iplug::igraphics::IGEditorDelegate& dlg, int w = 800, int h = 534)
      : IGraphicsCairo(dlg, w, h) {}

  // What drawing one control puts down, in order. Empty texts draw nothing and are left out.
  std::vector<Call> Record(iplug::igraphics::IControl& control) {
    calls.clear();
    control.Draw(*this);
    return calls;
  }
  // The texts alone, in order, leaving out those drawn fully transparent.
  std::vector<std::string> VisibleTexts(iplug::igraphics::IControl& control) {
    std::vector<std::string> texts;
    for (const Call& c : Record(control))
      if (c.kind == 't' && c.text.mFGColor.A > 0)
        texts.push_back(c.str);
    return texts;
  }

  void DrawText(const iplug::igraphics::IText& text, const char* str,
                const iplug::igraphics::IRECT& bounds) override {
    if (str && *str)
      calls.push_back({'t', str, text, {}, bounds});
  }
  void FillRect(const iplug::igraphics::IColor& color, const iplug::igraphics::IRECT& r) override {
    calls.push_back({'f', {}, {}, color, r});
    IGraphicsCairo::FillRect(color, r);
  }

  std::vector<Call> calls;
};
