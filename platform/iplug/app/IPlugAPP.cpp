/*
 * Passes stream starts on to the plug-in's processor, and the editor's resize requests on to the
 * shell's window.
 */
#include "iplug/app/IPlugAPP.h"

#include <cmath>

namespace iplug {

IPlugAPP::IPlugAPP(const PluginCreationInfo& info, const Config& config)
    : IPlugAPIBase(config), IPlugProcessor(config), mHost(info.host) {}

void IPlugAPP::AppStartStream(double sampleRate, int maxBlockSize) {
  if (!mAnnounced) {
    mAnnounced = true;
    OnParamReset(kReset);
  }
  // Both are set before OnReset, so that the reset already sees the new values.
  SetSampleRate(sampleRate);
  SetBlockSize(maxBlockSize);
  OnReset();
}

void IPlugAPP::EditorResizeFromUI(int width, int height, float drawScale) {
  // Without a shell's window (an editor made offscreen) the context takes the size at once.
  if (!mEditor.IsOpen() || !mHost) {
    IGEditorDelegate::EditorResizeFromUI(width, height, drawScale);
    return;
  }
  // A width of 800 at draw scale 1.5 and screen scale 2 asks for 2400 pixels. The zoom changes
  // only if the shell made room.
  const double scale = drawScale * mEditor.GetScreenScale();
  if (mHost->ResizeEditorWindow(static_cast<int>(std::lround(width * scale)),
                                static_cast<int>(std::lround(height * scale))))
    mEditor.ApplyZoom(drawScale);
}

} // namespace iplug
