/*
 * Turns arguments into an exit status, answering help and usage errors itself and passing other
 * commands to RunCommand.
 */
#include "ToolMain.h"

#include "CommandLine.h"
#include "RunCommand.h"

namespace plughost {

int RunTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool errIsTerminal) {
  Command command;
  std::string error;
  if (!ParseCommandLine(args, command, error)) {
    err << "plughost: " << error << "\n(plughost help shows the usage)\n";
    return 2;
  }
  if (command.kind == Command::Kind::Help) {
    out << UsageText();
    return 0;
  }
  // Set after parsing, because the caller knows about the terminal and the arguments do not.
  command.progressBar = errIsTerminal;
  return RunCommand(command, out, err);
}

} // namespace plughost
