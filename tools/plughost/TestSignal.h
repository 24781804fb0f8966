#pragma once

#include "AudioFile.h"

namespace plughost {

// A stereo signal for demonstrations: 220 Hz on the left and 330 Hz on the right, whose level
// steps between -30 dBFS and -3 dBFS every half second, so that a compressor's work is plain to
// see and hear.
AudioData MakeTestSignal(double seconds, double sampleRate);

} // namespace plughost
