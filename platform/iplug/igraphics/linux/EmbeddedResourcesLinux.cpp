#include "iplug/igraphics/IEmbeddedResources.h"

#include <cstring>

// Defined by the sources igraphics_embed_resources() generates for a module; a program
// without embedded resources leaves them undefined, and then finds nothing.
extern "C" {
extern const iplug::igraphics::IEmbeddedResource igraphics_embedded_resources[] __attribute__((weak));
extern const size_t igraphics_embedded_resource_count __attribute__((weak));
}

namespace iplug::igraphics {

const IEmbeddedResource* FindEmbeddedResource(void* module, const char* type, const char* name) {
  if (!module || !type || !name || !&igraphics_embedded_resource_count || !igraphics_embedded_resources)
    return nullptr;
  for (size_t i = 0; i < igraphics_embedded_resource_count; ++i) {
    const IEmbeddedResource& r = igraphics_embedded_resources[i];
    if (std::strcmp(r.type, type) == 0 && std::strcmp(r.name, name) == 0)
      return &r;
  }
  return nullptr;
}

} // namespace iplug::igraphics
