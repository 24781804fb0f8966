#pragma once

// Calling convention and export marks of the plug-in interface, and the layout check that
// every record below uses against the sizes the interface fixes for x86_64.

#include <stddef.h>
#include <stdint.h>
#ifndef __cplusplus
#include <stdalign.h>
#include <stdbool.h>
#endif

#if defined(_WIN32) || defined(__CYGWIN__)
#define CLAP_ABI __cdecl
#else
#define CLAP_ABI
#endif

#if defined(_WIN32)
#define CLAP_EXPORT __declspec(dllexport)
#else
#define CLAP_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
#define CLAP_LAYOUT_CHECK(cond) static_assert(cond, #cond)
#else
#define CLAP_LAYOUT_CHECK(cond) _Static_assert(cond, #cond)
#endif

// Offsets and sizes are those of LP64; other targets are not checked.
#if defined(__x86_64__) || defined(_M_X64) || defined(__aarch64__)
#define CLAP_LAYOUT_CHECKED 1
#else
#define CLAP_LAYOUT_CHECKED 0
#endif
