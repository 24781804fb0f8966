/*
 * Common ground for the X11 editor tests. A HostCase names a module and the loop services its host
 * offers, a Shot holds a captured window that the colour helpers judge, and XServerTest keeps one
 * virtual X server for each suite. A derived fixture has to run XServerTest::SetUp before it opens
 * a display.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "EditorSession.h"
#include "support/XvfbServer.h"

namespace editor_test {

// One way a host can offer its main loop, for one module.
struct HostCase {
  const char* name;
  const char* module;
  plughost::EditorHostOptions options;
};

inline void PrintTo(const HostCase& c, std::ostream* os) {
  *os << c.name;
}

// Becomes part of the test's name, so it must be unique in its instantiation and hold just
// letters, digits and underscores.
inline std::string CaseName(const testing::TestParamInfo<HostCase>& info) {
  return info.param.name;
}

// A picture of the host's window.
struct Shot {
  std::vector<uint32_t> pixels;
  int width = 0;
  int height = 0;

  // Rows lie one after another: at width 800, (5, 525) is index 420005. There is no bounds check.
  uint32_t At(int x, int y) const {
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
  // True when some pixel of the box (editor pixels) satisfies the test.
  template <typename F> bool AnyIn(int left, int top, int right, int bottom, F&& test) const {
    // Right and bottom are exclusive, so an empty box gives false.
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x)
        if (test(At(x, y)))
          return true;
    return false;
  }
  std::vector<uint32_t> Box(int left, int top, int right, int bottom) const {
    std::vector<uint32_t> box;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x)
        box.push_back(At(x, y));
    return box;
  }
};

inline int Red(uint32_t p) {
  return static_cast<int>((p >> 16) & 0xFF);
}
inline int Green(uint32_t p) {
  return static_cast<int>((p >> 8) & 0xFF);
}
inline int Blue(uint32_t p) {
  return static_cast<int>(p & 0xFF);
}
inline bool IsPanelGrey(uint32_t p) {
  return (p & 0xFFFFFF) == 0x232323;
}
inline bool IsTitleRed(uint32_t p) {
  return Red(p) > 200 && Green(p) < 80 && Blue(p) < 80;
}

class XServerTest : public testing::Test {
protected:
  static void SetUpTestSuite() { sServer = new testing_support::XvfbServer(); }
  static void TearDownTestSuite() {
    delete sServer;
    sServer = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(sServer->Running()) << sServer->Error(); }

  static inline testing_support::XvfbServer* sServer = nullptr;
};

} // namespace editor_test
