/*
 * Parses the arguments into one command and runs it, returning RunCommand's result as the exit
 * status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "RunCommand.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  plughost::Command command;
  std::string error;
  // A rejected command line exits with 2, its usage text kept off stdout.
  if (!plughost::ParseCommandLine(args, command, error)) {
    std::cerr << "plughost: " << error << '\n' << plughost::UsageText();
    return 2;
  }
  if (command.kind == plughost::Command::Kind::Help) {
    std::cout << plughost::UsageText();
    return 0;
  }
  return plughost::RunCommand(command, std::cout, std::cerr);
}
