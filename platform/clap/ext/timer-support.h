/*
 * Gives a plug-in periodic calls on the main thread: it registers a period with the host, keeps
 * the id it receives, and is called back with that id until it unregisters it.
 */
#pragma once

#include "clap/id.h"
#include "clap/plugin.h"

#ifdef __cplusplus
extern "C" {
#endif

static const char CLAP_EXT_TIMER_SUPPORT[] = "clap.timer-support";

typedef struct clap_plugin_timer_support {
  void(CLAP_ABI* on_timer)(const clap_plugin_t* plugin, clap_id timer_id);
} clap_plugin_timer_support_t;

// Main thread.
typedef struct clap_host_timer_support {
  // On success the host writes the new timer's id through timer_id.
  bool(CLAP_ABI* register_timer)(const clap_host_t* host, uint32_t period_ms, clap_id* timer_id);
  bool(CLAP_ABI* unregister_timer)(const clap_host_t* host, clap_id timer_id);
} clap_host_timer_support_t;

#if CLAP_LAYOUT_CHECKED
CLAP_LAYOUT_CHECK(sizeof(clap_plugin_timer_support_t) == 8);
CLAP_LAYOUT_CHECK(sizeof(clap_host_timer_support_t) == 16);
CLAP_LAYOUT_CHECK(offsetof(clap_host_timer_support_t, unregister_timer) == 8);
#endif

#ifdef __cplusplus
}
#endif
