#pragma once

#include <cstddef>
#include <optional>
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

// The most samples (frames times channels) one file may hold here: half a gigabyte as 64-bit
// samples. Longer files are refused before anything is allocated.
inline constexpr size_t kMaxFileSamples = size_t{1} << 26;

// Any file type the audio library reads. Errors name the file and say what is wrong.
bool ReadAudioFile(const std::string& path, AudioData& data, std::string& error);

// The file type follows the extension: .wav, .flac, .ogg (Vorbis), .aiff or .aif, in any letter
// case; any other is refused. Integer formats clip instead of wrapping. FLAC holds pcm16 and
// pcm24 only (pcm24 by default); Vorbis has no sample format of its own to choose.
// No format: the type's own default (float for WAV and AIFF).
bool WriteAudioFile(const std::string& path, const AudioData& data, std::optional<SampleFormat> format,
                    std::string& error);

// Whether WriteAudioFile writes this type in this format; false with the reason. Nothing is
// touched on disk.
bool CheckOutputType(const std::string& path, std::optional<SampleFormat> format, std::string& error);

} // namespace plughost
