/*
 * Lets a host ask whether a plug-in is bound to real time and switch it between real-time and
 * offline rendering.
 */
#pragma once

#include "clap/plugin.h"

#ifdef __cplusplus
extern "C" {
#endif

static const char CLAP_EXT_RENDER[] = "clap.render";

typedef int32_t clap_plugin_render_mode;
enum {
  CLAP_RENDER_REALTIME = 0, // the default
  CLAP_RENDER_OFFLINE = 1,
};

// Main thread.
typedef struct clap_plugin_render {
  // A plug-in that answers true can't be rendered faster or slower than real time.
  bool(CLAP_ABI* has_hard_realtime_requirement)(const clap_plugin_t* plugin);
  // True when the mode was applied.
  bool(CLAP_ABI* set)(const clap_plugin_t* plugin, clap_plugin_render_mode mode);
} clap_plugin_render_t;

#if CLAP_LAYOUT_CHECKED
CLAP_LAYOUT_CHECK(sizeof(clap_plugin_render_t) == 16);
CLAP_LAYOUT_CHECK(offsetof(clap_plugin_render_t, set) == 8);
#endif

#ifdef __cplusplus
}
#endif
