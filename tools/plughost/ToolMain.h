#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace plughost {

// The whole program behind main: parses the arguments, prints the usage for help, runs the
// command. Returns the exit status: 0 done, 1 the command failed, 2 the command line was wrong.
// errIsTerminal: err is a terminal, so a progress bar may be drawn on it.
int RunTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool errIsTerminal);

} // namespace plughost
