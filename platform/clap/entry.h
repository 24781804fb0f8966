#pragma once

#include "clap/version.h"

#ifdef __cplusplus
extern "C" {
#endif

// The record a module exports as the data symbol `clap_entry`. All three functions may be
// called from any thread; init comes first and deinit last.
typedef struct clap_plugin_entry {
  clap_version_t clap_version;
  bool(CLAP_ABI* init)(const char* plugin_path);
  void(CLAP_ABI* deinit)(void);
  const void*(CLAP_ABI* get_factory)(const char* factory_id);
} clap_plugin_entry_t;

#if CLAP_LAYOUT_CHECKED
CLAP_LAYOUT_CHECK(sizeof(clap_plugin_entry_t) == 40);
CLAP_LAYOUT_CHECK(alignof(clap_plugin_entry_t) == 8);
CLAP_LAYOUT_CHECK(offsetof(clap_plugin_entry_t, init) == 16);
CLAP_LAYOUT_CHECK(offsetof(clap_plugin_entry_t, deinit) == 24);
CLAP_LAYOUT_CHECK(offsetof(clap_plugin_entry_t, get_factory) == 32);
#endif

#ifdef __cplusplus
}
#endif
