#include "CommandLine.h"

#include <charconv>

namespace plughost {

namespace {

template <typename T> bool ParseNumber(const std::string& text, T& value) {
  const char* end = text.data() + text.size();
  auto [stop, code] = std::from_chars(text.data(), end, value);
  return !text.empty() && code == std::errc() && stop == end;
}

bool ParseSetting(const std::string& text, bool isText, ParameterSetting& setting) {
  const size_t equals = text.find('=');
  if (equals == std::string::npos || equals == 0)
    return false;
  setting = {text.substr(0, equals), text.substr(equals + 1), isText};
  return true;
}

bool ParseFormat(const std::string& text, SampleFormat& format) {
  if (text == "float")
    format = SampleFormat::Float32;
  else if (text == "double")
    format = SampleFormat::Float64;
  else if (text == "pcm16")
    format = SampleFormat::Pcm16;
  else if (text == "pcm24")
    format = SampleFormat::Pcm24;
  else
    return false;
  return true;
}

} // namespace

const char* UsageText() {
  return "usage:\n"
         "  plughost info PLUGIN [options]\n"
         "      lists the descriptor, the parameters, the ports and the layouts\n"
         "  plughost process PLUGIN IN.wav OUT.wav [options]\n"
         "      runs IN.wav through the plug-in and writes OUT.wav\n"
         "  plughost signal OUT.wav [--seconds S] [--rate R] [--format F]\n"
         "      writes a stereo test tone stepping between -30 and -3 dBFS every half second\n"
         "  plughost editor PLUGIN [--seconds S] [--scale S] [--screenshot OUT.png]\n"
         "      opens the plug-in's editor in a window of its own while the test tone runs through\n"
         "      it, until the window is closed or S seconds have passed; --screenshot writes the\n"
         "      window as the X server shows it, once the editor has drawn, and closes\n"
         "      --no-timer-support, --no-fd-support (CLAP), --no-run-loop (VST3): withhold them\n"
         "options:\n"
         "  --param KEY=TEXT        set a parameter through the plug-in's own text (\"40\", \"on\");\n"
         "                          KEY is an index or a name\n"
         "  --param-value KEY=V     set a parameter to V as the interface carries it\n"
         "  --plugin-id ID          which plug-in of the module (default: the first)\n"
         "  --load-state FILE       recall a saved state before the parameters are set\n"
         "  --save-state FILE       save the state at the end\n"
         "  --sidechain SC.wav      sidechain input (process)\n"
         "  --block N               block size in frames (default 512)\n"
         "  --rate R                sample rate to run at (default: the input's)\n"
         "  --double                64-bit buffers instead of 32-bit\n"
         "  --layout NAME           channel layout by name (default: chosen from the files)\n"
         "  --format F              output samples: float (default), double, pcm16, pcm24\n"
         "  --seconds S             length of the test tone (default 4)\n";
}

bool ParseCommandLine(const std::vector<std::string>& args, Command& command, std::string& error) {
  command = Command{};
  std::vector<std::string> positional;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "-h" || arg == "--help") {
      command.kind = Command::Kind::Help;
      return true;
    }
    if (arg == "--double") {
      command.render.doublePrecision = true;
      continue;
    }
    if (arg == "--no-timer-support" || arg == "--no-fd-support" || arg == "--no-run-loop") {
      (arg == "--no-timer-support" ? command.withholdTimers
       : arg == "--no-fd-support"  ? command.withholdFds
                                   : command.withholdRunLoop) = true;
      continue;
    }
    if (arg.rfind("--", 0) != 0) {
      positional.push_back(arg);
      continue;
    }
    if (i + 1 >= args.size()) {
      error = arg + " needs a value";
      return false;
    }
    const std::string& value = args[++i];
    bool ok = true;
    if (arg == "--param" || arg == "--param-value") {
      ParameterSetting setting;
      ok = ParseSetting(value, arg == "--param", setting);
      if (ok)
        command.parameters.push_back(setting);
    } else if (arg == "--plugin-id") {
      command.pluginId = value;
    } else if (arg == "--load-state") {
      command.loadStatePath = value;
    } else if (arg == "--save-state") {
      command.saveStatePath = value;
    } else if (arg == "--sidechain") {
      command.sidechainPath = value;
    } else if (arg == "--block") {
      ok = ParseNumber(value, command.render.blockSize) && command.render.blockSize > 0;
    } else if (arg == "--rate") {
      ok = ParseNumber(value, command.render.sampleRate) && command.render.sampleRate > 0.0;
    } else if (arg == "--layout") {
      command.render.layoutName = value;
    } else if (arg == "--seconds") {
      ok = ParseNumber(value, command.signalSeconds) && command.signalSeconds > 0.0 &&
           command.signalSeconds <= 3600.0;
      command.editorSeconds = command.signalSeconds;
    } else if (arg == "--scale") {
      ok =
          ParseNumber(value, command.editorScale) && command.editorScale >= 0.5 && command.editorScale <= 4.0;
    } else if (arg == "--screenshot") {
      command.screenshotPath = value;
    } else if (arg == "--format") {
      ok = ParseFormat(value, command.outputFormat);
    } else {
      error = "unknown option " + arg;
      return false;
    }
    if (!ok) {
      error = "bad value for " + arg + ": " + value;
      return false;
    }
  }
  if (positional.empty()) {
    error = "no command";
    return false;
  }
  const std::string& verb = positional.front();
  const size_t wanted = verb == "info" || verb == "signal" || verb == "editor" ? 2
                        : verb == "process"                                    ? 4
                                                                               : 0;
  if (wanted == 0) {
    error = "unknown command " + verb;
    return false;
  }
  if (positional.size() != wanted) {
    error = verb + " takes " + std::to_string(wanted - 1) + " file name" + (wanted > 2 ? "s" : "");
    return false;
  }
  if (verb == "signal") {
    command.kind = Command::Kind::Signal;
    command.outputPath = positional[1];
    return true;
  }
  command.kind = verb == "info"     ? Command::Kind::Info
                 : verb == "editor" ? Command::Kind::Editor
                                    : Command::Kind::Process;
  command.pluginPath = positional[1];
  if (command.kind == Command::Kind::Process) {
    command.inputPath = positional[2];
    command.outputPath = positional[3];
  }
  return true;
}

} // namespace plughost
