#include <dlfcn.h>

#include "iplug/igraphics/linux/IGraphicsLinux.h"

namespace iplug::igraphics {

namespace {

// cairo and pixman are shared libraries on Linux. pixman sets itself up when it is loaded and
// cannot be unloaded without losing that memory; a host unloading this module would take cairo
// and pixman with it. They stay loaded.
__attribute__((constructor)) void KeepDrawingLibrariesLoaded() {
  for (const char* library : {"libcairo.so.2", "libpixman-1.so.0"})
    dlopen(library, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

} // namespace

// The context draws into its image, and into a host's window once it is given one.
IGraphics* MakeGraphics(IGEditorDelegate& dlg, int w, int h, int fps, float scale) {
  return new IGraphicsLinux(dlg, w, h, fps, scale);
}

} // namespace iplug::igraphics
