#pragma once

#include <cstdint>

namespace iplug {

// One short MIDI message: status byte and two data bytes, at a frame offset in its block.
struct IMidiMsg {
  int offset = 0;
  uint8_t status = 0;
  uint8_t data1 = 0;
  uint8_t data2 = 0;

  int Channel() const { return status & 0x0f; }
  bool IsChannelMessage() const { return status >= 0x80 && status < 0xf0; }
};

} // namespace iplug
