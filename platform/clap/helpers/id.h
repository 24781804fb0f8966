#pragma once

#include <cstring>

namespace clap::helpers {

// Identifiers match byte for byte, terminating zero included: letter case counts, and a text that
// merely begins with the identifier does not match. A null text matches nothing.
inline bool SameId(const char* asked, const char* known) noexcept {
  return asked && known && std::strcmp(asked, known) == 0;
}

} // namespace clap::helpers
