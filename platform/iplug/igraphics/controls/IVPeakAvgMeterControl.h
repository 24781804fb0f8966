#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "iplug/IPeakAvgSender.h"
#include "iplug/igraphics/IControl.h"
#include "iplug/igraphics/IGraphics.h"
#include "iplug/igraphics/controls/IVectorBase.h"

namespace iplug::igraphics {

// A level meter of MAXNC channels fed by a peak/average sender's messages (identifier 0): each
// channel's average as its bar and its peak as a marker, both at (20 log10 |x| - low) /
// (high - low) of the track, limited to 0..1. Marks (whole dB) inside the range are drawn as
// lines with their value as "%i dB" in the default text.
template <int MAXNC = 1> class IVPeakAvgMeterControl : public IControl, public IVectorBase {
public:
  using Message = PeakAvgMessage<MAXNC>;

  IVPeakAvgMeterControl(const IRECT& bounds, const char* label = "", const IVStyle& style = DEFAULT_STYLE,
                        EDirection dir = kVertical, std::initializer_list<const char*> trackNames = {},
                        int /*totalNSegs*/ = 0, float lowRangeDB = -72.f, float highRangeDB = 12.f,
                        std::initializer_list<int> markers = {0, -6, -12, -24, -48})
      : IControl(bounds), IVectorBase(style), mDirection(dir), mLowDB(lowRangeDB), mHighDB(highRangeDB),
        mMarks(markers) {
    SetLabelStr(label);
    for (const char* name : trackNames)
      mTrackNames.emplace_back(name ? name : "");
    SetIgnoreMouse(true);
  }

  void OnMsgFromDelegate(int msgTag, int dataSize, const void* data) override {
    if (msgTag != 0 || !data || dataSize < static_cast<int>(sizeof(Message)))
      return;
    Message m;
    std::memcpy(&m, data, sizeof(m));
    const int first = std::clamp(m.chanOffset, 0, MAXNC);
    const int last = std::clamp(first + std::clamp(m.nChans, 0, MAXNC), 0, MAXNC);
    bool changed = false;
    for (int c = first; c < last; ++c) {
      const PeakAvg v = m.vals[c - first];
      changed |= v.peak != mLevels[c].peak || v.avg != mLevels[c].avg;
      mLevels[c] = v;
    }
    if (changed)
      SetDirty(false);
  }

  // Where a level lies on the track, 0 to 1.
  float Fraction(float level) const {
    const float magnitude = std::fabs(level);
    if (!(magnitude > 0.f) || !std::isfinite(magnitude) || mHighDB <= mLowDB)
      return 0.f;
    return std::clamp((20.f * std::log10(magnitude) - mLowDB) / (mHighDB - mLowDB), 0.f, 1.f);
  }
  PeakAvg GetLevel(int channel) const { return mLevels[std::clamp(channel, 0, MAXNC - 1)]; }
  float GetLowDB() const { return mLowDB; }
  float GetHighDB() const { return mHighDB; }
  const std::vector<int>& GetMarks() const { return mMarks; }
  EDirection GetDirection() const { return mDirection; }

  // The area the channel tracks share: the bounds below the label.
  IRECT TracksRECT() const {
    IRECT r = mRECT;
    if (mStyle.showLabel && !mLabelStr.empty())
      r = r.GetReducedFromTop(std::ceil(mStyle.labelText.mSize * 1.1f));
    return r.GetPadded(0.f, 0.f, 0.f, -1.f);
  }
  IRECT TrackRECT(int channel) const {
    const IRECT all = TracksRECT();
    constexpr float gap = 2.f;
    if (mDirection == kHorizontal) {
      const float h = (all.H() - gap * (MAXNC - 1)) / MAXNC;
      const float t = all.T + channel * (h + gap);
      return {all.L, t, all.R, t + h};
    }
    const float w = (all.W() - gap * (MAXNC - 1)) / MAXNC;
    const float l = all.L + channel * (w + gap);
    return {l, all.T, l + w, all.B};
  }

  // Only the bars and peak markers move: what lies under and over them is drawn once into two
  // layers. The tracks do not overlap, so drawing track by track or layer by layer is the same.
  void Draw(IGraphics& g) override {
    g.DrawCachedLayer(mUnder, mRECT, [&] {
      DrawLabel(g);
      for (int c = 0; c < MAXNC; ++c)
        g.FillRect(IColor(110, 0, 0, 0), TrackRECT(c)); // square corners: cairo's fast path for boxes
    });
    for (int c = 0; c < MAXNC; ++c)
      DrawLevels(g, c);
    g.DrawCachedLayer(mOver, mRECT, [&] {
      for (int c = 0; c < MAXNC; ++c)
        DrawTrackOverlay(g, c);
      DrawMarks(g);
    });
  }

private:
  // The part of a track from its low end up to a fraction.
  IRECT Filled(const IRECT& track, float frac) const {
    return mDirection == kHorizontal ? track.GetFromLeft(track.W() * frac)
                                     : track.GetFromBottom(track.H() * frac);
  }

  void DrawLevels(IGraphics& g, int c) {
    const IRECT track = TrackRECT(c);
    const IColor& fg = mStyle.GetColor(kFG);
    const float avg = Fraction(mLevels[c].avg);
    if (avg > 0.f) {
      const IRECT bar = Filled(track, avg);
      g.FillVerticalGradient(fg.LerpTo(COLOR_WHITE, 0.18f), fg.LerpTo(COLOR_BLACK, 0.12f), bar, 0.f);
    }
    const float peak = Fraction(mLevels[c].peak);
    if (peak > 0.f) {
      const IColor& marker = mStyle.GetColor(kPR);
      if (mDirection == kHorizontal) {
        const float x = std::clamp(track.L + track.W() * peak, track.L + 1.f, track.R - 1.f);
        g.DrawLine(marker, x, track.T, x, track.B, 2.f);
      } else {
        const float y = std::clamp(track.B - track.H() * peak, track.T + 1.f, track.B - 1.f);
        g.DrawLine(marker, track.L, y, track.R, y, 2.f);
      }
    }
  }

  void DrawTrackOverlay(IGraphics& g, int c) {
    const IRECT track = TrackRECT(c);
    if (mStyle.drawFrame)
      g.DrawRect(mStyle.GetColor(kFR).WithOpacity(0.55f * mStyle.GetColor(kFR).A / 255.f), track,
                 mStyle.frameThickness);
    if (c < static_cast<int>(mTrackNames.size()) && !mTrackNames[c].empty())
      g.DrawText(mStyle.labelText.WithSize(std::min(mStyle.labelText.mSize, track.H())),
                 mTrackNames[c].c_str(), track);
  }

  void DrawMarks(IGraphics& g) {
    const IRECT all = TracksRECT();
    for (int mark : mMarks) {
      const float frac = (mark - mLowDB) / (mHighDB - mLowDB);
      if (!(frac >= 0.f && frac <= 1.f))
        continue;
      char text[32];
      std::snprintf(text, sizeof(text), "%i dB", mark);
      if (mDirection == kHorizontal) {
        const float x = all.L + all.W() * frac;
        g.DrawLine(IColor(90, 0, 0, 0), x, all.T, x, all.B, 1.f);
        if (mStyle.showValue)
          g.DrawText(DEFAULT_TEXT, text, {x - 30.f, all.T, x + 30.f, all.B});
      } else {
        const float y = all.B - all.H() * frac;
        g.DrawLine(IColor(90, 0, 0, 0), all.L, y, all.R, y, 1.f);
        if (mStyle.showValue)
          g.DrawText(DEFAULT_TEXT, text, {all.L, y - 10.f, all.R, y + 10.f});
      }
    }
  }

  EDirection mDirection;
  float mLowDB, mHighDB;
  std::vector<int> mMarks;
  std::vector<std::string> mTrackNames;
  std::array<PeakAvg, MAXNC> mLevels{};
  ILayerPtr mUnder, mOver;
};

} // namespace iplug::igraphics
