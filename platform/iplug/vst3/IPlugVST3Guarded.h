#pragma once

#include "vst3/FUnknown.h"

namespace iplug {

// No exception may reach the host: a failed allocation on the way answers with the refusal.
template <typename F> Steinberg::tresult Guarded(F&& call) noexcept {
  try {
    return call();
  } catch (...) {
    return Steinberg::kResultFalse;
  }
}

} // namespace iplug
