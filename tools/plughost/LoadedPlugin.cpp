/*
 * Reduces the current ports to channel counts: further inputs are added up, so two mono ones give
 * 2, while outputs that are not main are left out.
 */
#include "LoadedPlugin.h"

namespace plughost {

LayoutDescription LoadedPlugin::CurrentLayout() {
  LayoutDescription layout;
  for (const PortDescription& port : Ports()) {
    if (port.isInput && port.isMain)
      layout.mainInputs = port.channels;
    else if (port.isInput)
      layout.sidechainInputs += port.channels;
    else if (port.isMain)
      layout.outputs = port.channels;
  }
  return layout;
}

} // namespace plughost
