#pragma once

#include <gtk/gtk.h>

namespace iplug {

// The editor passes the keys it has no use for to the window that holds it as core X key events.
// GTK takes keys only through the X input extension and would never see them, so these are read
// here, on the holding window, and handed to GTK as its own key events: the main window's
// accelerators then run as for any key. Window thread.
class ForwardedKeys {
public:
  // area: a realized native window; it must outlive this.
  explicit ForwardedKeys(GdkWindow* area);
  ~ForwardedKeys();
  ForwardedKeys(const ForwardedKeys&) = delete;
  ForwardedKeys& operator=(const ForwardedKeys&) = delete;

private:
  static GdkFilterReturn Translate(GdkXEvent* native, GdkEvent* event, gpointer self);

  GdkWindow* mArea;
};

} // namespace iplug
