#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "ChildProcess.h"
#include "ToneClient.h"
#include "support/XvfbServer.h"

namespace app_test {

// What the program test needs around it, each started here and stopped by its id: an X
// server (Xvfb), a JACK server with its dummy driver, and folders of its own for settings and
// the instance lock.
class ProgramFixture : public testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  bool StartJack();
  void StopJack();
  // The program with the test's environment; its output goes to `log`.
  std::unique_ptr<ChildProcess> StartProgram(const std::string& log);
  // Until the program's stream runs.
  bool WaitForProgramPorts(int timeoutMs);
  // The visible window of that title, waiting up to timeoutMs for it; 0 when there is none.
  unsigned long FindWindow(const std::string& title = "Brindlewick", int timeoutMs = 20000);
  // Synthesised with XTEST, as a user's hand would.
  bool Xdotool(const std::vector<std::string>& args);
  std::string SettingsPath() const { return mFolder + "/config/Brindlewick/settings.ini"; }
  std::string Log(const std::string& name) const { return mFolder + "/" + name; }

  std::map<std::string, std::string> mEnv;
  std::string mFolder;
  std::unique_ptr<testing_support::XvfbServer> mXvfb;
  std::unique_ptr<ChildProcess> mJack;
};

} // namespace app_test
