#pragma once

#include "clap/abi.h"

#ifdef __cplusplus
extern "C" {
#endif

// One port's channels for one block. Exactly one of data32 and data64 is set.
typedef struct clap_audio_buffer {
  float** data32;
  double** data64;
  uint32_t channel_count;
  uint32_t latency;       // to or from the audio interface, in samples
  uint64_t constant_mask; // bit i: channel i holds one value throughout (a hint only)
} clap_audio_buffer_t;

#if CLAP_LAYOUT_CHECKED
CLAP_LAYOUT_CHECK(sizeof(clap_audio_buffer_t) == 32);
CLAP_LAYOUT_CHECK(alignof(clap_audio_buffer_t) == 8);
CLAP_LAYOUT_CHECK(offsetof(clap_audio_buffer_t, data64) == 8);
CLAP_LAYOUT_CHECK(offsetof(clap_audio_buffer_t, channel_count) == 16);
CLAP_LAYOUT_CHECK(offsetof(clap_audio_buffer_t, latency) == 20);
CLAP_LAYOUT_CHECK(offsetof(clap_audio_buffer_t, constant_mask) == 24);
#endif

#ifdef __cplusplus
}
#endif
