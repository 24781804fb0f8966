/*
 * Prints the scales that lie over the level meters. Drawing goes through a cached layer, which
 * calls the scale routine to fill it; that routine walks a constant table of marks and places each
 * one relative to the centre of the control's rectangle. The tables hold fixed distances, so they
 * suit only the meter size they were laid out for.
 */
#include "editor/MeterFrames.h"

#include "iplug/igraphics/IGraphics.h"

using namespace iplug::igraphics;

namespace {

const IText kFrameLabelText = DEFAULT_VALUE_TEXT.WithFGColor(COLOR_WHITE).WithSize(13.f);
constexpr IColor kTickColor(255, 127, 127, 127);

struct Mark {
  float tickX; // unused by the standard frame
  float labelX;
  const char* label;
};

// Each label's centre lies 3 units nearer the middle than its tick: -107 goes with -104, and 108
// with 105.
constexpr Mark kGRMarks[] = {
    {-107.f, -104.f, "-1dB"}, {-42.f, -39.f, "-2dB"},  {18.f, 15.f, "-4dB"},
    {67.f, 64.f, "-8dB"},     {108.f, 105.f, "-21dB"},
};

constexpr Mark kStdMarks[] = {
    {0.f, -104.f, "-42dB"}, {0.f, -39.f, "-30dB"}, {0.f, 30.f, "-18dB"},
    {0.f, 105.f, "-6dB"},   {0.f, 142.f, "0dB"},
};

// A label box 20 × 10 centred 10 units above the frame's centre; the text may rise above it.
void DrawLabel(IGraphics& g, const IText& text, float mx, float my, const Mark& mark) {
  // With the centre at (350, 187), the -1dB label is centred on x = 246 and gets the box 236 to
  // 256 by 172 to 182.
  g.DrawText(text, mark.label, {mx + mark.labelX - 10.f, my - 15.f, mx + mark.labelX + 10.f, my - 5.f});
}

} // namespace

GRMeterFrame::GRMeterFrame(const IRECT& bounds)
    : IControl(bounds, kNoParameter, nullptr), mLabelText(kFrameLabelText) {}

void GRMeterFrame::Draw(IGraphics& g) {
  g.DrawCachedLayer(mLayer, mRECT, [&] { DrawScale(g); });
}

void GRMeterFrame::DrawScale(IGraphics& g) {
  const float mx = (mRECT.L + mRECT.R) / 2.f, my = (mRECT.T + mRECT.B) / 2.f;
  for (const Mark& mark : kGRMarks) {
    g.FillRect(kTickColor, {mx + mark.tickX - 1.f, my - 5.5f, mx + mark.tickX + 1.f, my + 21.5f});
    DrawLabel(g, mLabelText, mx, my, mark);
  }
}

StdMeterFrame::StdMeterFrame(const IRECT& bounds)
    : IControl(bounds, kNoParameter, nullptr), mLabelText(kFrameLabelText) {}

void StdMeterFrame::Draw(IGraphics& g) {
  g.DrawCachedLayer(mLayer, mRECT, [&] { DrawScale(g); });
}

void StdMeterFrame::DrawScale(IGraphics& g) {
  const float mx = (mRECT.L + mRECT.R) / 2.f, my = (mRECT.T + mRECT.B) / 2.f;
  for (const Mark& mark : kStdMarks)
    DrawLabel(g, mLabelText, mx, my, mark);
}
