/*
 * Picks core key events that another client sent to the area's X window out of GDK's event stream
 * and rewrites them as GDK key events. The constructor widens the window's event mask and installs
 * the filter; the destructor takes the filter out again.
 */
#include "iplug/app/gtk/ForwardedKeys.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>

namespace iplug {

ForwardedKeys::ForwardedKeys(GdkWindow* area) : mArea(area) {
  // Sent key events reach only clients that listen for core keys on the window, which GDK does
  // not; what GDK listens for stays.
  Display* display = GDK_WINDOW_XDISPLAY(area);
  const Window window = GDK_WINDOW_XID(area);
  // XSelectInput replaces this client's whole mask for the window, so the present mask is read
  // first and the key bits are added to it.
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, window, &attributes))
    XSelectInput(display, window, attributes.your_event_mask | KeyPressMask | KeyReleaseMask);
  gdk_window_add_filter(area, &ForwardedKeys::Translate, this);
}

ForwardedKeys::~ForwardedKeys() {
  // GDK finds the filter by function and data together, so both must match what was added.
  gdk_window_remove_filter(mArea, &ForwardedKeys::Translate, this);
}

GdkFilterReturn ForwardedKeys::Translate(GdkXEvent* native, GdkEvent* event, gpointer data) {
  const XEvent& x = *static_cast<XEvent*>(native);
  // Only events made with XSendEvent are translated; the rest go on to GDK untouched.
  if ((x.type != KeyPress && x.type != KeyRelease) || !x.xany.send_event)
    return GDK_FILTER_CONTINUE;
  GdkWindow* area = static_cast<ForwardedKeys*>(data)->mArea;
  GdkDisplay* display = gdk_window_get_display(area);
  GdkKeymap* keymap = gdk_keymap_get_for_display(display);
  GdkEventKey& key = event->key;
  key.type = x.type == KeyPress ? GDK_KEY_PRESS : GDK_KEY_RELEASE;
  key.window = GDK_WINDOW(g_object_ref(area)); // the event holds a reference
  key.send_event = TRUE;
  key.time = static_cast<guint32>(x.xkey.time);
  key.state = x.xkey.state;
  key.hardware_keycode = static_cast<guint16>(x.xkey.keycode);
  key.group = static_cast<guint8>(gdk_x11_keymap_get_group_for_state(keymap, x.xkey.state));
  key.is_modifier = gdk_x11_keymap_key_is_modifier(keymap, x.xkey.keycode);
  // Stays in place if the keymap has no symbol for this key code and state.
  key.keyval = GDK_KEY_VoidSymbol;
  gdk_keymap_translate_keyboard_state(keymap, x.xkey.keycode, static_cast<GdkModifierType>(key.state),
                                      key.group, &key.keyval, nullptr, nullptr, nullptr);
  // Allocated because GDK frees the string along with the event.
  key.string = g_strdup("");
  key.length = 0;
  gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
  // Tells GDK that `event` is now filled in and should be delivered.
  return GDK_FILTER_TRANSLATE;
}

} // namespace iplug
