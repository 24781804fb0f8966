/*
 * Moves audio between disk and memory through libsndfile, which works on interleaved samples while
 * AudioData keeps each channel apart. A table keyed by extension decides what can be written:
 * CheckOutputType applies it without opening anything, and WriteAudioFile repeats that check
 * before its own, so asking early is optional. ReadAudioFile does not consult the table. Failures
 * return false with a message in error.
 */
#include "AudioFile.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <memory>

#include <sndfile.h>

#include "FileChecks.h"

namespace plughost {

namespace {

// unique_ptr calls this only for a non-null handle, so a failed sf_open never reaches sf_close.
struct SndFileCloser {
  void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndFilePtr = std::unique_ptr<SNDFILE, SndFileCloser>;

struct FileType {
  const char* extension;
  int container;
  bool takesFloat;   // float and double samples
  bool takesFormats; // any sample format at all (Vorbis has none to choose)
  // Used when the caller names no format. For .ogg it never reaches the file, whose subtype is
  // then Vorbis regardless.
  SampleFormat fallback;
};

// Extensions stay in lower case with their dot, because TypeOf lowers the path's extension before
// comparing.
const FileType kFileTypes[] = {
    {".wav", SF_FORMAT_WAV, true, true, SampleFormat::Float32},
    {".aiff", SF_FORMAT_AIFF, true, true, SampleFormat::Float32},
    {".aif", SF_FORMAT_AIFF, true, true, SampleFormat::Float32},
    {".flac", SF_FORMAT_FLAC, false, true, SampleFormat::Pcm24},
    {".ogg", SF_FORMAT_OGG, false, false, SampleFormat::Float32},
};

// Returns a row of the static table, or null for an extension that is missing or not listed. Only
// the last suffix counts: "take.1.WAV" gives ".WAV", then ".wav".
const FileType* TypeOf(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  // The lambda takes unsigned char because std::tolower is undefined for the negative values that
  // non-ASCII bytes can have as plain char.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const FileType& type : kFileTypes)
    if (extension == type.extension)
      return &type;
  return nullptr;
}

int SubtypeCode(SampleFormat format) {
  switch (format) {
  case SampleFormat::Float64:
    return SF_FORMAT_DOUBLE;
  case SampleFormat::Pcm16:
    return SF_FORMAT_PCM_16;
  case SampleFormat::Pcm24:
    return SF_FORMAT_PCM_24;
  case SampleFormat::Float32:
    break;
  }
  return SF_FORMAT_FLOAT;
}

// The audio library's own words, in brackets after ours.
std::string LibraryReason(SNDFILE* file) {
  // With a null file the library reports its last failed open; with an open handle, that handle's
  // own error.
  std::string reason = sf_strerror(file);
  return reason.empty() ? "" : " (" + reason + ")";
}

} // namespace

bool CheckOutputType(const std::string& path, std::optional<SampleFormat> format, std::string& error) {
  const FileType* type = TypeOf(path);
  if (!type) {
    const std::string extension = std::filesystem::path(path).extension().string();
    error = path + ": " + (extension.empty() ? "no extension" : "unknown extension \"" + extension + "\"") +
            "; the output's type follows it: .wav, .flac, .ogg or .aiff";
    return false;
  }
  // Even an explicit Float32, the .ogg row's fallback, is refused here.
  if (format && !type->takesFormats) {
    error = path + ": .ogg files are Vorbis, which has no sample format to choose; leave out --format";
    return false;
  }
  // A missing format passes, since the FLAC row's fallback is a whole-number one.
  if (format && !type->takesFloat && (*format == SampleFormat::Float32 || *format == SampleFormat::Float64)) {
    error = path + ": FLAC holds whole-number samples only: use --format pcm16 or pcm24";
    return false;
  }
  return true;
}

// Assigns to data only after the checks and the read, so a refused file leaves the caller's
// earlier contents alone.
bool ReadAudioFile(const std::string& path, AudioData& data, std::string& error) {
  if (const std::string why = WhyUnreadable(path); !why.empty()) {
    error = path + ": " + why;
    return false;
  }
  SF_INFO info{};
  SndFilePtr file(sf_open(path.c_str(), SFM_READ, &info));
  if (!file) {
    error = path + ": not an audio file of a type plughost reads" + LibraryReason(nullptr);
    return false;
  }
  if (info.channels <= 0 || info.frames < 0 || info.samplerate <= 0) {
    error = path + ": holds no usable audio (no channels or no sample rate)";
    return false;
  }
  // Dividing the limit avoids a product of frames and channels that could overflow; the check
  // above rules out zero channels. For stereo the limit is 67108864 / 2 = 33554432 frames.
  if (static_cast<uint64_t>(info.frames) > kMaxFileSamples / static_cast<uint64_t>(info.channels)) {
    error = path + ": too long: " + std::to_string(info.frames) + " frames of " +
            std::to_string(info.channels) + " channels; plughost takes at most " +
            std::to_string(kMaxFileSamples) + " samples per file";
    return false;
  }
  std::vector<double> interleaved(static_cast<size_t>(info.frames) * info.channels);
  // May return fewer frames than the header promised. The channels are sized by this count, so no
  // silence is added at the end.
  sf_count_t frames = sf_readf_double(file.get(), interleaved.data(), info.frames);
  if (frames < 0)
    frames = 0;
  data.sampleRate = info.samplerate;
  data.channels.assign(info.channels, std::vector<double>(static_cast<size_t>(frames)));
  // Frame by frame: in stereo, frame 3 of channel 1 comes from index 3 * 2 + 1 = 7.
  for (sf_count_t i = 0; i < frames; ++i)
    for (int c = 0; c < info.channels; ++c)
      data.channels[c][i] = interleaved[static_cast<size_t>(i) * info.channels + c];
  return true;
}

bool WriteAudioFile(const std::string& path, const AudioData& data, std::optional<SampleFormat> format,
                    std::string& error) {
  if (!CheckOutputType(path, format, error))
    return false;
  // TypeOf cannot return null here, as CheckOutputType has just refused unknown extensions.
  const FileType& type = *TypeOf(path);
  const int channelCount = static_cast<int>(data.channels.size());
  // Written as a negation so that a NaN rate is refused too.
  if (channelCount == 0 || !(data.sampleRate >= 1.0)) {
    error = path + ": nothing to write (no channels or no sample rate)";
    return false;
  }
  const size_t frames = data.Frames();
  // Frames() is the first channel's length, and the loop below indexes every channel up to it, so
  // a shorter one would be read past its end.
  for (const auto& channel : data.channels)
    if (channel.size() != frames) {
      error = path + ": the channels to write differ in length";
      return false;
    }
  if (!CheckWritable(path, error))
    return false;
  SF_INFO info{};
  info.samplerate = static_cast<int>(std::lround(data.sampleRate));
  info.channels = channelCount;
  const SampleFormat sampleFormat = format.value_or(type.fallback);
  // Players expect the extensible header in a WAV file of float samples or of more than two
  // channels; the plain one stays for the rest, which every reader takes.
  const bool floating = sampleFormat == SampleFormat::Float32 || sampleFormat == SampleFormat::Float64;
  const int container =
      type.container == SF_FORMAT_WAV && (floating || channelCount > 2) ? SF_FORMAT_WAVEX : type.container;
  info.format = container | (type.takesFormats ? SubtypeCode(sampleFormat) : SF_FORMAT_VORBIS);
  if (!sf_format_check(&info)) {
    error = path + ": this file type cannot hold " + std::to_string(channelCount) + " channels at " +
            std::to_string(info.samplerate) + " Hz in that sample format";
    return false;
  }
  // Opening for writing truncates an existing file, so the format check has to come before this.
  SndFilePtr file(sf_open(path.c_str(), SFM_WRITE, &info));
  if (!file) {
    error = path + ": cannot be written" + LibraryReason(nullptr);
    return false;
  }
  // Set before the first write, because it governs the conversion from double to integer samples
  // as they are written.
  sf_command(file.get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);
  // In pieces: the Vorbis encoder takes large writes badly, and no full interleaved copy is needed.
  constexpr size_t kPieceFrames = 4096;
  std::vector<double> interleaved(std::min(frames, kPieceFrames) * channelCount);
  // For example, 10000 frames go out as 4096, 4096 and 1808. With no frames the loop is skipped
  // and the file holds no samples.
  for (size_t start = 0; start < frames; start += kPieceFrames) {
    const size_t count = std::min(frames - start, kPieceFrames);
    for (size_t i = 0; i < count; ++i)
      for (int c = 0; c < channelCount; ++c)
        interleaved[i * channelCount + c] = data.channels[c][start + i];
    // A short count is a failure even if the library reports no error; LibraryReason then adds
    // nothing.
    if (sf_writef_double(file.get(), interleaved.data(), static_cast<sf_count_t>(count)) !=
        static_cast<sf_count_t>(count)) {
      error = path + ": writing stopped short, the disk may be full" + LibraryReason(file.get());
      return false;
    }
  }
  return true;
}

} // namespace plughost
