/*
 * Blends colours and keeps a list of rectangles free of overlaps.
 */
#include "iplug/igraphics/IGraphicsStructs.h"

namespace iplug::igraphics {

IColor IColor::LerpTo(const IColor& other, float t) const {
  auto mix = [t](int a, int b) {
    // Clamping t keeps each channel between its two ends; halfway from 0 to 255 is 127.5, rounded
    // to 128.
    return static_cast<int>(std::lround(a + (b - a) * std::clamp(t, 0.f, 1.f)));
  };
  return {mix(A, other.A), mix(R, other.R), mix(G, other.G), mix(B, other.B)};
}

// Overlapping rectangles become their union, repeatedly, so the list stays disjoint.
void IRECTList::Add(const IRECT& r) {
  if (r.Empty())
    return;
  IRECT merged = r;
  bool grew = true;
  while (grew) {
    grew = false;
    for (size_t i = 0; i < mRects.size(); ++i) {
      if (mRects[i].Intersects(merged)) {
        merged = merged.Union(mRects[i]);
        mRects.erase(mRects.begin() + static_cast<long>(i));
        grew = true;
        // The search restarts, since the grown rectangle may now reach one already passed over.
        break;
      }
    }
  }
  mRects.push_back(merged);
}

} // namespace iplug::igraphics
