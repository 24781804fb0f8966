/*
 * Runs the plug-in as a standalone program: main records the program image as the module handle,
 * then hands AppMain the configuration, the creation lock and the function that makes an instance.
 */
#include <memory>
#include <mutex>

#include "engine/Brindlewick.h"
#include "engine/BrindlewickConfig.h"
#include "iplug/app/AppMain.h"

// The program's own image stands where a module's handle would.
void* ModuleInstanceHandle = nullptr;

namespace {

std::mutex& PluginCreationLock() {
  static std::mutex lock;
  return lock;
}

std::unique_ptr<iplug::IPlugAPP> CreatePlugin(const iplug::PluginCreationInfo& info) {
  return std::make_unique<Brindlewick>(info);
}

} // namespace

int main(int argc, char** argv) {
  ModuleInstanceHandle = iplug::ProgramImage();
  return iplug::AppMain(argc, argv, kBrindlewickConfig, PluginCreationLock(), &CreatePlugin);
}
