// Our CLAP and VST3 modules in one host process, each with an editor that sets Xlib's
// process-wide error handler for its own calls. Whatever order the editors open and close in,
// and once either module is unloaded, an X error must reach the handler in place (here the
// host's), never code that has gone with its module.
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "EditorFixture.h"
// After gtest: Xlib's macros would meet gtest's names.
#include <X11/Xlib.h>

namespace editor_test {
namespace {

using namespace std::chrono_literals;
using plughost::EditorSession;

int gHostErrors = 0;
int CountHostError(Display*, XErrorEvent*) {
  ++gHostErrors;
  return 0;
}

bool IsMapped(const std::string& file) {
  const std::string path = std::filesystem::canonical(file).string();
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);)
    if (line.size() >= path.size() && line.compare(line.size() - path.size(), path.size(), path) == 0)
      return true;
  return false;
}

class TwoModulesTest : public XServerTest {
protected:
  void SetUp() override {
    XServerTest::SetUp();
    mDisplay = XOpenDisplay(sServer->Display().c_str());
    ASSERT_NE(mDisplay, nullptr);
    mPrevious = XSetErrorHandler(&CountHostError);
    gHostErrors = 0;
  }
  void TearDown() override {
    XSetErrorHandler(mPrevious);
    if (mDisplay)
      XCloseDisplay(mDisplay);
  }

  std::unique_ptr<EditorSession> Start(const char* module) {
    EditorSession::Settings settings;
    settings.pluginPath = module;
    std::string error;
    auto session = EditorSession::Start(settings, error);
    EXPECT_NE(session, nullptr) << error;
    return session;
  }
  void Open(EditorSession& session) {
    std::string error;
    EXPECT_TRUE(session.OpenEditor(error)) << error;
    session.RunFor(30ms);
  }
  // A request of the host's own connection that fails.
  void MakeHostError() {
    XMapWindow(mDisplay, 0x3FFFFFF); // a window nobody made
    XSync(mDisplay, False);
  }

  Display* mDisplay = nullptr;
  XErrorHandler mPrevious = nullptr;
};

TEST_F(TwoModulesTest, AnXErrorAfterEitherModuleIsUnloadedReachesTheHostsHandler) {
  const std::string vst3Library =
      std::string(BRINDLEWICK_VST3_BUNDLE) + "/Contents/x86_64-linux/Brindlewick.so";
  for (bool unloadClap : {true, false}) {
    SCOPED_TRACE(unloadClap ? "the CLAP module unloaded" : "the VST3 module unloaded");
    auto clap = Start(BRINDLEWICK_CLAP_PATH), vst3 = Start(BRINDLEWICK_VST3_BUNDLE);
    ASSERT_TRUE(clap && vst3);
    for (bool clapFirst : {true, false}) {
      Open(*clap);
      Open(*vst3);
      (clapFirst ? clap : vst3)->CloseEditor();
      (clapFirst ? vst3 : clap)->CloseEditor();
    }
    Open(*vst3);
    Open(*clap);
    (unloadClap ? clap : vst3)->CloseEditor();

    const std::string goneFile = unloadClap ? BRINDLEWICK_CLAP_PATH : vst3Library;
    (unloadClap ? clap : vst3).reset();
    ASSERT_FALSE(IsMapped(goneFile)) << "the module is still loaded";
    EditorSession& kept = unloadClap ? *vst3 : *clap;

    const int before = gHostErrors;
    MakeHostError(); // the other editor open
    EXPECT_EQ(gHostErrors, before + 1);

    // The host takes the kept editor's window away under it: the editor's own failed requests
    // are its own, and stay there.
    kept.CloseEditor();
    const Window parent = XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 0, 0, 800, 534, 0, 0, 0);
    XMapWindow(mDisplay, parent);
    XSync(mDisplay, False);
    std::string error;
    ASSERT_TRUE(kept.Editor().Open(reinterpret_cast<void*>(static_cast<uintptr_t>(parent)), error)) << error;
    kept.RunFor(30ms);
    XDestroyWindow(mDisplay, parent);
    XSync(mDisplay, False);
    kept.RunFor(100ms); // frames of meters moving with the audio, into a window that is gone
    kept.CloseEditor();
    EXPECT_EQ(gHostErrors, before + 1);

    MakeHostError(); // no editor open
    EXPECT_EQ(gHostErrors, before + 2);
  }
}

} // namespace
} // namespace editor_test
