#pragma once

#include <cstdint>

namespace iplug::igraphics {

// One event of an editor window, in window pixels. Every window message the window takes that
// concerns what it shows becomes one of these, handed to the window's one handler.
struct Win32Event {
  enum class Kind {
    MouseDown,   // x, y, button, doubleClick, modifiers
    MouseUp,     // x, y, button, modifiers
    MouseMove,   // x, y, buttons held, modifiers
    MouseLeave,  // the pointer left the window
    Wheel,       // x, y (in the window, already turned from screen coordinates), wheel, modifiers
    KeyDown,     // virtualKey, text, modifiers
    CaptureLost, // a press lost the mouse to another window (a modal box, the system)
    Frame,       // the frame timer
    DpiChanged,  // dpi: the window's new DPI
  };

  static constexpr int kLeft = 1, kMiddle = 2, kRight = 3;

  Kind kind = Kind::Frame;
  int x = 0;
  int y = 0;
  int button = 0;
  bool doubleClick = false;
  bool leftHeld = false;
  bool rightHeld = false;
  float wheel = 0.f;  // notches, positive away from the user
  int virtualKey = 0; // Windows' key code, which the graphics context's codes follow
  char text[5] = {};  // the key's character as UTF-8, when it has one
  bool shift = false;
  bool control = false;
  bool alt = false;
  int dpi = 96;
};

} // namespace iplug::igraphics
