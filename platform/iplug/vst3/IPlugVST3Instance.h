#pragma once

#include <mutex>

#include "iplug/vst3/IPlugVST3.h"

namespace iplug {

// Makes one plug-in under the module's creation lock and hands over its audio processor, which
// stands for the instance and carries its first reference. Null when it could not be made; no
// exception leaves.
template <class Plugin> Steinberg::FUnknown* MakeVST3Instance(std::mutex& creationLock) noexcept {
  try {
    std::lock_guard<std::mutex> hold(creationLock);
    Plugin* plugin = new Plugin(PluginCreationInfo{});
    return static_cast<Steinberg::Vst::IAudioProcessor*>(plugin);
  } catch (...) {
    return nullptr;
  }
}

} // namespace iplug
