/*
 * Turns a channel layout text into bus configurations and sums their channels. ParseChannelIO cuts
 * the text at blanks and each piece at its first dash, then ParseBuses reads the counts on either
 * side.
 */
#include "iplug/ChannelIO.h"

#include <numeric>

namespace iplug {

namespace {

bool ParseBuses(std::string_view side, std::vector<int>& buses) {
  if (side.empty())
    return false;
  size_t start = 0;
  // The <= lets a trailing dot reach the empty-part test: for "1." start becomes 2, the size, and
  // the text is refused.
  while (start <= side.size()) {
    size_t dot = side.find('.', start);
    std::string_view part =
        side.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    if (part.empty())
      return false;
    int n = 0;
    for (char c : part) {
      // Checked before the digit is added, so n cannot overflow.
      if (c < '0' || c > '9' || n > 64)
        return false;
      n = n * 10 + (c - '0');
    }
    buses.push_back(n);
    if (dot == std::string_view::npos)
      break;
    start = dot + 1;
  }
  return true;
}

} // namespace

int IOConfig::InputChannels() const {
  return std::accumulate(inputBuses.begin(), inputBuses.end(), 0);
}
int IOConfig::OutputChannels() const {
  return std::accumulate(outputBuses.begin(), outputBuses.end(), 0);
}

std::vector<IOConfig> ParseChannelIO(std::string_view text) {
  std::vector<IOConfig> configs;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find(' ', pos);
    std::string_view item =
        text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    pos = end == std::string_view::npos ? text.size() : end + 1;
    size_t dash = item.find('-');
    if (item.empty() || dash == std::string_view::npos)
      continue;
    // Fresh for each piece, since a failed ParseBuses may leave counts already pushed.
    IOConfig config;
    if (ParseBuses(item.substr(0, dash), config.inputBuses) &&
        ParseBuses(item.substr(dash + 1), config.outputBuses))
      configs.push_back(std::move(config));
  }
  return configs;
}

} // namespace iplug
