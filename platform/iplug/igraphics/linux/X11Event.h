#pragma once

#include <cstdint>

namespace iplug::igraphics {

// One event of an editor window, in window pixels. Every X event the window takes becomes one of
// these, handed to the window's one handler on the thread that reads the events.
struct X11Event {
  enum class Kind {
    Exposed,      // x, y, width, height: a part of the window to show again
    MouseDown,    // x, y, button, doubleClick, modifiers
    MouseUp,      // x, y, button, modifiers
    MouseMove,    // x, y, buttons held, modifiers
    MouseLeave,   // the pointer left the window
    Wheel,        // x, y, wheel, modifiers
    KeyDown,      // keysym, text, modifiers
    Resized,      // width, height: the window's new size
    CloseRequest, // top-level windows only: the user closed it
    FocusLost,
  };

  // Buttons as X numbers them.
  static constexpr int kLeft = 1, kMiddle = 2, kRight = 3;

  Kind kind = Kind::Exposed;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int button = 0;
  bool doubleClick = false; // second press of one button, close in time and place
  bool leftHeld = false;    // MouseMove: a drag rather than a hover
  bool rightHeld = false;
  float wheel = 0.f; // notches, positive away from the user
  uint32_t keysym = 0;
  char text[5] = {}; // the key's characters as UTF-8 (one character), when it has any
  bool shift = false;
  bool control = false;
  bool alt = false;
};

} // namespace iplug::igraphics
