/*
 * Starts the program with its output sent to a log, then observes and drives it from outside
 * through its process handle and its windows. FindWindowOf supplies the window handles that
 * ChildTexts, CaptureClient and Click work on. Since the windows belong to another process, texts
 * are fetched by message, pixels are taken from the screen and clicks are posted.
 */
#include "ProgramProcess.h"

#include <cstdio>

namespace app_test {

ProgramProcess::ProgramProcess(const std::wstring& program, const std::wstring& log) {
  // TRUE marks the log handle as inheritable; without it the child couldn't write to it.
  SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
  // CREATE_ALWAYS empties an earlier log, and the share modes let the test read it while the
  // program is still writing.
  const HANDLE output = CreateFileW(log.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = startup.hStdError = output;
  // The quotes keep a path with spaces together as one argument. CreateProcessW needs a writable
  // buffer, hence data() on a local string.
  std::wstring commandLine = L"\"" + program + L"\"";
  PROCESS_INFORMATION info = {};
  if (CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                     &startup, &info)) {
    mProcess = info.hProcess;
    mId = info.dwProcessId;
    CloseHandle(info.hThread);
  }
  // The child holds its own inherited copy, so closing ours doesn't end its logging.
  if (output != INVALID_HANDLE_VALUE)
    CloseHandle(output);
}

ProgramProcess::~ProgramProcess() {
  if (!mProcess)
    return;
  // The wait gives the process time to be gone before the next one starts, but no longer than ten
  // seconds.
  if (Running()) {
    TerminateProcess(mProcess, 99);
    WaitForSingleObject(mProcess, 10000);
  }
  CloseHandle(mProcess);
}

bool ProgramProcess::Running() const {
  // A zero timeout only asks for the state: a process handle is signalled once the process has
  // ended.
  return mProcess && WaitForSingleObject(mProcess, 0) == WAIT_TIMEOUT;
}

// The handle stays open, so this can be called again after a timeout or after the end.
int ProgramProcess::Wait(int timeoutMs) {
  DWORD status = 0;
  if (!mProcess || WaitForSingleObject(mProcess, static_cast<DWORD>(timeoutMs)) != WAIT_OBJECT_0 ||
      !GetExitCodeProcess(mProcess, &status))
    return -1;
  return static_cast<int>(status);
}

HWND ProgramProcess::FindWindowOf(const wchar_t* className, const wchar_t* title, int timeoutMs) const {
  struct Search {
    DWORD pid;
    const wchar_t* className;
    const wchar_t* title;
    HWND found;
  } search = {mId, className, title, nullptr};
  // Gives up early when the program has ended. A timeout of 0 still looks at once and, if nothing
  // is found, a second time 20 ms later.
  WaitFor(
      [&] {
        EnumWindows(
            [](HWND window, LPARAM data) -> BOOL {
              auto& s = *reinterpret_cast<Search*>(data);
              DWORD pid = 0;
              GetWindowThreadProcessId(window, &pid);
              wchar_t name[256] = {}, text[256] = {};
              GetClassNameW(window, name, 256);
              GetWindowTextW(window, text, 256);
              if (pid == s.pid && IsWindowVisible(window) && wcscmp(name, s.className) == 0 &&
                  wcscmp(text, s.title) == 0)
                s.found = window;
              // FALSE stops the enumeration at the first match.
              return s.found == nullptr;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found != nullptr || !Running();
      },
      timeoutMs);
  return search.found;
}

std::vector<std::wstring> ChildTexts(HWND window, const wchar_t* className) {
  struct Search {
    const wchar_t* className;
    std::vector<std::wstring> texts;
  } search = {className, {}};
  EnumChildWindows(
      window,
      [](HWND child, LPARAM data) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(data);
        wchar_t name[256] = {}, text[512] = {};
        GetClassNameW(child, name, 256);
        DWORD_PTR n = 0;
        // GetWindowText can't read a control of another process, so WM_GETTEXT is sent instead. A
        // control that doesn't answer within five seconds is left out of the result.
        if (_wcsicmp(name, s.className) == 0 &&
            SendMessageTimeoutW(child, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                                5000, &n))
          s.texts.emplace_back(text);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.texts;
}

std::vector<uint32_t> CaptureClient(HWND window, int& width, int& height) {
  RECT client = {};
  // width and height stay untouched when the client area is empty, as in a minimised window.
  if (!GetClientRect(window, &client) || client.right <= 0 || client.bottom <= 0)
    return {};
  width = client.right;
  height = client.bottom;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height; // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  // Read from the screen: another process's window has no drawing surface here.
  POINT origin = {0, 0};
  // Client coordinates start at 0, 0, so this gives the place on the screen to copy from.
  ClientToScreen(window, &origin);
  std::vector<uint32_t> pixels;
  const HDC screen = GetDC(nullptr);
  const HDC memory = CreateCompatibleDC(screen);
  void* bits = nullptr;
  const HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (memory && bitmap && bits) {
    const HGDIOBJ old = SelectObject(memory, bitmap);
    if (BitBlt(memory, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY)) {
      // GDI may batch its drawing; the bitmap's memory may be read only after the flush.
      GdiFlush();
      const auto* words = static_cast<const uint32_t*>(bits);
      // Rows of 32-bit pixels need no padding, so the whole image is one run of width * height
      // words.
      pixels.assign(words, words + static_cast<size_t>(width) * static_cast<size_t>(height));
      // The top byte carries no colour; clearing it lets callers compare with 0xRRGGBB directly.
      for (uint32_t& p : pixels)
        p &= 0xFFFFFF;
    }
    // A bitmap can't be deleted while it is selected into a device context.
    SelectObject(memory, old);
  }
  if (bitmap)
    DeleteObject(bitmap);
  if (memory)
    DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return pixels;
}

// Posting returns at once, even if the button's handler opens another dialog, so callers have to
// wait for the effect.
void Click(HWND dialog, int buttonId) {
  PostMessageW(GetDlgItem(dialog, buttonId), BM_CLICK, 0, 0);
}

// A file that can't be opened reads as empty text. Binary mode keeps the bytes unchanged, which
// raw sample files need.
std::string ReadWholeFile(const std::wstring& path) {
  std::string text;
  if (FILE* file = _wfopen(path.c_str(), L"rb")) {
    char buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof(buffer), file)) > 0;)
      text.append(buffer, n);
    std::fclose(file);
  }
  return text;
}

// Turns "/tmp/a.raw" into "Z:\tmp\a.raw".
std::wstring WindowsPath(const std::string& unixPath) {
  std::wstring path = L"Z:";
  for (char c : unixPath)
    path += c == '/' ? L'\\' : static_cast<wchar_t>(c);
  return path;
}

} // namespace app_test
