/*
 * Carries out a parsed command and returns its exit code. Tone writing and the editor branch off
 * early; info and process share one path: check output paths, load the plug-in, recall a state,
 * apply parameter settings, list or render, then save the state. The order matters, since settings
 * go on top of the recalled state and the saved state follows both. Failures on this path end in
 * Fail, which prints the message and supplies exit code 1.
 */
#include "RunCommand.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "EditorCommand.h"
#include "FileChecks.h"
#include "ParameterLookup.h"
#include "PluginLoader.h"
#include "ProgressBar.h"
#include "Report.h"
#include "TestSignal.h"

namespace plughost {

namespace {

bool ReadBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
  if (const std::string why = WhyUnreadable(path); !why.empty()) {
    error = path + ": " + why;
    return false;
  }
  std::ifstream file(path, std::ios::binary);
  bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  if (file.bad()) {
    error = path + ": reading stopped short";
    return false;
  }
  return true;
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

std::string Lower(std::string text) {
  // tolower is undefined for negative values other than EOF, which bytes above 127 can be where
  // char is signed, hence the unsigned char parameter.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The number a text begins with, and half a unit of its last decimal place.
bool LeadingNumber(const std::string& text, double& value, double& halfUnit) {
  const char* begin = text.c_str();
  char* end = nullptr;
  // strtod stops at the first character that is not part of a number, so a unit may follow: "-12.5
  // dB" gives -12.5. It also accepts "inf" and "nan", which the finite test below rejects.
  value = std::strtod(begin, &end);
  if (end == begin || !std::isfinite(value))
    return false;
  const std::string digits(begin, static_cast<size_t>(end - begin));
  // Digits after the point set the precision: "-12.5" has one decimal, so halfUnit is 0.05; "3"
  // has none, so it is 0.5.
  const size_t point = digits.find('.');
  const size_t decimals = point == std::string::npos ? 0 : digits.size() - point - 1;
  halfUnit = 0.5 * std::pow(10.0, -static_cast<double>(decimals));
  return true;
}

// On/off parameters take on/off/1/0 in any letter case; numbers outside a parameter's range are
// refused (values as the interface carries them) or reported as the plug-in limited them (texts).
bool ApplySetting(LoadedPlugin& plugin, const std::vector<ParameterDescription>& parameters,
                  const ParameterSetting& setting, std::vector<std::string>& applied,
                  std::vector<std::string>& warnings, std::string& error) {
  std::optional<size_t> index = FindParameter(parameters, setting.key, error);
  if (!index)
    return false;
  const ParameterDescription& p = parameters[*index];
  const std::string what =
      "parameter " + setting.key + (setting.key == p.name ? "" : " (\"" + p.name + "\")");
  const std::string current = Lower(p.valueText);
  // On/off is recognised by a stepped parameter whose text, in the snapshot taken before the first
  // setting, reads on or off. The words on and 1 map to the range's maximum, off and 0 to its
  // minimum.
  const bool onOff = p.stepped && (current == "on" || current == "off");
  bool ok = false, limitedHere = false;
  if (setting.isText && onOff) {
    const std::string word = Lower(setting.value);
    if (word == "on" || word == "1" || word == "off" || word == "0")
      ok = plugin.SetParameterValue(*index, word == "on" || word == "1" ? p.maxValue : p.minValue);
    if (!ok) {
      error = what + " is on or off: give on, off, 1 or 0, not \"" + setting.value + "\"";
      return false;
    }
  } else if (setting.isText) {
    double value = 0.0;
    if (plugin.TextToValue(*index, setting.value, value)) {
      // With a range of -60 to 0, a text the plug-in reads as 6 is set to 0 and warned about as
      // the largest value. limitedHere keeps the comparison further down from warning a second
      // time.
      const double limited = std::clamp(value, p.minValue, p.maxValue);
      limitedHere = limited != value;
      if (limitedHere)
        warnings.push_back(what + ": \"" + setting.value + "\" is outside its range; set to the " +
                           (limited == p.maxValue ? "largest" : "smallest") + " value");
      ok = plugin.SetParameterValue(*index, limited);
    }
  } else {
    double value = 0.0;
    const char* end = setting.value.data() + setting.value.size();
    // from_chars ignores the locale and must consume the whole string: "3 dB" stops early and is
    // refused. It can also parse inf and nan, so finiteness is checked separately.
    auto [stop, code] = std::from_chars(setting.value.data(), end, value);
    if (code != std::errc() || stop != end || !std::isfinite(value)) {
      error = what + " takes a number as --param-value, not \"" + setting.value + "\"";
      return false;
    }
    if (value < p.minValue || value > p.maxValue) {
      std::ostringstream range;
      range << p.minValue << " to " << p.maxValue;
      error = what + " takes values from " + range.str() + "; " + setting.value + " is outside";
      return false;
    }
    ok = plugin.SetParameterValue(*index, value);
  }
  if (!ok) {
    error = what + " does not take \"" + setting.value + "\"";
    return false;
  }
  // Read again because the snapshot still holds the old text; this one shows what the plug-in made
  // of the value.
  const std::string now = plugin.Parameters()[*index].valueText;
  // The shown number may be rounded, so a difference within half its last decimal is accepted:
  // 12.34 shown as "12.3" differs by 0.04, under 0.05, but 30 shown as "24.0" warns. The factor
  // 1.001 absorbs floating-point error at exactly half a unit.
  double given = 0.0, got = 0.0, halfUnit = 0.0, ignored = 0.0;
  // A plug-in that limits a text to its range itself: the number shown differs from the one given.
  if (setting.isText && !onOff && !limitedHere && LeadingNumber(setting.value, given, ignored) &&
      LeadingNumber(now, got, halfUnit) && std::fabs(given - got) > halfUnit * 1.001)
    warnings.push_back(what + ": \"" + setting.value + "\" is outside its range; the plug-in set " + now);
  applied.push_back(p.name + " [" + std::to_string(*index) + "] = " + now); // names may repeat
  return true;
}

int Fail(std::ostream& err, const std::string& message) {
  err << "plughost: " << message << '\n';
  return 1;
}

void Warn(std::ostream& err, const std::vector<std::string>& warnings) {
  for (const std::string& warning : warnings)
    err << "plughost: warning: " << warning << '\n';
}

int WriteSignal(const Command& command, std::ostream& out, std::ostream& err) {
  const double rate = command.render.sampleRate > 0.0 ? command.render.sampleRate : 48000.0;
  std::string error;
  // The factor 2 counts both stereo channels: 10 s at 48000 Hz is 960000 samples. The check works
  // in double and comes before the signal is made, so an excessive length is refused before memory
  // is spent on it.
  if (command.signalSeconds * rate * 2.0 > static_cast<double>(kMaxFileSamples)) {
    std::ostringstream what;
    what << "a tone of " << command.signalSeconds << " s at " << std::lround(rate)
         << " Hz is longer than plughost writes; make it shorter";
    return Fail(err, what.str());
  }
  if (!WriteAudioFile(command.outputPath, MakeTestSignal(command.signalSeconds, rate), command.outputFormat,
                      error))
    return Fail(err, error);
  out << "wrote " << command.outputPath << ": a stereo test tone of " << command.signalSeconds << " s at "
      << std::lround(rate) << " Hz\n";
  return 0;
}

} // namespace

int RunCommand(const Command& command, std::ostream& out, std::ostream& err) {
  Warn(err, command.warnings);
  if (command.kind == Command::Kind::Signal)
    return WriteSignal(command, out, err);
  if (command.kind == Command::Kind::Editor)
    return RunEditorCommand(command, out, err);

  // Everything that can be known wrong before the work is checked first: no long run ends in a
  // path that cannot be written.
  std::string error;
  if (command.kind == Command::Kind::Process &&
      (!CheckOutputType(command.outputPath, command.outputFormat, error) ||
       !CheckWritable(command.outputPath, error)))
    return Fail(err, error);
  if (!command.saveStatePath.empty() && !CheckWritable(command.saveStatePath, error))
    return Fail(err, error);

  std::unique_ptr<LoadedPlugin> plugin = LoadPlugin(command.pluginPath, command.pluginId, error);
  if (!plugin)
    return Fail(err, error);

  // The state comes before the parameter settings; loaded later, it could overwrite them.
  if (!command.loadStatePath.empty()) {
    std::vector<uint8_t> state;
    if (!ReadBytes(command.loadStatePath, state, error))
      return Fail(err, error);
    if (!plugin->LoadState(state))
      return Fail(err, command.loadStatePath + ": the plug-in refused the state in it");
  }
  // Taken after the state is recalled, so the value texts reflect it.
  const std::vector<ParameterDescription> parameters = plugin->Parameters();
  std::vector<std::string> applied, warnings;
  // Settings run in the order given, so a parameter named twice ends up with the later value.
  for (const ParameterSetting& setting : command.parameters)
    if (!ApplySetting(*plugin, parameters, setting, applied, warnings, error))
      return Fail(err, error);
  Warn(err, warnings);
  warnings.clear();

  ProcessSummary summary;
  if (command.kind == Command::Kind::Info) {
    PrintReport(out, *plugin);
  } else if (command.kind == Command::Kind::Process) {
    AudioData input, sidechain, output;
    if (!ReadAudioFile(command.inputPath, input, error))
      return Fail(err, error);
    if (!command.sidechainPath.empty() && !ReadAudioFile(command.sidechainPath, sidechain, error))
      return Fail(err, error);
    // A copy, since command is const; it gains the names for messages and links to locals that
    // outlive the Render call.
    RenderSettings render = command.render;
    render.inputName = command.inputPath;
    render.sidechainName = command.sidechainPath;
    Notes notes;
    render.notes = &notes;
    ProgressBar bar(err, command.progressBar);
    render.progress = [&bar](size_t done, size_t total) { bar.Update(done, total); };
    const bool rendered =
        Render(*plugin, input, command.sidechainPath.empty() ? nullptr : &sidechain, render, output, error);
    // Finish runs whether or not rendering succeeded, before warnings and errors go to the same
    // stream.
    bar.Finish();
    Warn(err, notes.warnings);
    if (!rendered)
      return Fail(err, error);
    if (!WriteAudioFile(command.outputPath, output, command.outputFormat, error))
      return Fail(err, error);
    // Values are matched to ProcessSummary's fields by position, so a reordering there must be
    // repeated here; swapped neighbours of the same type would still compile. The last one,
    // savedStatePath, is filled in once the state has been saved.
    summary = {plugin->Describe(),
               command.pluginPath,
               applied,
               notes.layout,
               input.sampleRate,
               render.blockSize,
               render.doublePrecision,
               input.Frames(),
               PeakOf(input),
               PeakOf(output),
               command.inputPath,
               command.outputPath,
               ""};
  }

  // Comes after a render, so the state may include changes the plug-in made while processing. A
  // failure here returns 1 with the audio file already written and no summary printed.
  if (!command.saveStatePath.empty()) {
    std::vector<uint8_t> state;
    if (!plugin->SaveState(state))
      return Fail(err, "the plug-in did not save its state");
    if (!WriteBytes(command.saveStatePath, state))
      return Fail(err, command.saveStatePath + ": cannot be written");
    summary.savedStatePath = command.saveStatePath;
  }
  if (command.kind == Command::Kind::Process)
    PrintProcessSummary(out, summary);
  return 0;
}

} // namespace plughost
