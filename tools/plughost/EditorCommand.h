#pragma once

#include <ostream>

#include "CommandLine.h"

namespace plughost {

// plughost editor: the plug-in's editor in a window of the host's, audio running meanwhile.
// Returns the exit code.
int RunEditorCommand(const Command& command, std::ostream& out, std::ostream& err);

} // namespace plughost
