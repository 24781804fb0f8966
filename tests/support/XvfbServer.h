#pragma once

#include <string>
#include <sys/types.h>

namespace testing_support {

// A virtual X server of the test's own, on the first free display. Sets DISPLAY for the process
// while it runs; the server is stopped by its process id when this goes, whatever the test did.
class XvfbServer {
public:
  // screen: the size and depth of screen 0, as Xvfb takes it.
  explicit XvfbServer(const std::string& screen = "1920x1200x24");
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  bool Running() const { return mPid > 0; }
  // ":N", or empty when the server did not start (the reason is in Error()).
  const std::string& Display() const { return mDisplay; }
  const std::string& Error() const { return mError; }

private:
  pid_t mPid = -1;
  std::string mDisplay;
  std::string mError;
  std::string mPreviousDisplay;
  bool mHadDisplay = false;
};

} // namespace testing_support
