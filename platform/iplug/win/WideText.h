#pragma once

#include <string>

namespace iplug {

// Our text is UTF-8; Windows' wide-character calls take UTF-16. Invalid input gives
// replacement characters, never an error.
std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& utf16);
// The system's text for an error code of GetLastError, without its line break.
std::string SystemErrorText(unsigned long code);

} // namespace iplug
