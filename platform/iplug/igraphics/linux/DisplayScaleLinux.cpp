#include "iplug/igraphics/IHostedWindow.h"

namespace iplug::igraphics {

// X11 tells a plug-in no scale of its own: hosts that know one say it.
double SystemDisplayScale(void*) {
  return 1.0;
}

} // namespace iplug::igraphics
