#pragma once

#include "clap/abi.h"

#ifdef __cplusplus
extern "C" {
#endif

// Either side may move fewer bytes than asked: loop until done, 0 (end) or -1 (error).
typedef struct clap_istream {
  void* ctx;
  // Bytes read; 0 at the end of the stream, -1 on error.
  int64_t(CLAP_ABI* read)(const struct clap_istream* stream, void* buffer, uint64_t size);
} clap_istream_t;

typedef struct clap_ostream {
  void* ctx;
  // Bytes written; -1 on error.
  int64_t(CLAP_ABI* write)(const struct clap_ostream* stream, const void* buffer, uint64_t size);
} clap_ostream_t;

#if CLAP_LAYOUT_CHECKED
CLAP_LAYOUT_CHECK(sizeof(clap_istream_t) == 16);
CLAP_LAYOUT_CHECK(offsetof(clap_istream_t, read) == 8);
CLAP_LAYOUT_CHECK(sizeof(clap_ostream_t) == 16);
CLAP_LAYOUT_CHECK(offsetof(clap_ostream_t, write) == 8);
#endif

#ifdef __cplusplus
}
#endif
