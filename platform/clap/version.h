/*
 * Defines the interface version that structs carry, and the test one side applies to the other's.
 */
#pragma once

#include "clap/abi.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct clap_version {
  uint32_t major;
  uint32_t minor;
  uint32_t revision;
} clap_version_t;

#define CLAP_VERSION_MAJOR ((uint32_t)1)
#define CLAP_VERSION_MINOR ((uint32_t)1)
#define CLAP_VERSION_REVISION ((uint32_t)2)
// A brace list, so it can also initialise a clap_version member inside a larger aggregate.
#define CLAP_VERSION_INIT                                                                                    \
  { CLAP_VERSION_MAJOR, CLAP_VERSION_MINOR, CLAP_VERSION_REVISION }

static const clap_version_t CLAP_VERSION = CLAP_VERSION_INIT;

// Versions before 1.0 speak another interface.
static inline bool clap_version_is_compatible(const clap_version_t v) {
  // Minor and revision play no part: 1.0.0 passes, 0.26.0 does not.
  return v.major >= 1;
}

#if CLAP_LAYOUT_CHECKED
CLAP_LAYOUT_CHECK(sizeof(clap_version_t) == 12);
CLAP_LAYOUT_CHECK(alignof(clap_version_t) == 4);
CLAP_LAYOUT_CHECK(offsetof(clap_version_t, minor) == 4);
CLAP_LAYOUT_CHECK(offsetof(clap_version_t, revision) == 8);
#endif

#ifdef __cplusplus
}
#endif
