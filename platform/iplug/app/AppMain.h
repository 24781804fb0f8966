#pragma once

#include <mutex>

#include "iplug/IPlugConfig.h"
#include "iplug/app/AppShell.h"

namespace iplug {

// The standalone program from start to end: one instance per user, the window, the plug-in
// made by `factory` under creationLock, the devices, the main loop until the window closes
// (Quit, the window's close button, SIGTERM or SIGINT), then the devices closed, the settings
// written and the plug-in destroyed. Returns the process's exit status.
int AppMain(int argc, char** argv, const Config& config, std::mutex& creationLock,
            const AppShell::PluginFactory& factory);

// The program's own image, which stands where a module's handle would.
void* ProgramImage();

} // namespace iplug
