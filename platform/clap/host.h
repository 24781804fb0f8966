#pragma once

#include "clap/version.h"

#ifdef __cplusplus
extern "C" {
#endif

// The host as a plug-in sees it. name and version are mandatory, vendor and url may be null.
// Every function may be called from any thread.
typedef struct clap_host {
  clap_version_t clap_version;
  void* host_data; // the host's own
  const char* name;
  const char* vendor;
  const char* url;
  const char* version;
  const void*(CLAP_ABI* get_extension)(const struct clap_host* host, const char* extension_id);
  void(CLAP_ABI* request_restart)(const struct clap_host* host);
  void(CLAP_ABI* request_process)(const struct clap_host* host);
  // Asks for one call of the plug-in's on_main_thread on the host's main thread.
  void(CLAP_ABI* request_callback)(const struct clap_host* host);
} clap_host_t;

#if CLAP_LAYOUT_CHECKED
CLAP_LAYOUT_CHECK(sizeof(clap_host_t) == 88);
CLAP_LAYOUT_CHECK(alignof(clap_host_t) == 8);
CLAP_LAYOUT_CHECK(offsetof(clap_host_t, host_data) == 16);
CLAP_LAYOUT_CHECK(offsetof(clap_host_t, name) == 24);
CLAP_LAYOUT_CHECK(offsetof(clap_host_t, vendor) == 32);
CLAP_LAYOUT_CHECK(offsetof(clap_host_t, url) == 40);
CLAP_LAYOUT_CHECK(offsetof(clap_host_t, version) == 48);
CLAP_LAYOUT_CHECK(offsetof(clap_host_t, get_extension) == 56);
CLAP_LAYOUT_CHECK(offsetof(clap_host_t, request_restart) == 64);
CLAP_LAYOUT_CHECK(offsetof(clap_host_t, request_process) == 72);
CLAP_LAYOUT_CHECK(offsetof(clap_host_t, request_callback) == 80);
#endif

#ifdef __cplusplus
}
#endif
