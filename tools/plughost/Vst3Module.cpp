/*
 * Finds the library inside a plug-in bundle, loads it and brackets its use with the module's entry
 * and exit calls. Load is the way in: it resolves the path, checks the exports, runs the entry
 * function and only then builds the object, whose destructor runs the exit function. Pointers
 * obtained through Factory or Symbol must be gone before the module is destroyed.
 */
#include "Vst3Module.h"

#include <filesystem>

#if !defined(_WIN32)
#include <sys/utsname.h>
#endif

namespace plughost {

namespace {

// What a host calls right after loading the module and right before unloading it.
#if defined(_WIN32)
using ModuleEntryFn = bool (*)();
constexpr const char* kEntryName = "InitDll";
constexpr const char* kExitName = "ExitDll";
#else
using ModuleEntryFn = bool (*)(void*);
constexpr const char* kEntryName = "ModuleEntry";
constexpr const char* kExitName = "ModuleExit";
#endif
using ModuleExitFn = bool (*)();

// The folder of a bundle that holds this machine's library, and the library's file extension.
std::string BinaryFolderAndExtension(std::string& extension) {
#if defined(_WIN32)
  extension = ".vst3";
  return "x86_64-win";
#else
  extension = ".so";
  utsname machine{};
  uname(&machine);
  return std::string(machine.machine) + "-linux";
#endif
}

} // namespace

std::string Vst3Module::BinaryPath(const std::string& path) {
  std::string bundle = path;
  // A trailing slash would leave the bundle name empty below.
  while (bundle.size() > 1 && bundle.back() == '/')
    bundle.pop_back();
  std::error_code ignored;
  if (!std::filesystem::is_directory(bundle, ignored))
    return bundle;
  std::string name = bundle.substr(bundle.find_last_of("/\\") + 1);
  // /plugins/Gain.vst3 gives the name Gain; a folder called just .vst3 keeps its name, as
  // stripping would leave nothing.
  if (name.size() > 5 && name.compare(name.size() - 5, 5, ".vst3") == 0)
    name.resize(name.size() - 5);
  std::string extension;
  const std::string folder = BinaryFolderAndExtension(extension);
  return bundle + "/Contents/" + folder + "/" + name + extension;
}

std::unique_ptr<Vst3Module> Vst3Module::Load(const std::string& path, std::string& error) {
  const std::string binary = BinaryPath(path);
  auto library = SharedLibrary::Open(binary, error);
  if (!library)
    return nullptr;
  auto entry = reinterpret_cast<ModuleEntryFn>(library->Symbol(kEntryName));
  // Checked before entry runs, so a module is never entered that could not be left again.
  if (!entry || !library->Symbol(kExitName) || !library->Symbol("GetPluginFactory")) {
    error = binary + ": lacks " + kEntryName + ", " + kExitName + " or GetPluginFactory";
    return nullptr;
  }
#if defined(_WIN32)
  const bool entered = entry();
#else
  const bool entered = entry(library->Handle());
#endif
  // No object exists yet, so a refused entry is not followed by the exit call.
  if (!entered) {
    error = binary + ": " + kEntryName + " refused";
    return nullptr;
  }
  return std::unique_ptr<Vst3Module>(new Vst3Module(binary, std::move(library)));
}

Vst3Module::Vst3Module(std::string path, std::unique_ptr<SharedLibrary> library)
    : mPath(std::move(path)), mLibrary(std::move(library)) {}

Vst3Module::~Vst3Module() {
  // The body runs before mLibrary is destroyed, so the library is still loaded here.
  if (auto exit = reinterpret_cast<ModuleExitFn>(Symbol(kExitName)))
    exit();
}

void* Vst3Module::Symbol(const char* name) const {
  return mLibrary->Symbol(name);
}

Vst3Ptr<Steinberg::IPluginFactory> Vst3Module::Factory() const {
  auto get = reinterpret_cast<GetFactoryProc>(Symbol("GetPluginFactory"));
  return Vst3Ptr<Steinberg::IPluginFactory>(get ? get() : nullptr);
}

} // namespace plughost
