#pragma once

#include "clap/abi.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef uint32_t clap_id;
static const clap_id CLAP_INVALID_ID = UINT32_MAX;

// Capacities of the fixed text fields, terminating zero included.
enum {
  CLAP_NAME_SIZE = 256,
  CLAP_PATH_SIZE = 1024,
};

#ifdef __cplusplus
}
#endif
