#pragma once

#include <optional>
#include <string>
#include <vector>

#include "LoadedPlugin.h"

namespace plughost {

// The position of the parameter a user names: a whole number is an index into the list, any
// other text an exact, non-empty name. A name that several parameters share is refused, with the indices
// to choose from in error.
std::optional<size_t> FindParameter(const std::vector<ParameterDescription>& parameters,
                                    const std::string& key, std::string& error);

} // namespace plughost
