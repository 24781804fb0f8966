/*
 * Turns what a user typed into a position in the parameter list, trying it as an index first and
 * as an exact name second.
 */
#include "ParameterLookup.h"

#include <charconv>

namespace plughost {

std::optional<size_t> FindParameter(const std::vector<ParameterDescription>& parameters,
                                    const std::string& key, std::string& error) {
  if (key.empty()) {
    error = "no parameter name or index given";
    return std::nullopt;
  }
  size_t index = 0;
  const char* end = key.data() + key.size();
  auto [stop, code] = std::from_chars(key.data(), end, index);
  // The whole text must be a number: "2x" stops at the x and is looked up as a name, as is "-1",
  // since an unsigned value takes no sign. A number out of range is refused even if a parameter
  // bears it as its name.
  if (code == std::errc() && stop == end) {
    if (index < parameters.size())
      return index;
    error = "no parameter with index " + key + " (there are " + std::to_string(parameters.size()) + ")";
    return std::nullopt;
  }
  std::vector<size_t> matches;
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == key)
      matches.push_back(i);
  if (matches.size() == 1)
    return matches.front();
  if (matches.empty()) {
    error = "no parameter named \"" + key + "\"";
  } else {
    error = "several parameters are named \"" + key + "\"; use one of the indices";
    for (size_t i : matches) {
      error += ' ';
      error += std::to_string(i);
    }
  }
  return std::nullopt;
}

} // namespace plughost
