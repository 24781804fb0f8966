#pragma once

#include <memory>
#include <string>

#include "SharedLibrary.h"
#include "Vst3HostObjects.h"
#include "vst3/IPluginFactory.h"

namespace plughost {

// A .vst3 bundle (or the library inside it) opened the way hosts open it (a SharedLibrary), then
// on Linux ModuleEntry with the handle and ModuleExit before unloading, on Windows InitDll and
// ExitDll. A module without those two or GetPluginFactory is refused.
class Vst3Module {
public:
  // Null, with the reason in error, on failure.
  static std::unique_ptr<Vst3Module> Load(const std::string& path, std::string& error);
  ~Vst3Module();

  Vst3Module(const Vst3Module&) = delete;
  Vst3Module& operator=(const Vst3Module&) = delete;

  // The library inside a bundle: Contents/<machine>-linux/<bundle name>.so on Linux,
  // Contents/x86_64-win/<bundle name>.vst3 on Windows. A path that is no folder stays as it is.
  static std::string BinaryPath(const std::string& path);

  const std::string& Path() const { return mPath; }
  void* Symbol(const char* name) const;
  // One new reference from GetPluginFactory; empty when it gives none.
  Vst3Ptr<Steinberg::IPluginFactory> Factory() const;

private:
  Vst3Module(std::string path, std::unique_ptr<SharedLibrary> library);

  std::string mPath;
  std::unique_ptr<SharedLibrary> mLibrary;
};

} // namespace plughost
