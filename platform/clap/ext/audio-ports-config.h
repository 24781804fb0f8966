/*
 * Lets a plug-in offer several complete port layouts from which the host picks one. The host asks
 * for the count, reads each layout by index and passes the chosen layout's id, not its index, to
 * select. The plug-in calls the host's rescan when the list itself has changed and must be read
 * again.
 */
#pragma once

#include "clap/id.h"
#include "clap/plugin.h"

#ifdef __cplusplus
extern "C" {
#endif

static const char CLAP_EXT_AUDIO_PORTS_CONFIG[] = "clap.audio-ports-config";

// A whole port layout the host may choose; the ports themselves are then read through
// clap.audio-ports.
typedef struct clap_audio_ports_config {
  clap_id id;
  char name[CLAP_NAME_SIZE];
  uint32_t input_port_count;
  uint32_t output_port_count;
  // Tells whether the channel count and port type after it describe an actual main input;
  // has_main_output does the same for the output side.
  bool has_main_input;
  uint32_t main_input_channel_count;
  const char* main_input_port_type;
  bool has_main_output;
  uint32_t main_output_channel_count;
  const char* main_output_port_type;
} clap_audio_ports_config_t;

// Main thread; select only while inactive.
typedef struct clap_plugin_audio_ports_config {
  uint32_t(CLAP_ABI* count)(const clap_plugin_t* plugin);
  bool(CLAP_ABI* get)(const clap_plugin_t* plugin, uint32_t index, clap_audio_ports_config_t* config);
  // On success the port list may differ, so port details read earlier must be fetched again.
  bool(CLAP_ABI* select)(const clap_plugin_t* plugin, clap_id config_id);
} clap_plugin_audio_ports_config_t;

typedef struct clap_host_audio_ports_config {
  void(CLAP_ABI* rescan)(const clap_host_t* host);
} clap_host_audio_ports_config_t;

#if CLAP_LAYOUT_CHECKED
CLAP_LAYOUT_CHECK(sizeof(clap_audio_ports_config_t) == 304);
CLAP_LAYOUT_CHECK(alignof(clap_audio_ports_config_t) == 8);
CLAP_LAYOUT_CHECK(offsetof(clap_audio_ports_config_t, name) == 4);
// The 4-byte id plus a 256-byte name gives 260, so changing CLAP_NAME_SIZE would shift all the
// fields after it and fail here.
CLAP_LAYOUT_CHECK(offsetof(clap_audio_ports_config_t, input_port_count) == 260);
CLAP_LAYOUT_CHECK(offsetof(clap_audio_ports_config_t, output_port_count) == 264);
CLAP_LAYOUT_CHECK(offsetof(clap_audio_ports_config_t, has_main_input) == 268);
CLAP_LAYOUT_CHECK(offsetof(clap_audio_ports_config_t, main_input_channel_count) == 272);
CLAP_LAYOUT_CHECK(offsetof(clap_audio_ports_config_t, main_input_port_type) == 280);
CLAP_LAYOUT_CHECK(offsetof(clap_audio_ports_config_t, has_main_output) == 288);
CLAP_LAYOUT_CHECK(offsetof(clap_audio_ports_config_t, main_output_channel_count) == 292);
CLAP_LAYOUT_CHECK(offsetof(clap_audio_ports_config_t, main_output_port_type) == 296);
CLAP_LAYOUT_CHECK(sizeof(clap_plugin_audio_ports_config_t) == 24);
CLAP_LAYOUT_CHECK(offsetof(clap_plugin_audio_ports_config_t, select) == 16);
CLAP_LAYOUT_CHECK(sizeof(clap_host_audio_ports_config_t) == 8);
#endif

#ifdef __cplusplus
}
#endif
