/*
 * Formats plain text for the command line: a listing of a loaded plug-in and the closing summary
 * of a processing run. The listing queries the plug-in while it prints, whereas the summary reads
 * a struct filled in beforehand. Peaks travel as linear magnitudes and become decibels when
 * printed.
 */
#include "Report.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

namespace plughost {

namespace {

void PrintPorts(std::ostream& out, const std::vector<PortDescription>& ports) {
  for (const PortDescription& port : ports)
    out << "  " << (port.isInput ? "in " : "out") << " \"" << port.name << "\" " << port.channels
        << " channel" << (port.channels == 1 ? "" : "s") << (port.isMain ? " (main)" : "") << '\n';
}

// Decibels relative to 1.0: a peak of 0.5 gives "-6.0 dBFS" and 1.0 gives "0.0 dBFS". The negated
// test sends zero, whose logarithm is minus infinity, and NaN to "silence".
std::string Dbfs(double peak) {
  if (!(peak > 0.0))
    return "silence";
  std::ostringstream text;
  text << std::fixed << std::setprecision(1) << 20.0 * std::log10(peak) << " dBFS";
  return text.str();
}

} // namespace

// Starts at 0, so audio without channels or frames gives 0, which Dbfs prints as silence.
double PeakOf(const AudioData& audio) {
  double peak = 0.0;
  for (const auto& channel : audio.channels)
    for (double x : channel)
      peak = std::max(peak, std::fabs(x));
  return peak;
}

void PrintProcessSummary(std::ostream& out, const ProcessSummary& s) {
  out << "plug-in:    \"" << s.plugin.name << "\" " << s.plugin.version << " (" << s.plugin.format << ", "
      << s.pluginPath << ")\n"
      << "parameters: ";
  if (s.settings.empty())
    out << "as they were";
  for (size_t i = 0; i < s.settings.size(); ++i)
    out << (i ? ", " : "") << s.settings[i];
  // 96000 frames at 48000 Hz print as "2.00 s"; a rate of 0 prints 0.00 instead of dividing by
  // zero.
  out << '\n'
      << "processing: " << std::lround(s.sampleRate) << " Hz, blocks of " << s.blockSize << ", "
      << (s.doublePrecision ? "64" : "32") << "-bit" << (s.layout.empty() ? "" : ", layout " + s.layout)
      << '\n'
      << "length:     " << s.frames << " frames, " << std::fixed << std::setprecision(2)
      << (s.sampleRate > 0.0 ? static_cast<double>(s.frames) / s.sampleRate : 0.0) << " s\n"
      << "peak:       in " << Dbfs(s.peakIn) << ", out " << Dbfs(s.peakOut) << '\n'
      << "read:       " << s.inputPath << '\n'
      << "wrote:      " << s.outputPath << '\n';
  if (!s.savedStatePath.empty())
    out << "state:      " << s.savedStatePath << '\n';
  // The fixed flag stays on a stream until cleared; without this, numbers the caller prints later
  // would keep that notation.
  out.unsetf(std::ios::fixed);
}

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
  for (const std::string& feature : d.features)
    out << ' ' << feature;
  out << '\n';

  const std::vector<ParameterDescription> parameters = plugin.Parameters();
  out << "parameters:  " << parameters.size() << '\n';
  out << "  index     id  name                  min         max         default     value       text\n";
  for (size_t i = 0; i < parameters.size(); ++i) {
    const ParameterDescription& p = parameters[i];
    // setw lasts for one item but left and right persist, so right is restored before the numeric
    // columns. The quotes are joined to the name first so that both count towards the 20 columns;
    // a longer name pushes the rest along.
    out << "  " << std::setw(5) << i << ' ' << std::setw(6) << p.id << "  " << std::left << std::setw(20)
        << ("\"" + p.name + "\"") << std::right << std::setprecision(6);
    for (double value : {p.minValue, p.maxValue, p.defaultValue, p.value})
      out << ' ' << std::setw(11) << value;
    out << "  \"" << p.valueText << '"' << (p.stepped ? " stepped" : "") << '\n';
  }

  // Ports first: listing the layouts goes through each of them.
  out << "ports:\n";
  PrintPorts(out, plugin.Ports());
  const std::vector<LayoutDescription> layouts = plugin.Layouts();
  out << "layouts:     " << layouts.size() << '\n';
  for (const LayoutDescription& layout : layouts)
    out << "  \"" << layout.name << "\": main in " << layout.mainInputs << ", sidechain "
        << layout.sidechainInputs << ", out " << layout.outputs << '\n';
}

} // namespace plughost
