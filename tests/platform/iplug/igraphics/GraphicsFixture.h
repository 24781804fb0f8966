/*
 * Shared helpers for the graphics tests: a stand-alone delegate, a control that paints past its
 * own edge, a maker of contexts and a one-call frame. A context takes its delegate by reference,
 * so a test creates the delegate first.
 */
#pragma once

#include <memory>

#include "iplug/IParam.h"
#include "iplug/igraphics/IGEditorDelegate.h"
#include "iplug/igraphics/IGraphicsCairo.h"

// A delegate with one parameter, and a control that counts its draws and fills a rectangle
// larger than its own, to show the clip.
struct TestDelegate : iplug::igraphics::IGEditorDelegate {
  TestDelegate() { param.InitDouble("Gain", 0.0, 0.0, 10.0, 0.1); }
  int NParams() const override { return 1; }
  iplug::IParam* GetParam(int i) override { return i == 0 ? &param : nullptr; }
  const iplug::IParam* GetParam(int i) const override { return i == 0 ? &param : nullptr; }
  iplug::IParam param;
};

class SpillControl : public iplug::igraphics::IControl {
public:
  explicit SpillControl(const iplug::igraphics::IRECT& r, int paramIdx = iplug::igraphics::kNoParameter,
                        int* deletions = nullptr)
      : IControl(r, paramIdx), mDeletions(deletions) {}
  ~SpillControl() override {
    // The counter is optional; null means that nobody counts.
    if (mDeletions)
      ++*mDeletions;
  }
  void Draw(iplug::igraphics::IGraphics& g) override {
    ++draws;
    // 5 units is well past the 0.75 by which the clip is widened, so a missing clip shows up in
    // the pixels.
    g.FillRect(iplug::igraphics::COLOR_RED, mRECT.GetPadded(5.f));
  }
  void OnMouseDown(float, float, const iplug::igraphics::IMouseMod&) override { ++presses; }
  int draws = 0;
  int presses = 0;

private:
  int* mDeletions;
};

inline std::unique_ptr<iplug::igraphics::IGraphicsCairo>
MakeContext(iplug::igraphics::IGEditorDelegate& d, int w = 200, int h = 100, float scale = 1.f) {
  auto g = std::make_unique<iplug::igraphics::IGraphicsCairo>(d, w, h, 60, scale);
  // Only the address is used, as a handle that is not null. Being static, it stays valid after the
  // return.
  static int moduleTag;
  g->SetWinModuleHandle(&moduleTag);
  return g;
}

inline iplug::igraphics::IRECTList Frame(iplug::igraphics::IGraphics& g) {
  iplug::igraphics::IRECTList r;
  // IsDirty fills the list that Draw then works through, and returning it lets a test see what was
  // drawn.
  g.IsDirty(r);
  g.Draw(r);
  return r;
}
