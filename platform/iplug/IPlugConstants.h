#pragma once

namespace iplug {

// The engine works in 64-bit samples throughout.
using sample = double;

// Where a parameter change comes from. The framework knows it for every notice; hooks use it
// to tell audio-thread deliveries and state recall apart from everything else.
enum EParamSource {
  kReset,        // the reset notice at initialisation or activation (main thread)
  kHost,         // host change delivered on the main thread
  kHostAudio,    // host change delivered with an audio block, on the audio thread
  kPresetRecall, // state recall (main thread)
  kUI,           // editor gesture (main thread)
};

enum ERoute { kInput = 0, kOutput = 1 };

// Widest channel layout the framework hands the product: main pair plus sidechain pair in,
// one stereo pair out.
inline constexpr int kMaxInputChannels = 4;
inline constexpr int kMaxOutputChannels = 2;

} // namespace iplug
