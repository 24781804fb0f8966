#include "editor/ControlTags.h"
#include "engine/Brindlewick.h"

// Main thread. Sets the ten lamps from the flags and switch values as they stand now; while
// bypassed only the bypass lamp is lit.
void Brindlewick::UpdateIndicators() {
  auto value = [this](int paramIdx) { return GetParam(paramIdx)->Value(); };
  auto lit = [](bool on) { return on ? 1.0 : 0.0; };
  const bool bypassed = mBypassed.load(std::memory_order_relaxed);

  const struct {
    int tag;
    double value;
  } lamps[] = {
      {kTagSoftClipLED, bypassed ? 0.0 : value(kSoftClip)},
      {kTagClipLED, bypassed ? 0.0 : lit(mClipping.load(std::memory_order_relaxed))},
      {kTagBypassLED, lit(bypassed)},
      {kTagLinkLED, bypassed ? 0.0 : value(kLink)},
      {kTagExtSidechainLED, bypassed ? 0.0 : lit(mExtSidechain.load(std::memory_order_relaxed))},
      {kTagMidSideLED, bypassed ? 0.0 : value(kMidSide)},
      {kTagLeftActiveLED, bypassed ? 0.0 : lit(value(kSideBypassL) == 0.0)},
      {kTagRightActiveLED, bypassed ? 0.0 : lit(value(kSideBypassR) == 0.0)},
      {kTagGRLimitLEDL, bypassed ? 0.0 : lit(mGRLimitOnL.load(std::memory_order_relaxed))},
      {kTagGRLimitLEDR, bypassed ? 0.0 : lit(mGRLimitOnR.load(std::memory_order_relaxed))},
  };
  for (const auto& lamp : lamps)
    SendControlValueFromDelegate(lamp.tag, lamp.value);
}
