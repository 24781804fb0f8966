/*
 * Lets a plug-in hand its host text messages with a severity, through a one-function record that
 * is looked up by the identifier string.
 */
#pragma once

#include "clap/host.h"

#ifdef __cplusplus
extern "C" {
#endif

static const char CLAP_EXT_LOG[] = "clap.log";

typedef int32_t clap_log_severity;
enum {
  CLAP_LOG_DEBUG = 0,
  CLAP_LOG_INFO = 1,
  CLAP_LOG_WARNING = 2,
  CLAP_LOG_ERROR = 3,
  CLAP_LOG_FATAL = 4,
  CLAP_LOG_HOST_MISBEHAVING = 5,
  CLAP_LOG_PLUGIN_MISBEHAVING = 6,
};

typedef struct clap_host_log {
  // Any thread.
  void(CLAP_ABI* log)(const clap_host_t* host, clap_log_severity severity, const char* msg);
} clap_host_log_t;

#if CLAP_LAYOUT_CHECKED
// The record is one function pointer, so this holds where pointers take 8 bytes.
CLAP_LAYOUT_CHECK(sizeof(clap_host_log_t) == 8);
#endif

#ifdef __cplusplus
}
#endif
