#pragma once

#include "clap/abi.h"

#ifdef __cplusplus
extern "C" {
#endif

// Beats and seconds as fixed-point numbers: value = round(x * factor).
typedef int64_t clap_beattime;
typedef int64_t clap_sectime;

static const int64_t CLAP_BEATTIME_FACTOR = 1LL << 31;
static const int64_t CLAP_SECTIME_FACTOR = 1LL << 31;

#ifdef __cplusplus
}
#endif
