/*
 * Holds the look of the vector controls as one plain value. The With methods leave the style they
 * are called on alone and return a changed copy, so they chain:
 * DEFAULT_STYLE.WithDrawFrame(false).WithColor(kFG, c) builds a new style while the shared
 * constant stays as it is. An EVColor role doubles as the index into the colour array.
 */
#pragma once

#include <array>

#include "iplug/igraphics/IGraphicsStructs.h"

namespace iplug::igraphics {

// The roles of a vector control's nine colours, in order.
enum EVColor { kBG = 0, kFG, kPR, kFR, kHL, kSH, kX1, kX2, kX3, kNumVColors };

using IVColorSpec = std::array<IColor, kNumVColors>;

// Filled by position in EVColor order, so the sixth entry, black at alpha 60, is kSH. A role added
// in the middle of the enum needs its colour at the same place here.
inline constexpr IVColorSpec DEFAULT_COLOR_SPEC = {COLOR_TRANSPARENT, COLOR_MID_GRAY,    COLOR_LIGHT_GRAY,
                                                   COLOR_DARK_GRAY,   COLOR_TRANSLUCENT, IColor(60, 0, 0, 0),
                                                   COLOR_BLACK,       COLOR_GREEN,       COLOR_BLUE};

// The style of the vector controls: six flags, five measures, nine colours, two text records.
struct IVStyle {
  bool hideCursor = true;
  bool showLabel = true;
  bool showValue = true;
  bool drawFrame = true;
  bool drawShadows = true;
  bool emboss = false;
  float roundness = 0.f;
  float frameThickness = 1.f;
  float shadowOffset = 3.f;
  float widgetFrac = 1.f;
  float angle = 0.f;
  IVColorSpec colorSpec = DEFAULT_COLOR_SPEC;
  IText labelText = DEFAULT_LABEL_TEXT;
  IText valueText = DEFAULT_VALUE_TEXT;

  IVStyle() = default;
  // Not explicit, so a bare colour spec converts to a style; flags and measures keep their member
  // defaults.
  IVStyle(const IVColorSpec& colors, const IText& label = DEFAULT_LABEL_TEXT,
          const IText& value = DEFAULT_VALUE_TEXT)
      : colorSpec(colors), labelText(label), valueText(value) {}

  // The index is not checked: kNumVColors is the count, not a role, and would read past the end.
  const IColor& GetColor(EVColor role) const { return colorSpec[role]; }
  IVStyle WithColor(EVColor role, const IColor& c) const {
    IVStyle s = *this;
    s.colorSpec[role] = c;
    return s;
  }
  IVStyle WithLabelText(const IText& t) const {
    IVStyle s = *this;
    s.labelText = t;
    return s;
  }
  IVStyle WithValueText(const IText& t) const {
    IVStyle s = *this;
    s.valueText = t;
    return s;
  }
  IVStyle WithDrawFrame(bool on) const {
    IVStyle s = *this;
    s.drawFrame = on;
    return s;
  }
  IVStyle WithDrawShadows(bool on) const {
    IVStyle s = *this;
    s.drawShadows = on;
    return s;
  }
};

inline const IVStyle DEFAULT_STYLE{};

} // namespace iplug::igraphics
