/*
 * Takes the instance lock first, so a second start ends before GTK is initialised. The window, the
 * signal sources, the shell's start and the main loop follow, and the teardown runs whether or not
 * the start succeeded. A lock that cannot be had only costs a warning, while a missing display or
 * a failed start gives exit status 1.
 */
#include "iplug/app/AppMain.h"

#include <climits>
#include <cstdio>
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <string>
#include <unistd.h>

#include "iplug/app/AppPaths.h"
#include "iplug/app/QuietDeviceLibraries.h"
#include "iplug/app/SingleInstance.h"
#include "iplug/app/gtk/AppWindow.h"
#include "iplug/app/gtk/RaiseWindow.h"

namespace iplug {

namespace {

// One byte per part, lowest byte last: 0x010203 gives "1.2.3". Bits above the 24th are ignored.
std::string VersionText(int version) {
  return std::to_string((version >> 16) & 0xff) + "." + std::to_string((version >> 8) & 0xff) + "." +
         std::to_string(version & 0xff);
}

// The installed manual beside the program (<prefix>/share/doc/<product>), else the source's.
std::string ManualPath(const std::string& productName) {
  char exe[PATH_MAX] = {};
  // readlink writes no terminator, so the length comes from n; on failure n is -1 and the source's
  // manual is used.
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
  if (n > 0) {
    std::string path(exe, static_cast<size_t>(n));
    // Two cuts, first the program's name, then its directory: /usr/bin/x becomes /usr/bin, then
    // /usr.
    path = path.substr(0, path.rfind('/'));
    path = path.substr(0, path.rfind('/')) + "/share/doc/" + productName + "/README.md";
    if (access(path.c_str(), R_OK) == 0)
      return path;
  }
  return BRINDLEWICK_SOURCE_MANUAL;
}

// GLib calls this from the main loop, not in signal context, so it may touch the window.
// Continuing keeps the source installed, so its id is still valid when AppMain removes it.
gboolean OnSignal(gpointer window) {
  static_cast<AppWindow*>(window)->Quit();
  return G_SOURCE_CONTINUE;
}

} // namespace

int AppMain(int argc, char** argv, const Config& config, std::mutex& creationLock,
            const AppShell::PluginFactory& factory) {
  const std::string product = config.productName;

  SingleInstance instance(AppLockPath(product));
  const SingleInstance::Result lock = instance.Acquire();
  if (lock == SingleInstance::Result::kAlreadyRunning) {
    const bool raised = RaiseWindow(instance.RunningWindow());
    std::fprintf(stderr, "%s is already running%s.\n", product.c_str(),
                 raised ? "; its window was raised" : "");
    return 0;
  }
  if (lock == SingleInstance::Result::kNoLock)
    std::fprintf(stderr, "%s: cannot lock %s; running without the one-instance guard.\n", product.c_str(),
                 AppLockPath(product).c_str());

  QuietDeviceLibraries();
  // The editor embeds into an X window, so the window must be one.
  gdk_set_allowed_backends("x11");
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "%s: cannot open the X display.\n", product.c_str());
    return 1;
  }
  g_set_application_name(product.c_str());

  int status = 0;
  {
    // The window holds a reference to the shell, so the shell is declared first and destroyed
    // last.
    AppShell shell(AppSettingsPath(product));
    AppWindow window(shell, {product, VersionText(config.vendorVersion), config.mfrName, ManualPath(product),
                             config.editorWidth, config.editorHeight});
    window.Show();
    instance.PublishWindow(window.TopLevelXid());
    // Before the devices open: a signal while they do then ends the main loop at its start,
    // and the settings are still written.
    const guint term = g_unix_signal_add(SIGTERM, &OnSignal, &window);
    const guint interrupt = g_unix_signal_add(SIGINT, &OnSignal, &window);
    if (shell.Start(creationLock, factory, window)) {
      window.OpenEditor();
      gtk_main();
      window.CloseEditor();
    } else {
      status = 1;
    }
    // Both sources carry a pointer to the window and must go before it does at the end of this
    // block.
    g_source_remove(term);
    g_source_remove(interrupt);
    shell.Stop();
  }
  return status;
}

} // namespace iplug
