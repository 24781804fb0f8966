/*
 * Runs one editor session from start to finish and reports it on the two streams. The command's
 * settings are copied into the session's, the session is started and the editor opened, and then
 * the main loop runs in one of three ways: until a picture has been taken, for a set time, or
 * until the window is closed. Each failure prints one line and returns 1, and the session's
 * destructor then takes down whatever had been started.
 */
#include "EditorCommand.h"

#include <chrono>

#include "EditorSession.h"
#include "FileChecks.h"
#include "Screenshot.h"

namespace plughost {

namespace {

int Fail(std::ostream& err, const std::string& message) {
  err << "plughost: " << message << '\n';
  return 1;
}

// Counted from the end of the normal run, not from the opening of the editor.
constexpr std::chrono::milliseconds kDrawLimit{5000};
constexpr double kScreenshotSeconds = 1.0; // long enough for the meters to have moved

} // namespace

int RunEditorCommand(const Command& command, std::ostream& out, std::ostream& err) {
  EditorSession::Settings settings;
  settings.pluginPath = command.pluginPath;
  settings.pluginId = command.pluginId;
  settings.host.scale = command.editorScale;
  settings.host.withholdTimers = command.withholdTimers;
  settings.host.withholdFds = command.withholdFds;
  settings.host.withholdRunLoop = command.withholdRunLoop;
  std::string error;
  const bool screenshot = !command.screenshotPath.empty();
  // Checked before the plug-in is loaded, so a bad path is reported at once instead of after the
  // whole run.
  if (screenshot && !CheckWritable(command.screenshotPath, error))
    return Fail(err, error);
  std::unique_ptr<EditorSession> session = EditorSession::Start(settings, error);
  if (!session)
    return Fail(err, error);
  if (!session->OpenEditor(error))
    return Fail(err, error);
  int width = 0, height = 0;
  session->Editor().Size(width, height);
  out << "editor open: " << width << " x " << height << '\n';
  // The server keeps no pixels for what lies off the screen, so such a picture never comes.
  int screenWidth = 0, screenHeight = 0;
  session->Window().ScreenSize(screenWidth, screenHeight);
  if (screenshot && (session->Window().Width() > screenWidth || session->Window().Height() > screenHeight))
    return Fail(err, "the editor's window (" + std::to_string(session->Window().Width()) + " x " +
                         std::to_string(session->Window().Height()) + ") is larger than the screen (" +
                         std::to_string(screenWidth) + " x " + std::to_string(screenHeight) +
                         "), and only what is on the screen can be read back; take a smaller --scale");

  using Seconds = std::chrono::duration<double>;
  if (screenshot) {
    // With no --seconds given, editorSeconds is 0 and the one-second default applies.
    const double seconds = command.editorSeconds > 0.0 ? command.editorSeconds : kScreenshotSeconds;
    session->RunFor(std::chrono::duration_cast<std::chrono::milliseconds>(Seconds(seconds)));
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    // The picture is taken again after every pass of the loop until it has content, so an editor
    // that draws late still gets its chance. pixels, w and h hold the last attempt, which is the
    // one written.
    if (!session->RunUntil([&] { return session->Capture(pixels, w, h) && HasContent(pixels); }, kDrawLimit))
      return Fail(err, "the editor drew nothing in its window");
    if (!WritePng(command.screenshotPath, pixels, w, h))
      return Fail(err, command.screenshotPath + ": cannot be written");
    out << "screenshot: " << command.screenshotPath << " (" << w << " x " << h << ")\n";
  } else if (command.editorSeconds > 0.0) {
    session->RunFor(std::chrono::duration_cast<std::chrono::milliseconds>(Seconds(command.editorSeconds)));
  } else {
    // RunUntil needs a limit; a year stands in for none.
    session->RunUntil([&] { return session->WindowClosed(); }, std::chrono::hours(24 * 365));
  }
  const size_t requests = session->Editor().ResizeRequests().size();
  session->CloseEditor();
  out << "editor closed; resize requests: " << requests << '\n';
  return 0;
}

} // namespace plughost
