#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Brindlewick.h"
#include "iplug/igraphics/IGraphicsCairo.h"
#include "support/Signals.h"

// A Brindlewick on the standalone wrapper that records what an editor gesture tells the host
// and every change notice with its thread, with helpers that drive its open editor as a window
// layer would: input in window pixels, frames drawn into the offscreen image.
class EditorPlugin : public Brindlewick {
public:
  struct HostCall {
    char kind; // 'b'egin, 'v'alue, 'e'nd
    int paramIdx;
    double normalized;
  };
  struct Notice {
    int paramIdx;
    iplug::EParamSource source;
    std::thread::id thread;
  };

  EditorPlugin() : Brindlewick(iplug::PluginCreationInfo{}) {
    SetSampleRate(48000.0);
    OnParamReset(iplug::kReset);
    ResetForStream();
    notices.clear();
  }
  ~EditorPlugin() override { CloseWindow(); }

  void OnParamChange(int paramIdx, iplug::EParamSource source) override {
    Brindlewick::OnParamChange(paramIdx, source);
    std::lock_guard<std::mutex> hold(noticeLock); // the test's own record; audio may call too
    notices.push_back({paramIdx, source, std::this_thread::get_id()});
  }

  iplug::igraphics::IGraphicsCairo& Open() {
    OpenWindow(nullptr);
    return Graphics();
  }
  iplug::igraphics::IGraphicsCairo& Graphics() {
    return *dynamic_cast<iplug::igraphics::IGraphicsCairo*>(GetUI());
  }

  // One frame: what is dirty gets drawn. Returns the regions drawn.
  iplug::igraphics::IRECTList Frame() {
    iplug::igraphics::IRECTList regions;
    Graphics().IsDirty(regions);
    Graphics().Draw(regions);
    return regions;
  }
  void DrawAll() {
    Graphics().SetAllControlsDirty();
    Frame();
  }
  // The pixel under a point in editor units, 0xAARRGGBB.
  unsigned Pixel(float x, float y) {
    const float s = Graphics().GetTotalScale();
    return Graphics().GetPixel(static_cast<int>(x * s), static_cast<int>(y * s));
  }

  // Input in editor units, converted to window pixels.
  void Down(float x, float y, iplug::igraphics::IMouseMod mod = {}) {
    const float s = Graphics().GetTotalScale();
    mod.L = true;
    Graphics().OnMouseDown(x * s, y * s, mod);
    lastX = x;
    lastY = y;
  }
  void DragTo(float x, float y, iplug::igraphics::IMouseMod mod = {}) {
    const float s = Graphics().GetTotalScale();
    mod.L = true;
    Graphics().OnMouseDrag(x * s, y * s, (x - lastX) * s, (y - lastY) * s, mod);
    lastX = x;
    lastY = y;
  }
  void Up(float x, float y) {
    Graphics().OnMouseUp(x * Graphics().GetTotalScale(), y * Graphics().GetTotalScale(), {});
  }
  void Click(float x, float y) {
    Down(x, y);
    Up(x, y);
  }

  // NaN for an index out of range; the check also spares GCC a null path it warns about.
  double Value(int paramIdx) const {
    const iplug::IParam* param = GetParam(paramIdx);
    return param ? param->Value() : std::nan("");
  }
  double ControlValue(int ctrlTag) { return Graphics().GetControlWithTag(ctrlTag)->GetValue(); }

  // Runs blocks of a stereo tone through the engine, as the host's audio thread would.
  void RunTone(int blocks, double amplitude, int frames = 480) {
    testing_support::StereoBlock block(frames);
    for (int b = 0; b < blocks; ++b) {
      for (int i = 0; i < frames; ++i) {
        const double x = amplitude * std::sin(2.0 * M_PI * 500.0 * (b * frames + i) / 48000.0);
        block.in[0][i] = x;
        block.in[1][i] = x;
      }
      ProcessBuffers(block.inputs, 2, block.outputs, 2, frames);
    }
  }

  std::vector<HostCall> hostCalls;
  std::vector<Notice> notices;
  std::mutex noticeLock;
  float lastX = 0.f, lastY = 0.f;

protected:
  void BeginInformHostOfParamChange(int paramIdx) override { hostCalls.push_back({'b', paramIdx, 0.0}); }
  void InformHostOfParamChange(int paramIdx, double normalized) override {
    hostCalls.push_back({'v', paramIdx, normalized});
  }
  void EndInformHostOfParamChange(int paramIdx) override { hostCalls.push_back({'e', paramIdx, 0.0}); }
};

// Channel parts of a pixel.
inline int Alpha(unsigned p) {
  return p >> 24;
}
inline int Red(unsigned p) {
  return (p >> 16) & 0xFF;
}
inline int Green(unsigned p) {
  return (p >> 8) & 0xFF;
}
inline int Blue(unsigned p) {
  return p & 0xFF;
}
