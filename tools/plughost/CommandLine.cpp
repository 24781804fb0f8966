/*
 * Turns the argument list into one filled-in Command, or into an error text and false.
 * ParseCommandLine makes one pass over the arguments, looking options up in a table and handing
 * their values to the helpers, while the remaining words are gathered as positionals. Only
 * afterwards is the first positional read as the command, since options may stand before it. The
 * options seen are then checked against that command and the module's format; a mismatch there
 * adds a warning and does not stop the run.
 */
#include "CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "PluginLoader.h"

namespace plughost {

namespace {

// One bit per command, so that an option's usedBy can name several and a single & tells whether
// the chosen command is among them. Help has no bit because it returns before the check.
enum Use : unsigned { kInfo = 1, kProcess = 2, kSignal = 4, kEditor = 8 };

// What the parser must know about an option before it acts on it: whether the next argument
// belongs to it, and where it has an effect. The last two fields lead only to warnings, never to a
// refusal.
struct OptionSpec {
  const char* name;
  bool takesValue;
  unsigned usedBy;                              // Use bits
  ModuleFormat onlyFor = ModuleFormat::Unknown; // a service of one interface; Unknown: any
};

// This table decides which names exist; storing the setting is the work of TakeSwitch or
// TakeValue, which compare the names again. A new entry therefore needs a branch there too,
// because both pass over a name they do not know without an error.
const OptionSpec kOptions[] = {
    {"--param", true, kInfo | kProcess},
    {"--param-value", true, kInfo | kProcess},
    {"--plugin-id", true, kInfo | kProcess | kEditor},
    {"--load-state", true, kInfo | kProcess},
    {"--save-state", true, kInfo | kProcess},
    {"--sidechain", true, kProcess},
    {"--block", true, kProcess},
    {"--rate", true, kProcess | kSignal},
    {"--double", false, kProcess},
    {"--layout", true, kProcess},
    {"--format", true, kProcess | kSignal},
    {"--seconds", true, kSignal | kEditor},
    {"--scale", true, kEditor},
    {"--screenshot", true, kEditor},
    {"--no-timer-support", false, kEditor, ModuleFormat::Clap},
    {"--no-fd-support", false, kEditor, ModuleFormat::Clap},
    {"--no-run-loop", false, kEditor, ModuleFormat::Vst3},
};

// The one setting each switch turns on.
void TakeSwitch(const std::string& option, Command& command) {
  if (option == "--double")
    command.render.doublePrecision = true;
  else if (option == "--no-timer-support")
    command.withholdTimers = true;
  else if (option == "--no-fd-support")
    command.withholdFds = true;
  else if (option == "--no-run-loop")
    command.withholdRunLoop = true;
}

// Everything that is not Clap is called VST3, so Unknown has to be ruled out first, as the warning
// code in ParseCommandLine does.
const char* FormatName(ModuleFormat format) {
  return format == ModuleFormat::Clap ? "CLAP" : "VST3";
}

// Names must match in full: neither an abbreviation nor "--rate=48000" is found. The result points
// into the constant table, so it may be kept for as long as the program runs.
const OptionSpec* FindOption(const std::string& name) {
  for (const OptionSpec& option : kOptions)
    if (name == option.name)
      return &option;
  return nullptr;
}

// Succeeds only if the number takes up the whole text: "512" passes, while "512x" leaves stop
// short of end and is refused. from_chars ignores the locale, so the decimal sign is a point
// everywhere, and it accepts neither leading blanks nor a plus sign. A number too large for T
// comes back as an error code.
template <typename T> bool ParseNumber(const std::string& text, T& value) {
  const char* end = text.data() + text.size();
  auto [stop, code] = std::from_chars(text.data(), end, value);
  return !text.empty() && code == std::errc() && stop == end;
}

// Splits at the first equals sign, so the value may contain more of them: "Mode=a=b" gives the key
// "Mode" and the value "a=b". An empty key is refused, but an empty value, as in "Mode=", is let
// through. Whether the key is an index or a name is not decided here.
bool ParseSetting(const std::string& text, bool isText, ParameterSetting& setting) {
  const size_t equals = text.find('=');
  if (equals == std::string::npos || equals == 0)
    return false;
  setting = {text.substr(0, equals), text.substr(equals + 1), isText};
  return true;
}

// Matches the lower-case words only, and leaves format unset on failure; the caller must not read
// it then.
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

// The value of one option into the command; false with the reason in error.
bool TakeValue(const std::string& option, const std::string& value, Command& command, std::string& error) {
  if (option == "--param" || option == "--param-value") {
    ParameterSetting setting;
    if (!ParseSetting(value, option == "--param", setting)) {
      error =
          option + " takes KEY=VALUE (a parameter's index or name, then its value), not \"" + value + "\"";
      return false;
    }
    // Repeated settings are all kept, in the order given. For the other options that take a value,
    // a later one overwrites the earlier.
    command.parameters.push_back(setting);
  } else if (option == "--plugin-id") {
    command.pluginId = value;
  } else if (option == "--load-state") {
    command.loadStatePath = value;
  } else if (option == "--save-state") {
    command.saveStatePath = value;
  } else if (option == "--sidechain") {
    command.sidechainPath = value;
  } else if (option == "--layout") {
    command.render.layoutName = value;
  } else if (option == "--block") {
    // The number is parsed straight into the command, so an out-of-range value is already stored
    // when the check fails. A command is only meant to be used after true.
    int& frames = command.render.blockSize;
    if (!ParseNumber(value, frames) || frames < 1 || frames > kMaxBlockFrames) {
      error = "--block takes a whole number of frames from 1 to " + std::to_string(kMaxBlockFrames) +
              ", not \"" + value + "\"";
      return false;
    }
  } else if (option == "--rate") {
    double& rate = command.render.sampleRate;
    // Written as a negated range so that "nan", which from_chars accepts for a double, is refused:
    // each comparison with it is false. The error text spells the limits out and must be changed
    // along with kMinRate and kMaxRate.
    if (!ParseNumber(value, rate) || !(rate >= kMinRate && rate <= kMaxRate)) {
      error = "--rate takes a sample rate in Hz from 1000 to 768000, not \"" + value + "\"";
      return false;
    }
  } else if (option == "--seconds") {
    // The command may not be known yet, so the length goes to both the tone and the editor. They
    // need separate fields because their defaults differ: 4 seconds for the tone, 0 (no time
    // limit) for the editor.
    double& seconds = command.signalSeconds;
    if (!ParseNumber(value, seconds) || !(seconds > 0.0 && seconds <= kMaxSignalSeconds)) {
      error = "--seconds takes a length above 0 and up to 3600 seconds, not \"" + value + "\"";
      return false;
    }
    command.editorSeconds = seconds;
  } else if (option == "--scale") {
    double& scale = command.editorScale;
    if (!ParseNumber(value, scale) || !(scale >= 0.5 && scale <= 4.0)) {
      error = "--scale takes a display scale from 0.5 to 4, not \"" + value + "\"";
      return false;
    }
  } else if (option == "--screenshot") {
    command.screenshotPath = value;
  } else if (option == "--format") {
    SampleFormat format;
    if (!ParseFormat(value, format)) {
      error = "--format takes float, double, pcm16 or pcm24, not \"" + value + "\"";
      return false;
    }
    command.outputFormat = format;
  }
  return true;
}

} // namespace

// The ranges in this text are written by hand, for instance 1 to 65536 for --block and up to 3600
// for --seconds. They have to follow the constants in CommandLine.h and the checks in TakeValue.
const char* UsageText() {
  return "usage:\n"
         "  plughost info PLUGIN [options]\n"
         "      lists the descriptor, the parameters, the ports and the layouts\n"
         "  plughost process PLUGIN IN OUT [options]\n"
         "      runs the audio file IN through the plug-in and writes OUT\n"
         "  plughost signal OUT [--seconds S] [--rate R] [--format F]\n"
         "      writes a stereo test tone stepping between -30 and -3 dBFS every half second\n"
         "  plughost editor PLUGIN [--seconds S] [--scale S] [--screenshot OUT.png]\n"
         "      opens the plug-in's editor in a window of its own while the test tone runs through\n"
         "      it, until the window is closed or S seconds have passed; --screenshot writes the\n"
         "      window as the X server shows it, once the editor has drawn, and closes\n"
         "  plughost help\n"
         "      prints this text\n"
         "PLUGIN is a .clap file or a .vst3 bundle. Audio files: .wav, .flac, .ogg, .aiff; the\n"
         "output's type follows its extension.\n"
         "options:\n"
         "  --param KEY=TEXT        set a parameter through the plug-in's own text (\"40\", \"on\");\n"
         "                          KEY is an index or a name; on/off also take 1/0, any case\n"
         "  --param-value KEY=V     set a parameter to V as the interface carries it\n"
         "  --plugin-id ID          which plug-in of the module (default: the first)\n"
         "  --load-state FILE       recall a saved state before the parameters are set\n"
         "  --save-state FILE       save the state at the end\n"
         "  --sidechain SC          sidechain input, at the rate of IN (process)\n"
         "  --block N               block size in frames, 1 to 65536 (default 512)\n"
         "  --rate R                sample rate of the test tone (signal; default 48000); for\n"
         "                          process it must equal IN's rate: files are not resampled\n"
         "  --double                64-bit buffers instead of 32-bit (process)\n"
         "  --layout NAME           channel layout by name (default: chosen from the files)\n"
         "  --format F              output samples: float (default for .wav, .aiff), double,\n"
         "                          pcm16, pcm24 (default for .flac); .ogg has its own\n"
         "  --seconds S             length of the test tone, up to 3600 (default 4); how long the\n"
         "                          editor stays open\n"
         "  --scale S               the display scale told to the editor, 0.5 to 4 (default 1)\n"
         "  --screenshot FILE       a PNG of the editor's window (editor); the window must fit on\n"
         "                          the screen, since only what is on it can be read back\n"
         "  --no-timer-support, --no-fd-support\n"
         "                          (editor, CLAP) offer no timers, or no watching of descriptors,\n"
         "                          as some hosts do not: a test of the plug-in's fallback. The\n"
         "                          editor should draw and answer as before, on what is left (at\n"
         "                          least the host's request_callback)\n"
         "  --no-run-loop           (editor, VST3) a frame without IRunLoop, which the interface\n"
         "                          makes a Linux host offer: a test that the view refuses such a\n"
         "                          host cleanly. Expect \"the plug-in's view refused its parent\n"
         "                          window\" and exit status 1\n"
         "Options of the other format's module are ignored with a warning.\n";
}

bool ParseCommandLine(const std::vector<std::string>& args, Command& command, std::string& error) {
  // Starts from the defaults, so nothing from an earlier parse into the same object, its warnings
  // included, survives.
  command = Command{};
  std::vector<std::string> positional;
  std::vector<const OptionSpec*> given;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Help ends the parse at once, whatever follows. An error in an earlier argument is still
    // reported first: "--block 0 --help" fails on the block size.
    if (arg == "-h" || arg == "--help") {
      command.kind = Command::Kind::Help;
      return true;
    }
    // A lone "-" or an empty argument counts as a name, not as an option.
    if (arg.size() < 2 || arg[0] != '-' || arg == "-") {
      positional.push_back(arg);
      continue;
    }
    const OptionSpec* option = FindOption(arg);
    if (!option) {
      error = "unknown option " + arg;
      return false;
    }
    // Kept for the check against the command, which may only come later in the list.
    given.push_back(option);
    if (!option->takesValue) {
      TakeSwitch(arg, command);
      continue;
    }
    // A value that looks like another option means this one's value was left out.
    if (i + 1 >= args.size() || FindOption(args[i + 1]) || args[i + 1] == "--help") {
      error = "option " + arg + " needs a value";
      return false;
    }
    // Stepping i over the value keeps the loop from reading it as an argument of its own, which is
    // why a value may begin with a dash.
    if (!TakeValue(arg, args[++i], command, error))
      return false;
  }
  if (positional.empty()) {
    error = "no command given";
    return false;
  }
  const std::string& verb = positional.front();
  if (verb == "help") {
    command.kind = Command::Kind::Help;
    return true;
  }
  // The counts include the command word itself: "process PLUGIN IN OUT" makes 4. Zero marks a word
  // that is no command.
  const size_t wanted = verb == "info" || verb == "signal" || verb == "editor" ? 2
                        : verb == "process"                                    ? 4
                                                                               : 0;
  if (wanted == 0) {
    error = "unknown command " + verb;
    return false;
  }
  if (positional.size() != wanted) {
    // The count reported leaves out the command word: "process a.clap in.wav" has three
    // positionals and reads "got 2 names".
    error = verb + " takes " +
            (verb == "info" || verb == "editor" ? "a plug-in path"
             : verb == "signal"                 ? "an output file"
                                                : "a plug-in path, IN and OUT") +
            "; got " + std::to_string(positional.size() - 1) + " name" + (positional.size() == 2 ? "" : "s");
    return false;
  }
  const unsigned use = verb == "info"      ? kInfo
                       : verb == "process" ? kProcess
                       : verb == "editor"  ? kEditor
                                           : kSignal;
  // The tone generator loads no module. Unknown switches off the format comparison below, as it
  // also does for a path whose format is not recognised.
  const ModuleFormat format = verb == "signal" ? ModuleFormat::Unknown : FormatOfModule(positional[1]);
  for (const OptionSpec* option : given) {
    std::string warning;
    // An option the command does not use gets only this warning; the format is compared only for
    // options that it does use. So "--no-run-loop" is reported as having no effect on info, but as
    // a VST3 service when the editor opens a CLAP module.
    if (!(option->usedBy & use))
      warning = std::string(option->name) + " has no effect on " + verb + "; ignored";
    else if (option->onlyFor != ModuleFormat::Unknown && format != ModuleFormat::Unknown &&
             option->onlyFor != format)
      warning = std::string(option->name) + " withholds a " + FormatName(option->onlyFor) +
                " host service and has no effect on a " + FormatName(format) + " module; ignored";
    // An option given twice yields the same text twice, and it is listed once.
    if (!warning.empty() &&
        std::find(command.warnings.begin(), command.warnings.end(), warning) == command.warnings.end())
      command.warnings.push_back(warning);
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
