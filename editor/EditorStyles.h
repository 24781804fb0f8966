#pragma once

#include "iplug/igraphics/IVStyle.h"

// The editor's colours.
namespace EditorColors {
using iplug::igraphics::IColor;
inline constexpr IColor kTransparent(0, 0, 0, 0);
inline constexpr IColor kBlack(255, 0, 0, 0);
inline constexpr IColor kWhite(255, 255, 255, 255);
inline constexpr IColor kAmber(255, 246, 213, 49);
inline constexpr IColor kRed(255, 255, 0, 0);
inline constexpr IColor kBlue(255, 0, 0, 255);
inline constexpr IColor kGreen(255, 0, 255, 0);
inline constexpr IColor kPanelGrey(255, 35, 35, 35);
inline constexpr IColor kGrey(255, 127, 127, 127);
inline constexpr IColor kLightGrey(255, 240, 240, 240);
inline constexpr IColor kMidGrey(255, 200, 200, 200);
inline constexpr IColor kDarkGrey(255, 70, 70, 70);
inline constexpr IColor kLevelGreen(255, 116, 254, 0);
inline constexpr IColor kLevelOrange(255, 255, 147, 0);
inline constexpr IColor kReductionRed(255, 232, 43, 0);
inline constexpr IColor kTranslucent(10, 0, 0, 0);
inline constexpr IColor kShadow(60, 0, 0, 0);
} // namespace EditorColors

// The style records the layout builds at every opening.
struct EditorStyles {
  iplug::igraphics::IVStyle baseStyle, toggleStyle, helpButtonStyle;
  iplug::igraphics::IVStyle outputMeterStyle, inputMeterStyle, grMeterStyle;
};

EditorStyles MakeEditorStyles();
// The style of a label: the framework's defaults without frame or shadows, the value text given.
iplug::igraphics::IVStyle MakeLabelStyle(float size, const iplug::igraphics::IColor& color);
