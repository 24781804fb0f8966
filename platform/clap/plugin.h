/*
 * Lays down the binary interface between a host and a plug-in: a descriptor of plain strings says
 * what the plug-in is, and an instance struct of function pointers is what the host calls. Each
 * call passes the instance back as its first argument, so an implementation reaches its own state
 * through plugin_data. The calls nest: init comes first, activate and deactivate bracket the audio
 * work, start_processing and stop_processing bracket process, and destroy comes last.
 */
#pragma once

#include "clap/host.h"
#include "clap/process.h"
#include "clap/version.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct clap_plugin_descriptor {
  clap_version_t clap_version;
  const char* id;   // mandatory, not blank
  const char* name; // mandatory, not blank
  const char* vendor;
  const char* url;
  const char* manual_url;
  const char* support_url;
  const char* version;
  const char* description;
  const char** features; // ended by a null entry
} clap_plugin_descriptor_t;

// One plug-in instance as the host drives it. Thread and state of each call: main thread for
// init, destroy (inactive), activate (inactive), deactivate (active), on_main_thread; audio
// thread for start_processing, stop_processing, reset and process; get_extension from any.
typedef struct clap_plugin {
  const clap_plugin_descriptor_t* desc;
  void* plugin_data; // the plug-in's own
  bool(CLAP_ABI* init)(const struct clap_plugin* plugin);
  void(CLAP_ABI* destroy)(const struct clap_plugin* plugin);
  // Blocks passed to process stay within these two frame counts, so buffers can be sized here, off
  // the audio thread.
  bool(CLAP_ABI* activate)(const struct clap_plugin* plugin, double sample_rate, uint32_t min_frames_count,
                           uint32_t max_frames_count);
  void(CLAP_ABI* deactivate)(const struct clap_plugin* plugin);
  bool(CLAP_ABI* start_processing)(const struct clap_plugin* plugin);
  void(CLAP_ABI* stop_processing)(const struct clap_plugin* plugin);
  void(CLAP_ABI* reset)(const struct clap_plugin* plugin);
  // Returns a fixed-width int32_t rather than the enum, whose size is up to the compiler.
  clap_process_status(CLAP_ABI* process)(const struct clap_plugin* plugin, const clap_process_t* process);
  const void*(CLAP_ABI* get_extension)(const struct clap_plugin* plugin, const char* id);
  void(CLAP_ABI* on_main_thread)(const struct clap_plugin* plugin);
} clap_plugin_t;

#if CLAP_LAYOUT_CHECKED
// The version takes 12 bytes and 4 bytes of padding align id to 16; nine pointers of 8 bytes from
// there end at 88.
CLAP_LAYOUT_CHECK(sizeof(clap_plugin_descriptor_t) == 88);
CLAP_LAYOUT_CHECK(alignof(clap_plugin_descriptor_t) == 8);
CLAP_LAYOUT_CHECK(offsetof(clap_plugin_descriptor_t, id) == 16);
CLAP_LAYOUT_CHECK(offsetof(clap_plugin_descriptor_t, name) == 24);
CLAP_LAYOUT_CHECK(offsetof(clap_plugin_descriptor_t, vendor) == 32);
CLAP_LAYOUT_CHECK(offsetof(clap_plugin_descriptor_t, url) == 40);
CLAP_LAYOUT_CHECK(offsetof(clap_plugin_descriptor_t, manual_url) == 48);
CLAP_LAYOUT_CHECK(offsetof(clap_plugin_descriptor_t, support_url) == 56);
CLAP_LAYOUT_CHECK(offsetof(clap_plugin_descriptor_t, version) == 64);
CLAP_LAYOUT_CHECK(offsetof(clap_plugin_descriptor_t, description) == 72);
CLAP_LAYOUT_CHECK(offsetof(clap_plugin_descriptor_t, features) == 80);

// Two data pointers and ten function pointers, 12 * 8 = 96. Inserting or reordering a member
// shifts the offsets behind it and breaks binaries built against this layout.
CLAP_LAYOUT_CHECK(sizeof(clap_plugin_t) == 96);
CLAP_LAYOUT_CHECK(alignof(clap_plugin_t) == 8);
CLAP_LAYOUT_CHECK(offsetof(clap_plugin_t, plugin_data) == 8);
CLAP_LAYOUT_CHECK(offsetof(clap_plugin_t, init) == 16);
CLAP_LAYOUT_CHECK(offsetof(clap_plugin_t, destroy) == 24);
CLAP_LAYOUT_CHECK(offsetof(clap_plugin_t, activate) == 32);
CLAP_LAYOUT_CHECK(offsetof(clap_plugin_t, deactivate) == 40);
CLAP_LAYOUT_CHECK(offsetof(clap_plugin_t, start_processing) == 48);
CLAP_LAYOUT_CHECK(offsetof(clap_plugin_t, stop_processing) == 56);
CLAP_LAYOUT_CHECK(offsetof(clap_plugin_t, reset) == 64);
CLAP_LAYOUT_CHECK(offsetof(clap_plugin_t, process) == 72);
CLAP_LAYOUT_CHECK(offsetof(clap_plugin_t, get_extension) == 80);
CLAP_LAYOUT_CHECK(offsetof(clap_plugin_t, on_main_thread) == 88);
#endif

#ifdef __cplusplus
}
#endif
