/*
 * Lays down the binary contract through which a host lists, reads, formats and changes a plug-in's
 * parameters, and through which the plug-in tells the host that they changed. A host starts from
 * the count, walks the indexes to learn each parameter's id, and uses that id in the later calls.
 * The plug-in's requests run the other way, through the host record. The layout checks at the end
 * pin the sizes and offsets that separately built hosts and plug-ins must agree on.
 */
#pragma once

#include "clap/events.h"
#include "clap/id.h"
#include "clap/plugin.h"

#ifdef __cplusplus
extern "C" {
#endif

static const char CLAP_EXT_PARAMS[] = "clap.params";

typedef uint32_t clap_param_info_flags;
enum {
  CLAP_PARAM_IS_STEPPED = 1 << 0, // whole values; the host truncates
  CLAP_PARAM_IS_PERIODIC = 1 << 1,
  CLAP_PARAM_IS_HIDDEN = 1 << 2,
  CLAP_PARAM_IS_READONLY = 1 << 3,
  CLAP_PARAM_IS_BYPASS = 1 << 4,
  CLAP_PARAM_IS_AUTOMATABLE = 1 << 5,
  // Each scope has a bit of its own, so flags are joined with a bitwise or: automatable (32)
  // together with per note id (64) gives 96.
  CLAP_PARAM_IS_AUTOMATABLE_PER_NOTE_ID = 1 << 6,
  CLAP_PARAM_IS_AUTOMATABLE_PER_KEY = 1 << 7,
  CLAP_PARAM_IS_AUTOMATABLE_PER_CHANNEL = 1 << 8,
  CLAP_PARAM_IS_AUTOMATABLE_PER_PORT = 1 << 9,
  CLAP_PARAM_IS_MODULATABLE = 1 << 10,
  CLAP_PARAM_IS_MODULATABLE_PER_NOTE_ID = 1 << 11,
  CLAP_PARAM_IS_MODULATABLE_PER_KEY = 1 << 12,
  CLAP_PARAM_IS_MODULATABLE_PER_CHANNEL = 1 << 13,
  CLAP_PARAM_IS_MODULATABLE_PER_PORT = 1 << 14,
  CLAP_PARAM_REQUIRES_PROCESS = 1 << 15,
};

// Values are plain values in the parameter's range, never normalised by the interface.
typedef struct clap_param_info {
  clap_id id; // stable for ever: state and automation refer to it
  clap_param_info_flags flags;
  // Opaque to the host, which passes it back in parameter events so that the plug-in can find the
  // parameter without a search by id.
  void* cookie;
  char name[CLAP_NAME_SIZE];
  char module[CLAP_PATH_SIZE]; // group path separated by '/', may be empty
  double min_value;
  double max_value;
  double default_value;
} clap_param_info_t;

// get_info goes by index, the others by id. Main thread, except flush: the audio thread while
// active, the main thread otherwise, and never at the same time as process.
typedef struct clap_plugin_params {
  uint32_t(CLAP_ABI* count)(const clap_plugin_t* plugin);
  bool(CLAP_ABI* get_info)(const clap_plugin_t* plugin, uint32_t param_index, clap_param_info_t* param_info);
  bool(CLAP_ABI* get_value)(const clap_plugin_t* plugin, clap_id param_id, double* value);
  // The text goes into the caller's buffer; size is that buffer's capacity in bytes, with the
  // terminating zero included.
  bool(CLAP_ABI* value_to_text)(const clap_plugin_t* plugin, clap_id param_id, double value, char* display,
                                uint32_t size);
  bool(CLAP_ABI* text_to_value)(const clap_plugin_t* plugin, clap_id param_id, const char* display,
                                double* value);
  // Carries parameter changes as events in both directions when no process call is there to carry
  // them.
  void(CLAP_ABI* flush)(const clap_plugin_t* plugin, const clap_input_events_t* in,
                        const clap_output_events_t* out);
} clap_plugin_params_t;

typedef uint32_t clap_param_rescan_flags;
enum {
  CLAP_PARAM_RESCAN_VALUES = 1 << 0,
  CLAP_PARAM_RESCAN_TEXT = 1 << 1,
  CLAP_PARAM_RESCAN_INFO = 1 << 2,
  CLAP_PARAM_RESCAN_ALL = 1 << 3, // only while inactive
};

typedef uint32_t clap_param_clear_flags;
enum {
  CLAP_PARAM_CLEAR_ALL = 1 << 0,
  CLAP_PARAM_CLEAR_AUTOMATIONS = 1 << 1,
  CLAP_PARAM_CLEAR_MODULATIONS = 1 << 2,
};

typedef struct clap_host_params {
  void(CLAP_ABI* rescan)(const clap_host_t* host, clap_param_rescan_flags flags);
  void(CLAP_ABI* clear)(const clap_host_t* host, clap_id param_id, clap_param_clear_flags flags);
  // Any thread but the audio thread.
  void(CLAP_ABI* request_flush)(const clap_host_t* host);
} clap_host_params_t;

#if CLAP_LAYOUT_CHECKED
// 16 bytes up to the cookie's end, 256 for name, 1024 for module and three doubles of 8 make 1320.
// A change to either text size moves the three values and breaks the binary contract.
CLAP_LAYOUT_CHECK(sizeof(clap_param_info_t) == 1320);
CLAP_LAYOUT_CHECK(alignof(clap_param_info_t) == 8);
CLAP_LAYOUT_CHECK(offsetof(clap_param_info_t, flags) == 4);
CLAP_LAYOUT_CHECK(offsetof(clap_param_info_t, cookie) == 8);
CLAP_LAYOUT_CHECK(offsetof(clap_param_info_t, name) == 16);
CLAP_LAYOUT_CHECK(offsetof(clap_param_info_t, module) == 272);
CLAP_LAYOUT_CHECK(offsetof(clap_param_info_t, min_value) == 1296);
CLAP_LAYOUT_CHECK(offsetof(clap_param_info_t, max_value) == 1304);
CLAP_LAYOUT_CHECK(offsetof(clap_param_info_t, default_value) == 1312);

// Six function pointers of 8 bytes each; their order is part of the contract, so a member can't be
// moved or inserted.
CLAP_LAYOUT_CHECK(sizeof(clap_plugin_params_t) == 48);
CLAP_LAYOUT_CHECK(offsetof(clap_plugin_params_t, get_info) == 8);
CLAP_LAYOUT_CHECK(offsetof(clap_plugin_params_t, get_value) == 16);
CLAP_LAYOUT_CHECK(offsetof(clap_plugin_params_t, value_to_text) == 24);
CLAP_LAYOUT_CHECK(offsetof(clap_plugin_params_t, text_to_value) == 32);
CLAP_LAYOUT_CHECK(offsetof(clap_plugin_params_t, flush) == 40);
CLAP_LAYOUT_CHECK(sizeof(clap_host_params_t) == 24);
CLAP_LAYOUT_CHECK(offsetof(clap_host_params_t, request_flush) == 16);
#endif

#ifdef __cplusplus
}
#endif
