/*
 * Implements library loading on Windows, converting UTF-8 paths to UTF-16 for the system and its
 * error texts back to UTF-8.
 */
#include "SharedLibrary.h"

#include <windows.h>

namespace plughost {

namespace {

std::wstring Widen(const std::string& text) {
  // The first call measures and the second converts. Passing the length explicitly leaves the
  // terminator out of the count; wstring adds its own. A measured length of 0 gives an empty
  // string.
  int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length > 0 ? length : 0), L'\0');
  if (length > 0)
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

std::string Narrow(const wchar_t* text, int length) {
  int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<size_t>(size > 0 ? size : 0), '\0');
  if (size > 0)
    WideCharToMultiByte(CP_UTF8, 0, text, length, narrow.data(), size, nullptr, nullptr);
  return narrow;
}

std::string SystemMessage(DWORD code) {
  wchar_t* buffer = nullptr;
  // With ALLOCATE_BUFFER the system allocates the text and stores its address in buffer, hence the
  // cast and the LocalFree. IGNORE_INSERTS leaves placeholders such as %1 as they are, since no
  // arguments are passed.
  DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                    FORMAT_MESSAGE_IGNORE_INSERTS,
                                nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::string message = length ? Narrow(buffer, static_cast<int>(length)) : "error " + std::to_string(code);
  LocalFree(buffer);
  // System messages usually end in a line break, which would split the caller's error line.
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
    message.pop_back();
  return message;
}

} // namespace

std::unique_ptr<SharedLibrary> SharedLibrary::Open(const std::string& path, std::string& error) {
  HMODULE handle = LoadLibraryW(Widen(path).c_str());
  if (!handle) {
    error = path + ": " + SystemMessage(GetLastError());
    return nullptr;
  }
  return std::unique_ptr<SharedLibrary>(new SharedLibrary(handle));
}

SharedLibrary::~SharedLibrary() {
  FreeLibrary(static_cast<HMODULE>(mHandle));
}

void* SharedLibrary::Symbol(const char* name) const {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(mHandle), name));
}

} // namespace plughost
