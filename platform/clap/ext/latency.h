/*
 * Lets the host read the plug-in's delay in samples, to line its output up with other tracks, and
 * lets the plug-in announce that this delay has changed.
 */
#pragma once

#include "clap/plugin.h"

#ifdef __cplusplus
extern "C" {
#endif

static const char CLAP_EXT_LATENCY[] = "clap.latency";

typedef struct clap_plugin_latency {
  // Main thread. Samples; constant while active.
  uint32_t(CLAP_ABI* get)(const clap_plugin_t* plugin);
} clap_plugin_latency_t;

typedef struct clap_host_latency {
  void(CLAP_ABI* changed)(const clap_host_t* host);
} clap_host_latency_t;

#if CLAP_LAYOUT_CHECKED
CLAP_LAYOUT_CHECK(sizeof(clap_plugin_latency_t) == 8);
CLAP_LAYOUT_CHECK(sizeof(clap_host_latency_t) == 8);
#endif

#ifdef __cplusplus
}
#endif
