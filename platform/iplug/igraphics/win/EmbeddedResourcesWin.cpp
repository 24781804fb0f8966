#include <windows.h>

#include <deque>
#include <mutex>
#include <string>

#include "iplug/igraphics/IEmbeddedResources.h"

namespace iplug::igraphics {

// The module's resources as the resource compiler put them in (FindResource, LoadResource,
// LockResource): their bytes stay mapped while the module is loaded, so each record found is
// kept, and found again, for that long.
const IEmbeddedResource* FindEmbeddedResource(void* module, const char* type, const char* name) {
  if (!module || !type || !name)
    return nullptr;
  struct Found {
    void* module;
    std::string type;
    std::string name;
    IEmbeddedResource record;
  };
  static std::mutex mutex;
  static std::deque<Found> found; // a deque keeps the records where they are as it grows
  std::lock_guard<std::mutex> lock(mutex);
  for (const Found& f : found)
    if (f.module == module && f.type == type && f.name == name)
      return &f.record;
  HMODULE handle = static_cast<HMODULE>(module);
  HRSRC info = FindResourceA(handle, name, type);
  HGLOBAL loaded = info ? LoadResource(handle, info) : nullptr;
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data)
    return nullptr;
  Found& f = found.emplace_back(Found{module, type, name, {}});
  f.record = {f.type.c_str(), f.name.c_str(), static_cast<const unsigned char*>(data),
              static_cast<size_t>(SizeofResource(handle, info))};
  return &f.record;
}

} // namespace iplug::igraphics
