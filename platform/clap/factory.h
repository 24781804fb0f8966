#pragma once

#include "clap/host.h"
#include "clap/plugin.h"

#ifdef __cplusplus
extern "C" {
#endif

static const char CLAP_PLUGIN_FACTORY_ID[] = "clap.plugin-factory";

// Every member may be called from any thread; none of them is handed ownership.
typedef struct clap_plugin_factory {
  uint32_t(CLAP_ABI* get_plugin_count)(const struct clap_plugin_factory* factory);
  // Null for an index out of range.
  const clap_plugin_descriptor_t*(CLAP_ABI* get_plugin_descriptor)(const struct clap_plugin_factory* factory,
                                                                   uint32_t index);
  // Null for an unknown id. The plug-in must not call the host before its own init.
  const clap_plugin_t*(CLAP_ABI* create_plugin)(const struct clap_plugin_factory* factory,
                                                const clap_host_t* host, const char* plugin_id);
} clap_plugin_factory_t;

#if CLAP_LAYOUT_CHECKED
CLAP_LAYOUT_CHECK(sizeof(clap_plugin_factory_t) == 24);
CLAP_LAYOUT_CHECK(alignof(clap_plugin_factory_t) == 8);
CLAP_LAYOUT_CHECK(offsetof(clap_plugin_factory_t, get_plugin_descriptor) == 8);
CLAP_LAYOUT_CHECK(offsetof(clap_plugin_factory_t, create_plugin) == 16);
#endif

#ifdef __cplusplus
}
#endif
