#include <dlfcn.h>

#include "editor/ModuleInstanceHandle.h"

// Taken from the library only by a program whose entry code defines no handle (tests and
// tools): it is then its own module.
__attribute__((weak)) void* ModuleInstanceHandle = nullptr;

namespace {

__attribute__((constructor)) void RecordProgramHandle() {
  Dl_info info{};
  if (!ModuleInstanceHandle && dladdr(reinterpret_cast<void*>(&RecordProgramHandle), &info))
    ModuleInstanceHandle = info.dli_fbase;
}

} // namespace
