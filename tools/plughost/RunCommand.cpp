#include "RunCommand.h"

#include <charconv>
#include <fstream>
#include <iterator>

#include "EditorCommand.h"
#include "ParameterLookup.h"
#include "PluginLoader.h"
#include "Report.h"
#include "TestSignal.h"

namespace plughost {

namespace {

bool ReadBytes(const std::string& path, std::vector<uint8_t>& bytes) {
  std::ifstream file(path, std::ios::binary);
  if (!file)
    return false;
  bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return !file.bad();
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

bool ApplySetting(LoadedPlugin& plugin, const std::vector<ParameterDescription>& parameters,
                  const ParameterSetting& setting, std::string& error) {
  std::optional<size_t> index = FindParameter(parameters, setting.key, error);
  if (!index)
    return false;
  bool applied = false;
  if (setting.isText) {
    applied = plugin.SetParameterText(*index, setting.value);
  } else {
    double value = 0.0;
    const char* end = setting.value.data() + setting.value.size();
    auto [stop, code] = std::from_chars(setting.value.data(), end, value);
    applied = code == std::errc() && stop == end && plugin.SetParameterValue(*index, value);
  }
  if (!applied)
    error = "parameter " + setting.key + " does not take \"" + setting.value + "\"";
  return applied;
}

int Fail(std::ostream& err, const std::string& message) {
  err << "plughost: " << message << '\n';
  return 1;
}

} // namespace

int RunCommand(const Command& command, std::ostream& out, std::ostream& err) {
  std::string error;
  if (command.kind == Command::Kind::Signal) {
    const double rate = command.render.sampleRate > 0.0 ? command.render.sampleRate : 48000.0;
    if (!WriteAudioFile(command.outputPath, MakeTestSignal(command.signalSeconds, rate), command.outputFormat,
                        error))
      return Fail(err, error);
    return 0;
  }
  if (command.kind == Command::Kind::Editor)
    return RunEditorCommand(command, out, err);
  std::unique_ptr<LoadedPlugin> plugin = LoadPlugin(command.pluginPath, command.pluginId, error);
  if (!plugin)
    return Fail(err, error);

  if (!command.loadStatePath.empty()) {
    std::vector<uint8_t> state;
    if (!ReadBytes(command.loadStatePath, state))
      return Fail(err, command.loadStatePath + ": cannot be read");
    if (!plugin->LoadState(state))
      return Fail(err, command.loadStatePath + ": the plug-in refused the state");
  }
  const std::vector<ParameterDescription> parameters = plugin->Parameters();
  for (const ParameterSetting& setting : command.parameters)
    if (!ApplySetting(*plugin, parameters, setting, error))
      return Fail(err, error);

  if (command.kind == Command::Kind::Info) {
    PrintReport(out, *plugin);
  } else if (command.kind == Command::Kind::Process) {
    AudioData input, sidechain, output;
    if (!ReadAudioFile(command.inputPath, input, error))
      return Fail(err, error);
    if (!command.sidechainPath.empty() && !ReadAudioFile(command.sidechainPath, sidechain, error))
      return Fail(err, error);
    if (!Render(*plugin, input, command.sidechainPath.empty() ? nullptr : &sidechain, command.render, output,
                error))
      return Fail(err, error);
    if (!WriteAudioFile(command.outputPath, output, command.outputFormat, error))
      return Fail(err, error);
  }

  if (!command.saveStatePath.empty()) {
    std::vector<uint8_t> state;
    if (!plugin->SaveState(state))
      return Fail(err, "the plug-in did not save its state");
    if (!WriteBytes(command.saveStatePath, state))
      return Fail(err, command.saveStatePath + ": cannot be written");
  }
  return 0;
}

} // namespace plughost
