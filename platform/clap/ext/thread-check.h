/*
 * Lets a plug-in ask its host whether the calling thread is the main thread or an audio thread,
 * for checking the interface's threading rules.
 */
#pragma once

#include "clap/host.h"

#ifdef __cplusplus
extern "C" {
#endif

static const char CLAP_EXT_THREAD_CHECK[] = "clap.thread-check";

typedef struct clap_host_thread_check {
  bool(CLAP_ABI* is_main_thread)(const clap_host_t* host);
  bool(CLAP_ABI* is_audio_thread)(const clap_host_t* host);
} clap_host_thread_check_t;

#if CLAP_LAYOUT_CHECKED
CLAP_LAYOUT_CHECK(sizeof(clap_host_thread_check_t) == 16);
CLAP_LAYOUT_CHECK(offsetof(clap_host_thread_check_t, is_audio_thread) == 8);
#endif

#ifdef __cplusplus
}
#endif
