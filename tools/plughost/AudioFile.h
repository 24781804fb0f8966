#pragma once

#include <string>
#include <vector>

namespace plughost {

// Non-interleaved audio, samples as read (integer formats scaled to -1..1).
struct AudioData {
  double sampleRate = 0.0;
  std::vector<std::vector<double>> channels;

  size_t Frames() const { return channels.empty() ? 0 : channels.front().size(); }
};

enum class SampleFormat { Float32, Float64, Pcm16, Pcm24 };

bool ReadAudioFile(const std::string& path, AudioData& data, std::string& error);
// WAV in the given sample format; integer formats clip instead of wrapping.
bool WriteAudioFile(const std::string& path, const AudioData& data, SampleFormat format, std::string& error);

} // namespace plughost
