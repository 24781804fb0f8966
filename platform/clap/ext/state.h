#pragma once

#include "clap/plugin.h"
#include "clap/stream.h"

#ifdef __cplusplus
extern "C" {
#endif

static const char CLAP_EXT_STATE[] = "clap.state";

// Main thread; true on success.
typedef struct clap_plugin_state {
  bool(CLAP_ABI* save)(const clap_plugin_t* plugin, const clap_ostream_t* stream);
  bool(CLAP_ABI* load)(const clap_plugin_t* plugin, const clap_istream_t* stream);
} clap_plugin_state_t;

typedef struct clap_host_state {
  // Main thread: the state changed by something other than a parameter.
  void(CLAP_ABI* mark_dirty)(const clap_host_t* host);
} clap_host_state_t;

#if CLAP_LAYOUT_CHECKED
CLAP_LAYOUT_CHECK(sizeof(clap_plugin_state_t) == 16);
CLAP_LAYOUT_CHECK(offsetof(clap_plugin_state_t, load) == 8);
CLAP_LAYOUT_CHECK(sizeof(clap_host_state_t) == 8);
#endif

#ifdef __cplusplus
}
#endif
