#pragma once

#include "clap/clap.h"

// The module's one plug-in descriptor while the module is initialised; null before init and
// after deinit. Any thread.
const clap_plugin_descriptor_t* CurrentPluginDescriptor();

extern const clap_plugin_factory_t clap_factory;
