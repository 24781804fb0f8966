/*
 * Moves audio between files and one vector per channel, using libsndfile, which works on
 * interleaved frames. Both directions go through a temporary interleaved buffer of doubles, and
 * failures come back as false with a message that starts with the path.
 */
#include "AudioFile.h"

#include <cmath>
#include <memory>

#include <sndfile.h>

namespace plughost {

namespace {

struct SndFileCloser {
  void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndFilePtr = std::unique_ptr<SNDFILE, SndFileCloser>;

int FormatCode(SampleFormat format) {
  switch (format) {
  case SampleFormat::Float64:
    return SF_FORMAT_WAV | SF_FORMAT_DOUBLE;
  case SampleFormat::Pcm16:
    return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  case SampleFormat::Pcm24:
    return SF_FORMAT_WAV | SF_FORMAT_PCM_24;
  // Float32 leaves the switch for the return below, which also catches a value outside the
  // enumeration.
  case SampleFormat::Float32:
    break;
  }
  return SF_FORMAT_WAV | SF_FORMAT_FLOAT;
}

} // namespace

bool ReadAudioFile(const std::string& path, AudioData& data, std::string& error) {
  // libsndfile requires the format field to be zero when opening a file for reading.
  SF_INFO info{};
  SndFilePtr file(sf_open(path.c_str(), SFM_READ, &info));
  if (!file) {
    // Without a handle, the null argument asks for the error of the failed open.
    error = path + ": " + sf_strerror(nullptr);
    return false;
  }
  if (info.channels <= 0 || info.frames < 0 || info.samplerate <= 0) {
    error = path + ": no usable audio";
    return false;
  }
  std::vector<double> interleaved(static_cast<size_t>(info.frames) * info.channels);
  // Fewer frames may arrive than the header promises, so the channels are sized by the count
  // actually read.
  sf_count_t frames = sf_readf_double(file.get(), interleaved.data(), info.frames);
  if (frames < 0)
    frames = 0;
  data.sampleRate = info.samplerate;
  data.channels.assign(info.channels, std::vector<double>(static_cast<size_t>(frames)));
  // In a stereo file, frame 3 of channel 1 comes from index 3 * 2 + 1 = 7.
  for (sf_count_t i = 0; i < frames; ++i)
    for (int c = 0; c < info.channels; ++c)
      data.channels[c][i] = interleaved[static_cast<size_t>(i) * info.channels + c];
  return true;
}

bool WriteAudioFile(const std::string& path, const AudioData& data, SampleFormat format, std::string& error) {
  const int channelCount = static_cast<int>(data.channels.size());
  // Written as a negated comparison so that a NaN rate is refused too.
  if (channelCount == 0 || !(data.sampleRate >= 1.0)) {
    error = path + ": nothing to write";
    return false;
  }
  const size_t frames = data.Frames();
  // Checked before opening, because opening for writing truncates an existing file.
  for (const auto& channel : data.channels)
    if (channel.size() != frames) {
      error = path + ": channels of different lengths";
      return false;
    }
  SF_INFO info{};
  info.samplerate = static_cast<int>(std::lround(data.sampleRate));
  info.channels = channelCount;
  info.format = FormatCode(format);
  SndFilePtr file(sf_open(path.c_str(), SFM_WRITE, &info));
  if (!file) {
    error = path + ": " + sf_strerror(nullptr);
    return false;
  }
  // Must precede the write: without it, samples beyond full scale would wrap around in the integer
  // formats.
  sf_command(file.get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);
  std::vector<double> interleaved(frames * channelCount);
  for (size_t i = 0; i < frames; ++i)
    for (int c = 0; c < channelCount; ++c)
      interleaved[i * channelCount + c] = data.channels[c][i];
  if (sf_writef_double(file.get(), interleaved.data(), static_cast<sf_count_t>(frames)) !=
      static_cast<sf_count_t>(frames)) {
    error = path + ": " + sf_strerror(file.get());
    return false;
  }
  return true;
}

} // namespace plughost
