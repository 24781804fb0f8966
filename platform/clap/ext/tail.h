#pragma once

#include "clap/plugin.h"

#ifdef __cplusplus
extern "C" {
#endif

static const char CLAP_EXT_TAIL[] = "clap.tail";

typedef struct clap_plugin_tail {
  // Main or audio thread. Samples; INT32_MAX or more means for ever.
  uint32_t(CLAP_ABI* get)(const clap_plugin_t* plugin);
} clap_plugin_tail_t;

typedef struct clap_host_tail {
  // Audio thread.
  void(CLAP_ABI* changed)(const clap_host_t* host);
} clap_host_tail_t;

#if CLAP_LAYOUT_CHECKED
CLAP_LAYOUT_CHECK(sizeof(clap_plugin_tail_t) == 8);
CLAP_LAYOUT_CHECK(sizeof(clap_host_tail_t) == 8);
#endif

#ifdef __cplusplus
}
#endif
