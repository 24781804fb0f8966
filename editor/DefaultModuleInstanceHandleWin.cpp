#include <windows.h>

#include "editor/ModuleInstanceHandle.h"

// Taken from the library only by a program whose entry code defines no handle (tests and
// tools): it is then its own module, the one this code is linked into.
void* ModuleInstanceHandle = nullptr;

namespace {

HMODULE ThisModule() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&ThisModule), &module);
  return module;
}

const struct RecordProgramHandle {
  RecordProgramHandle() {
    if (!ModuleInstanceHandle)
      ModuleInstanceHandle = ThisModule();
  }
} recordProgramHandle;

} // namespace
