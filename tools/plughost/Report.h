#pragma once

#include <ostream>

#include "LoadedPlugin.h"

namespace plughost {

// The descriptor, the parameters (index, id, name, range, default, value and its text), the
// current ports and the layouts, as plain text. Listing the layouts may change the current one.
void PrintReport(std::ostream& out, LoadedPlugin& plugin);

} // namespace plughost
