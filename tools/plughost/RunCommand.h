#pragma once

#include <ostream>

#include "CommandLine.h"

namespace plughost {

// Carries out a command: for info and process, loads the plug-in, recalls a state, sets the
// parameters, lists or renders, saves the state; for signal, writes the test tone. Returns the process exit
// code (0 on success); messages go to err.
int RunCommand(const Command& command, std::ostream& out, std::ostream& err);

} // namespace plughost
