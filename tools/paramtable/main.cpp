// Prints the plug-in's parameter table as a host sees it.
#include <cstdio>

#include "engine/Brindlewick.h"

int main() {
  Brindlewick plugin(iplug::PluginCreationInfo{});
  std::printf("%-5s %-14s %10s %10s %10s %6s  %s\n", "index", "name", "default", "min", "max", "label",
              "default text");
  for (int i = 0; i < plugin.NParams(); ++i) {
    const iplug::IParam& p = *plugin.GetParam(i);
    // The field widths repeat those of the heading, so change both together. The display text is
    // of the current value, and nothing here moves a parameter from its default.
    std::printf("%-5d %-14s %10g %10g %10g %6s  %s\n", i, p.GetName(), p.GetDefault(), p.GetMin(), p.GetMax(),
                p.GetLabel(), p.GetDisplayText().c_str());
  }
  return 0;
}
