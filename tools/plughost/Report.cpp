/*
 * Writes a plain-text account of a loaded plug-in to a stream, asking the plug-in for each part
 * just before printing it. The order matters only at the end, where ports must be read before
 * layouts.
 */
#include "Report.h"

#include <iomanip>

namespace plughost {

namespace {

void PrintPorts(std::ostream& out, const std::vector<PortDescription>& ports) {
  for (const PortDescription& port : ports)
    out << "  " << (port.isInput ? "in " : "out") << " \"" << port.name << "\" " << port.channels
        << " channel" << (port.channels == 1 ? "" : "s") << (port.isMain ? " (main)" : "") << '\n';
}

} // namespace

void PrintReport(std::ostream& out, LoadedPlugin& plugin) {
  const PluginDescription d = plugin.Describe();
  out << "format:      " << d.format << '\n'
      << "id:          " << d.id << '\n'
      << "name:        " << d.name << '\n'
      << "vendor:      " << d.vendor << '\n'
      << "version:     " << d.version << '\n'
      << "url:         " << d.url << '\n'
      << "description: " << d.description << '\n'
      << "features:   ";
  // Each feature brings its own leading space, which lines the first one up with the values above.
  for (const std::string& feature : d.features)
    out << ' ' << feature;
  out << '\n';

  const std::vector<ParameterDescription> parameters = plugin.Parameters();
  out << "parameters:  " << parameters.size() << '\n';
  out << "  index     id  name                  min         max         default     value       text\n";
  for (size_t i = 0; i < parameters.size(); ++i) {
    const ParameterDescription& p = parameters[i];
    // Width applies to the next item only, but left and right persist, so right alignment is
    // restored after the name for the number columns. The precision stays set on the caller's
    // stream.
    out << "  " << std::setw(5) << i << ' ' << std::setw(6) << p.id << "  " << std::left << std::setw(20)
        << ("\"" + p.name + "\"") << std::right << std::setprecision(6);
    for (double value : {p.minValue, p.maxValue, p.defaultValue, p.value})
      out << ' ' << std::setw(11) << value;
    out << "  \"" << p.valueText << '"' << (p.stepped ? " stepped" : "") << '\n';
  }

  // Ports first: listing the layouts goes through each of them.
  out << "ports:\n";
  PrintPorts(out, plugin.Ports());
  // Vst3Plugin finds its layouts by setting them one after another, so ports read after this call
  // could describe a different arrangement.
  const std::vector<LayoutDescription> layouts = plugin.Layouts();
  out << "layouts:     " << layouts.size() << '\n';
  for (const LayoutDescription& layout : layouts)
    out << "  \"" << layout.name << "\": main in " << layout.mainInputs << ", sidechain "
        << layout.sidechainInputs << ", out " << layout.outputs << '\n';
}

} // namespace plughost
