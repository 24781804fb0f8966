/*
 * Counts the process's threads from a system snapshot on Windows and from /proc elsewhere.
 */
#include "support/ThreadCount.h"

#if defined(_WIN32)
#include <windows.h>
// after windows.h, whose types it uses
#include <tlhelp32.h>
#else
#include <filesystem>
#endif

namespace testing_support {

#if defined(_WIN32)
int ThreadCount() {
  // The snapshot holds the threads of all processes, whatever id is passed, hence the owner check
  // below.
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE)
    return -1;
  const DWORD self = GetCurrentProcessId();
  int count = 0;
  THREADENTRY32 entry{};
  // Thread32First fails unless the size is set beforehand.
  entry.dwSize = sizeof(entry);
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
    if (entry.th32OwnerProcessID == self)
      ++count;
  CloseHandle(snapshot);
  return count;
}
#else
int ThreadCount() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
    ++count;
  return count;
}
#endif

} // namespace testing_support
