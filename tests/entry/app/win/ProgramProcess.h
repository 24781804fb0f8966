#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include <windows.h>

namespace app_test {

// The program started as a user would start it, its standard output and error in a log file;
// ended, if still running, when the object goes.
class ProgramProcess {
public:
  ProgramProcess(const std::wstring& program, const std::wstring& log);
  ~ProgramProcess();
  ProgramProcess(const ProgramProcess&) = delete;
  ProgramProcess& operator=(const ProgramProcess&) = delete;

  bool Started() const { return mProcess != nullptr; }
  bool Running() const;
  // The exit status, or -1 if it has not ended within the time.
  int Wait(int timeoutMs);
  // A top-level window of the program's, by class ("#32770" for a dialog) and title, once shown.
  HWND FindWindowOf(const wchar_t* className, const wchar_t* title, int timeoutMs) const;

private:
  HANDLE mProcess = nullptr;
  DWORD mId = 0;
};

// Polls until done() is true, at most timeoutMs.
template <typename Done> bool WaitFor(Done&& done, int timeoutMs) {
  for (int waited = 0; waited <= timeoutMs; waited += 20) {
    if (done())
      return true;
    Sleep(20);
  }
  return done();
}

// Texts of a window's child controls of one class, in their order, read through the controls'
// own messages (the window belongs to another process).
std::vector<std::wstring> ChildTexts(HWND window, const wchar_t* className);
// The pixels (0xRRGGBB) of a window's client area as the screen shows it, row by row; empty
// when it cannot be read.
std::vector<uint32_t> CaptureClient(HWND window, int& width, int& height);
// Presses a button of a dialog as a click would.
void Click(HWND dialog, int buttonId);

std::string ReadWholeFile(const std::wstring& path);
// A Unix path as Wine's drive Z: shows it.
std::wstring WindowsPath(const std::string& unixPath);

} // namespace app_test
