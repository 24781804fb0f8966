/*
 * Defines how a host opens, sizes and closes the plug-in's editor window. The host checks that a
 * window system is supported, calls create, may set the scale, settles the size, attaches the
 * window with set_parent or, when floating, set_transient, then shows it; destroy ends the
 * sequence. In the other direction the plug-in uses the host's table to ask for a resize or to
 * report that its window is gone.
 */
#pragma once

#include "clap/plugin.h"

#ifdef __cplusplus
extern "C" {
#endif

static const char CLAP_EXT_GUI[] = "clap.gui";

static const char CLAP_WINDOW_API_WIN32[] = "win32";
static const char CLAP_WINDOW_API_COCOA[] = "cocoa";
static const char CLAP_WINDOW_API_X11[] = "x11";         // embeds; sizes in physical pixels
static const char CLAP_WINDOW_API_WAYLAND[] = "wayland"; // floating only

typedef void* clap_hwnd;
typedef void* clap_nsview;
typedef unsigned long clap_xwnd;

// api says which union member is valid, so compare its text before reading one. The members share
// storage, and on LP64 each is 8 bytes, making the struct 16.
typedef struct clap_window {
  const char* api;
  union {
    clap_nsview cocoa;
    clap_xwnd x11;
    clap_hwnd win32;
    void* ptr;
  };
} clap_window_t;

typedef struct clap_gui_resize_hints {
  bool can_resize_horizontally;
  bool can_resize_vertically;
  bool preserve_aspect_ratio; // only when both of the above are set
  uint32_t aspect_ratio_width;
  uint32_t aspect_ratio_height;
} clap_gui_resize_hints_t;

// Main thread throughout.
typedef struct clap_plugin_gui {
  // Window systems are compared by text, not by pointer, since host and plug-in each have their
  // own copy of the constants.
  bool(CLAP_ABI* is_api_supported)(const clap_plugin_t* plugin, const char* api, bool is_floating);
  // Stores a pointer to a constant api text; copies nothing.
  bool(CLAP_ABI* get_preferred_api)(const clap_plugin_t* plugin, const char** api, bool* is_floating);
  bool(CLAP_ABI* create)(const clap_plugin_t* plugin, const char* api, bool is_floating);
  void(CLAP_ABI* destroy)(const clap_plugin_t* plugin);
  bool(CLAP_ABI* set_scale)(const clap_plugin_t* plugin, double scale);
  bool(CLAP_ABI* get_size)(const clap_plugin_t* plugin, uint32_t* width, uint32_t* height);
  bool(CLAP_ABI* can_resize)(const clap_plugin_t* plugin);
  bool(CLAP_ABI* get_resize_hints)(const clap_plugin_t* plugin, clap_gui_resize_hints_t* hints);
  // Width and height are both input and output: the plug-in replaces the proposed size with one it
  // can use, without resizing. The result is then given to set_size.
  bool(CLAP_ABI* adjust_size)(const clap_plugin_t* plugin, uint32_t* width, uint32_t* height);
  bool(CLAP_ABI* set_size)(const clap_plugin_t* plugin, uint32_t width, uint32_t height);
  bool(CLAP_ABI* set_parent)(const clap_plugin_t* plugin, const clap_window_t* window);
  bool(CLAP_ABI* set_transient)(const clap_plugin_t* plugin, const clap_window_t* window);
  void(CLAP_ABI* suggest_title)(const clap_plugin_t* plugin, const char* title);
  bool(CLAP_ABI* show)(const clap_plugin_t* plugin);
  bool(CLAP_ABI* hide)(const clap_plugin_t* plugin);
} clap_plugin_gui_t;

// Any thread.
typedef struct clap_host_gui {
  void(CLAP_ABI* resize_hints_changed)(const clap_host_t* host);
  bool(CLAP_ABI* request_resize)(const clap_host_t* host, uint32_t width, uint32_t height);
  bool(CLAP_ABI* request_show)(const clap_host_t* host);
  bool(CLAP_ABI* request_hide)(const clap_host_t* host);
  // When was_destroyed is true, the host still answers with destroy, so the plug-in must accept
  // that call after its window is gone.
  void(CLAP_ABI* closed)(const clap_host_t* host, bool was_destroyed);
} clap_host_gui_t;

#if CLAP_LAYOUT_CHECKED
CLAP_LAYOUT_CHECK(sizeof(clap_window_t) == 16);
CLAP_LAYOUT_CHECK(offsetof(clap_window_t, x11) == 8);
CLAP_LAYOUT_CHECK(sizeof(clap_gui_resize_hints_t) == 12);
CLAP_LAYOUT_CHECK(alignof(clap_gui_resize_hints_t) == 4);
CLAP_LAYOUT_CHECK(offsetof(clap_gui_resize_hints_t, preserve_aspect_ratio) == 2);
CLAP_LAYOUT_CHECK(offsetof(clap_gui_resize_hints_t, aspect_ratio_width) == 4);
CLAP_LAYOUT_CHECK(offsetof(clap_gui_resize_hints_t, aspect_ratio_height) == 8);
// Fifteen function pointers of 8 bytes; set_parent is the eleventh, at 80. Reordering members
// would make a caller reach the wrong function.
CLAP_LAYOUT_CHECK(sizeof(clap_plugin_gui_t) == 120);
CLAP_LAYOUT_CHECK(offsetof(clap_plugin_gui_t, set_parent) == 80);
CLAP_LAYOUT_CHECK(offsetof(clap_plugin_gui_t, hide) == 112);
CLAP_LAYOUT_CHECK(sizeof(clap_host_gui_t) == 40);
CLAP_LAYOUT_CHECK(offsetof(clap_host_gui_t, closed) == 32);
#endif

#ifdef __cplusplus
}
#endif
