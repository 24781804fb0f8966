/*
 * Lets a plug-in have the host's event loop watch its file descriptors: the plug-in registers a
 * descriptor with the conditions it wants, the host reports readiness through on_fd, and the
 * plug-in later changes or withdraws the registration.
 */
#pragma once

#include "clap/plugin.h"

#ifdef __cplusplus
extern "C" {
#endif

static const char CLAP_EXT_POSIX_FD_SUPPORT[] = "clap.posix-fd-support";

typedef uint32_t clap_posix_fd_flags_t;
// Separate bits, so one registration can ask for several conditions: read and write together are
// 3.
enum {
  CLAP_POSIX_FD_READ = 1 << 0,
  CLAP_POSIX_FD_WRITE = 1 << 1,
  CLAP_POSIX_FD_ERROR = 1 << 2,
};

typedef struct clap_plugin_posix_fd_support {
  // Main thread, level-triggered.
  void(CLAP_ABI* on_fd)(const clap_plugin_t* plugin, int fd, clap_posix_fd_flags_t flags);
} clap_plugin_posix_fd_support_t;

// Main thread.
typedef struct clap_host_posix_fd_support {
  bool(CLAP_ABI* register_fd)(const clap_host_t* host, int fd, clap_posix_fd_flags_t flags);
  bool(CLAP_ABI* modify_fd)(const clap_host_t* host, int fd, clap_posix_fd_flags_t flags);
  bool(CLAP_ABI* unregister_fd)(const clap_host_t* host, int fd);
} clap_host_posix_fd_support_t;

#if CLAP_LAYOUT_CHECKED
CLAP_LAYOUT_CHECK(sizeof(clap_plugin_posix_fd_support_t) == 8);
CLAP_LAYOUT_CHECK(sizeof(clap_host_posix_fd_support_t) == 24);
CLAP_LAYOUT_CHECK(offsetof(clap_host_posix_fd_support_t, unregister_fd) == 16);
#endif

#ifdef __cplusplus
}
#endif
