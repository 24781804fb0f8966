/*
 * Places the editor's "?" buttons and shows a message box with the matching help text when one is
 * clicked. Two tables drive it: kHelpButtonPlaces gives each button an offset and an entry number,
 * and kHelpEntries holds the titles and texts. AttachHelpButtons turns each entry number into a
 * ShowHelp action while the editor is being built, so a click has nothing left to search for.
 */
#include "editor/HelpButtons.h"

#include <utility>

#include "iplug/igraphics/IGraphics.h"
#include "iplug/igraphics/controls/IVButtonControl.h"

using namespace iplug::igraphics;

// Buttons refer to these by position, counted from 1, so inserting or moving an entry means
// renumbering kHelpButtonPlaces. Several entries serve two buttons, one for each side.
const HelpEntry kHelpEntries[kNumHelpEntries] = {
    {"Pressure", "Pressure determines at what point the compressor activates, ie the threshold"},
    {"Speed", "Speed controls how fast the compressor acts, both attack and release times"},
    {"Mewiness",
     "Mewiness manages the way that the ratio engages, with high levels giving vari-mu like behaviour"},
    {"PawClaw",
     "PawClaw controls how mewiness acts on transients, the claw end clamps down and the paw end lets "
     "them through more"},
    {"Makeup gain", "Makeup gain is the gain applied after any compression has been done"},
    {"Gain Reduction Limit", "The gain reduction limit causes the compressor to have a cap on how much gain "
                             "reduction it will do.\nA zero value will cause the gain reduction limit to be "
                             "disabled."},
    {"Sidechain Filter",
     "This is a high pass filter controlling how the detector responds to low frequencies.\n"
     "This filter is active in either external or internal sidechain mode ,but disabled at "
     "the 30Hz setting"},
    {"Output", "Output controls the main (wet) output level, prior to the dry/wet mix setting"},
    {"Dry-Wet", "Dry wet controls the balance between the dry input signal and the wet output signal"},
    {"External Sidechain", "This switches compressor detection to use the external sidechain"},
    {"Mid/Side", "This changes the channel mode to mid/side mode"},
    {"Soft Clip",
     "Soft Clip activates a soft/safety clipper at the very end of the output chain.\nIf enabled it "
     "will be active at every left/right channel setting"},
    {"", "This allows processing on this side to be enabled or disabled"},
    {"Link",
     "This causes the controls on each of the left and right (or mid and side) sides to be linked\nWhen "
     "first enabled, the current left side settings are copied to the right side"},
    {"Bypass", "This disables all plugin processing, except for the input and output meters"},
};

// Beside the knobs (upper-right corner of each knob box) and below the toggles (right end).
const HelpButtonPlace kHelpButtonPlaces[kNumHelpButtons] = {
    {-315, -255, 1},  {+185, -255, 1},  {-217, -255, 2}, {+283, -255, 2},  {-315, -135, 3}, {+185, -135, 3},
    {-217, -135, 4},  {+283, -135, 4},  {-320, -15, 5},  {+180, -15, 5},   {-217, -15, 6},  {+283, -15, 6},
    {-165, +155, 7},  {+129, +155, 8},  {+233, +155, 9}, {-70, +234, 10},  {+30, +234, 11}, {+375, +176, 12},
    {-266, +139, 13}, {+255, +139, 13}, {-35, +139, 14}, {+365, -191, 15},
};

// N counts from 1, hence the N - 1 into the table. The splash runs even when there is no graphics
// context to show a box.
template <int N> void ShowHelp<N>::operator()(IControl* caller) const {
  SplashClickActionFunc(caller);
  if (graphics)
    graphics->ShowMessageBox(kHelpEntries[N - 1].text, kHelpEntries[N - 1].title, kMB_OK, nullptr);
}

namespace {

// Turns an entry number known only at run time into a ShowHelp type fixed at compile time, by
// comparing it with every N + 1 in the sequence. Entry 3 matches at N = 2 and gives ShowHelp<3>,
// which reads kHelpEntries[2], "Mewiness". A number outside the table matches nothing and leaves
// the action empty.
template <int... N>
IActionFunction HelpAction(IGraphics& graphics, int entry, std::integer_sequence<int, N...>) {
  IActionFunction action;
  ((entry == N + 1 ? (action = ShowHelp<N + 1>{&graphics}, 0) : 0), ...);
  return action;
}

} // namespace

void AttachHelpButtons(IGraphics& graphics, const IVStyle& style) {
  const float cx = (0.f + static_cast<float>(graphics.Width())) * 0.5f;
  const float cy = (0.f + static_cast<float>(graphics.Height())) * 0.5f;
  // A 23 by 23 box in the middle of the editor, which each place then shifts. At 800 by 534 its
  // corner is (388.5, 255.5), and the offset -315, -255 moves that to (73.5, 0.5).
  const IRECT centred(cx - 11.5f, cy - 11.5f, (cx - 11.5f) + 23.f, (cy - 11.5f) + 23.f);
  for (const HelpButtonPlace& place : kHelpButtonPlaces) {
    IActionFunction action =
        HelpAction(graphics, place.entry, std::make_integer_sequence<int, kNumHelpEntries>{});
    // The graphics context owns the control once attached and deletes it, so it is not freed here.
    graphics.AttachControl(new IVButtonControl(centred.GetTranslated(place.dx, place.dy), std::move(action),
                                               "?", style, true, true, EVShape::Rectangle));
  }
}
