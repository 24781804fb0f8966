#pragma once

#include <vector>

#include "clap/audio-buffer.h"

namespace plughost {

// A port's buffer record over the given channel pointers, in their sample format.
template <typename T> clap_audio_buffer_t ClapAudioBuffer(std::vector<T*>& channels) {
  clap_audio_buffer_t buffer{};
  buffer.channel_count = static_cast<uint32_t>(channels.size());
  if constexpr (sizeof(T) == sizeof(double))
    buffer.data64 = channels.data();
  else
    buffer.data32 = channels.data();
  return buffer;
}

} // namespace plughost
