#pragma once

#include "clap/audio-buffer.h"
#include "clap/events.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t clap_process_status;
enum {
  CLAP_PROCESS_ERROR = 0, // the host discards the output
  CLAP_PROCESS_CONTINUE = 1,
  CLAP_PROCESS_CONTINUE_IF_NOT_QUIET = 2,
  CLAP_PROCESS_TAIL = 3, // the host asks clap.tail how long to go on
  CLAP_PROCESS_SLEEP = 4,
};

// One block. The buffer arrays have one entry per declared port, in port order; input buffers
// are read-only and may share memory with outputs.
typedef struct clap_process {
  int64_t steady_time; // -1 when unknown
  uint32_t frames_count;
  const clap_event_transport_t* transport; // may be null
  const clap_audio_buffer_t* audio_inputs;
  clap_audio_buffer_t* audio_outputs;
  uint32_t audio_inputs_count;
  uint32_t audio_outputs_count;
  const clap_input_events_t* in_events;
  const clap_output_events_t* out_events;
} clap_process_t;

#if CLAP_LAYOUT_CHECKED
CLAP_LAYOUT_CHECK(sizeof(clap_process_t) == 64);
CLAP_LAYOUT_CHECK(alignof(clap_process_t) == 8);
CLAP_LAYOUT_CHECK(offsetof(clap_process_t, frames_count) == 8);
CLAP_LAYOUT_CHECK(offsetof(clap_process_t, transport) == 16);
CLAP_LAYOUT_CHECK(offsetof(clap_process_t, audio_inputs) == 24);
CLAP_LAYOUT_CHECK(offsetof(clap_process_t, audio_outputs) == 32);
CLAP_LAYOUT_CHECK(offsetof(clap_process_t, audio_inputs_count) == 40);
CLAP_LAYOUT_CHECK(offsetof(clap_process_t, audio_outputs_count) == 44);
CLAP_LAYOUT_CHECK(offsetof(clap_process_t, in_events) == 48);
CLAP_LAYOUT_CHECK(offsetof(clap_process_t, out_events) == 56);
#endif

#ifdef __cplusplus
}
#endif
