#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <limits>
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

  // Only what moved is marked for drawing: between each bar's old and new end and around its
  // marker's old and new place. Levels that move nothing on the track mark nothing.
  void OnMsgFromDelegate(int msgTag, int dataSize, const void* data) override {
    if (msgTag != 0 || !data || dataSize < static_cast<int>(sizeof(Message)))
      return;
    Message m;
    std::memcpy(&m, data, sizeof(m));
    const int first = std::clamp(m.chanOffset, 0, MAXNC);
    const int last = std::clamp(first + std::clamp(m.nChans, 0, MAXNC), 0, MAXNC);
    for (int c = first; c < last; ++c) {
      const IRECT track = TrackRECT(c);
      const Reach was = ReachOf(track, mLevels[c]);
      mLevels[c] = m.vals[c - first];
      const Reach now = ReachOf(track, mLevels[c]);
      if (!(was == now))
        SetDirtyPart(Between(track, was, now));
    }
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
  // Where a channel's bar ends and its peak marker lies on a track, in editor units along the
  // track's direction. A bar of zero length ends at the low end; a zero peak has no marker.
  struct Reach {
    float barEnd, marker;
    bool hasMarker;
    bool operator==(const Reach& o) const {
      return barEnd == o.barEnd && hasMarker == o.hasMarker && (!hasMarker || marker == o.marker);
    }
  };
  static constexpr float kMarkerHalfWidth = 1.f;

  Reach ReachOf(const IRECT& track, const PeakAvg& level) const {
    Reach r{};
    const float avg = Fraction(level.avg), peak = Fraction(level.peak);
    r.hasMarker = peak > 0.f;
    if (mDirection == kHorizontal) {
      r.barEnd = track.L + track.W() * avg;
      if (r.hasMarker)
        r.marker = std::clamp(track.L + track.W() * peak, track.L + 1.f, track.R - 1.f);
    } else {
      r.barEnd = track.B - track.H() * avg;
      if (r.hasMarker)
        r.marker = std::clamp(track.B - track.H() * peak, track.T + 1.f, track.B - 1.f);
    }
    return r;
  }

  // What differs on a track between two reaches: the stretch between the bar's ends if they
  // differ and around the markers' places if those do, across the whole track.
  IRECT Between(const IRECT& track, const Reach& a, const Reach& b) const {
    float lo = std::numeric_limits<float>::infinity(), hi = -lo;
    if (a.barEnd != b.barEnd) {
      lo = std::min(a.barEnd, b.barEnd);
      hi = std::max(a.barEnd, b.barEnd);
    }
    if (a.hasMarker != b.hasMarker || (a.hasMarker && a.marker != b.marker))
      for (const Reach* r : {&a, &b})
        if (r->hasMarker) {
          lo = std::min(lo, r->marker - kMarkerHalfWidth);
          hi = std::max(hi, r->marker + kMarkerHalfWidth);
        }
    return mDirection == kHorizontal ? IRECT(lo, track.T, hi, track.B) : IRECT(track.L, lo, track.R, hi);
  }

  void DrawLevels(IGraphics& g, int c) {
    const IRECT track = TrackRECT(c);
    const Reach reach = ReachOf(track, mLevels[c]);
    const IColor& fg = mStyle.GetColor(kFG);
    const IRECT bar = mDirection == kHorizontal ? IRECT(track.L, track.T, reach.barEnd, track.B)
                                                : IRECT(track.L, reach.barEnd, track.R, track.B);
    if (!bar.Empty())
      g.FillVerticalGradient(fg.LerpTo(COLOR_WHITE, 0.18f), fg.LerpTo(COLOR_BLACK, 0.12f), bar, 0.f);
    if (reach.hasMarker) {
      const IColor& marker = mStyle.GetColor(kPR);
      if (mDirection == kHorizontal)
        g.DrawLine(marker, reach.marker, track.T, reach.marker, track.B, 2.f * kMarkerHalfWidth);
      else
        g.DrawLine(marker, track.L, reach.marker, track.R, reach.marker, 2.f * kMarkerHalfWidth);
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
