#pragma once

namespace iplug {

// What a plug-in tells the framework about itself; handed to the wrapper's constructor.
// Field order is part of the contract with the product.
struct Config {
  int paramCount = 0;
  int presetCount = 0;
  const char* channelIOs = ""; // "in-out" configurations separated by blanks, buses by '.'
  const char* pluginName = "";
  const char* productName = "";
  const char* mfrName = "";
  int vendorVersion = 0; // major << 16 | minor << 8 | patch
  int uniqueId = 0;      // four characters, first in the most significant byte
  int mfrId = 0;         // packed the same way
  int latency = 0;       // samples
  bool receivesMidi = false;
  bool sendsMidi = false;
  bool mpe = false;
  bool stateChunks = false;
  int pluginType = 0; // 0: audio effect
  bool hasEditor = false;
  int editorWidth = 0;
  int editorHeight = 0;
  int editorMinWidth = 0;
  int editorMaxWidth = 0;
  int editorMinHeight = 0;
  int editorMaxHeight = 0;
  bool hostCanResizeEditor = false;
  const char* bundleId = "";
};

// Packs four characters as a 32-bit code, first character in the most significant byte.
constexpr int FourCharCode(const char (&c)[5]) {
  return static_cast<int>((static_cast<unsigned>(static_cast<unsigned char>(c[0])) << 24) |
                          (static_cast<unsigned>(static_cast<unsigned char>(c[1])) << 16) |
                          (static_cast<unsigned>(static_cast<unsigned char>(c[2])) << 8) |
                          static_cast<unsigned>(static_cast<unsigned char>(c[3])));
}

} // namespace iplug
