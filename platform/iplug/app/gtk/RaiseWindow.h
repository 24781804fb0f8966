#pragma once

namespace iplug {

// Asks the window manager to bring an X window forward, on the display of $DISPLAY. False
// when there is no display or the window is gone.
bool RaiseWindow(unsigned long windowId);

} // namespace iplug
