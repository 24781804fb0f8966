#pragma once

#include <mutex>
#include <new>

#include "iplug/clap/IPlugCLAP.h"

namespace iplug {

// Builds one plug-in object under the module's creation lock and hands the host its record.
// Null when the host gave no usable host record, or when allocation or construction fails:
// the lock is left and nothing of the object remains.
template <class PluginClass>
const clap_plugin_t* MakeCLAPInstance(std::mutex& creationLock, const PluginCreationInfo& info) noexcept {
  if (!info.descriptor || !info.host || !clap_version_is_compatible(info.host->clap_version))
    return nullptr;
  try {
    std::lock_guard<std::mutex> lock(creationLock);
    return (new PluginClass(info))->clapPlugin();
  } catch (...) {
    return nullptr;
  }
}

} // namespace iplug
