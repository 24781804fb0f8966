/*
 * Answers the host's questions about the module's single plug-in and creates instances of it. What
 * it offers depends on the published descriptor, so before init and after deinit the count is
 * still 1 but index 0 gives null and creation fails.
 */
#include <mutex>

#include "clap/helpers/id.h"
#include "engine/Brindlewick.h"
#include "entry/clap/ClapEntry.h"
#include "iplug/clap/IPlugCLAPInstance.h"

namespace {

// Created by the first creation that passes the identifier test, destroyed when the module
// unloads.
std::mutex& PluginCreationLock() {
  static std::mutex lock;
  return lock;
}

uint32_t ClapFactoryGetPluginCount(const clap_plugin_factory_t*) {
  return 1;
}

const clap_plugin_descriptor_t* ClapFactoryGetPluginDescriptor(const clap_plugin_factory_t*, uint32_t index) {
  return index == 0 ? CurrentPluginDescriptor() : nullptr;
}

const clap_plugin_t* ClapFactoryCreatePlugin(const clap_plugin_factory_t*, const clap_host_t* host,
                                             const char* pluginId) {
  // Loaded once, so the null test, the identifier test and the new instance all use the same
  // pointer even if deinit withdraws it meanwhile.
  const clap_plugin_descriptor_t* descriptor = CurrentPluginDescriptor();
  if (!descriptor || !clap::helpers::SameId(pluginId, descriptor->id))
    return nullptr;
  return iplug::MakeCLAPInstance<Brindlewick>(PluginCreationLock(), {descriptor, host});
}

} // namespace

const clap_plugin_factory_t clap_factory = {&ClapFactoryGetPluginCount, &ClapFactoryGetPluginDescriptor,
                                            &ClapFactoryCreatePlugin};
