#include "iplug/app/win/SingleInstance.h"

#include <windows.h>

#include "iplug/win/WideText.h"

namespace iplug {

SingleInstance::SingleInstance(const std::string& productName)
    : mName(L"Local\\" + Widen(productName) + L".Instance") {}

SingleInstance::~SingleInstance() {
  if (mMutex)
    CloseHandle(mMutex);
}

SingleInstance::Result SingleInstance::Acquire() {
  mMutex = CreateMutexW(nullptr, FALSE, mName.c_str());
  if (!mMutex)
    return GetLastError() == ERROR_ACCESS_DENIED ? Result::kAlreadyRunning : Result::kNoLock;
  // The mutex is only ever made, never taken: that it was there already says enough.
  return GetLastError() == ERROR_ALREADY_EXISTS ? Result::kAlreadyRunning : Result::kFirst;
}

} // namespace iplug
