#pragma once

#include <cstddef>

namespace iplug::igraphics {

// A file linked into the module at build time, found by type and name ("TTF", "FREESANS.TTF").
struct IEmbeddedResource {
  const char* type;
  const char* name;
  const unsigned char* data;
  size_t size;
};

// The module's resource of that type and name, or null. Each module carries its own table,
// so the handle only names the module the caller belongs to; a null handle is refused.
const IEmbeddedResource* FindEmbeddedResource(void* module, const char* type, const char* name);

} // namespace iplug::igraphics
