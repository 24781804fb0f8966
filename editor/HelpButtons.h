#pragma once

namespace iplug::igraphics {
class IControl;
class IGraphics;
struct IVStyle;
} // namespace iplug::igraphics

// One help entry: a title and its text.
struct HelpEntry {
  const char* title;
  const char* text;
};

inline constexpr int kNumHelpEntries = 15;
// The entries, numbered from 1 as the buttons name them: kHelpEntries[n - 1].
extern const HelpEntry kHelpEntries[kNumHelpEntries];

// One help button's place: offset from the centred 23 × 23 box, and its entry (1 to 15).
struct HelpButtonPlace {
  float dx, dy;
  int entry;
};
inline constexpr int kNumHelpButtons = 22;
extern const HelpButtonPlace kHelpButtonPlaces[kNumHelpButtons];

// The button action of entry N: the splash, then the entry in a message box with one OK button.
// It holds only the context that holds its button.
template <int N> struct ShowHelp {
  static_assert(N >= 1 && N <= kNumHelpEntries);
  iplug::igraphics::IGraphics* graphics;
  void operator()(iplug::igraphics::IControl* caller) const;
};

// Attaches the 22 help buttons, in table order, with the given style.
void AttachHelpButtons(iplug::igraphics::IGraphics& graphics, const iplug::igraphics::IVStyle& style);
