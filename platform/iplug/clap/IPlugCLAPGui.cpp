#include <algorithm>
#include <cmath>
#include <cstring>

#include "iplug/clap/IPlugCLAP.h"

namespace iplug {

// The first call after init starts the ticks where the host's timers drive them (init asks for
// it); later ones, requested by our own timer where the host has none, are ticks.
void IPlugCLAP::onMainThread() {
  ScheduleTicks();
  Tick();
}

// Embedded in the host's window only, in the one window API of the platform.
bool IPlugCLAP::guiIsApiSupported(const char* api, bool isFloating) {
  return !isFloating && api && std::strcmp(api, GuiApi()) == 0;
}

bool IPlugCLAP::guiGetPreferredApi(const char** api, bool* isFloating) {
  *api = GuiApi();
  *isFloating = false;
  return true;
}

bool IPlugCLAP::guiCreate(const char* api, bool isFloating) {
  if (mGuiCreated || !guiIsApiSupported(api, isFloating) || !HasEditor())
    return false;
  mGuiCreated = true;
  return true;
}

void IPlugCLAP::CloseEditorWindow() {
  EditorClosing();
  mEditor.Close();
  mGuiVisible = false;
  ScheduleTicks();
}

void IPlugCLAP::guiDestroy() {
  if (!mGuiCreated)
    return;
  CloseEditorWindow();
  mGuiCreated = false;
}

bool IPlugCLAP::guiSetScale(double scale) {
  return mGuiCreated && mEditor.SetScreenScale(scale);
}

bool IPlugCLAP::guiGetSize(uint32_t* width, uint32_t* height) {
  if (!mGuiCreated)
    return false;
  int w = 0, h = 0;
  mEditor.GetSize(w, h);
  *width = static_cast<uint32_t>(w);
  *height = static_cast<uint32_t>(h);
  return true;
}

bool IPlugCLAP::guiGetResizeHints(clap_gui_resize_hints_t* hints) {
  const Config& config = GetConfig();
  *hints = {};
  hints->preserve_aspect_ratio = true;
  hints->aspect_ratio_width = static_cast<uint32_t>(config.editorWidth);
  hints->aspect_ratio_height = static_cast<uint32_t>(config.editorHeight);
  return true;
}

// The host may not resize the editor: its sizes are the ones the corner handle makes.
bool IPlugCLAP::guiAdjustSize(uint32_t* width, uint32_t* height) {
  if (!mGuiCreated)
    return false;
  int w = static_cast<int>(std::min<uint32_t>(*width, 1u << 16)),
      h = static_cast<int>(std::min<uint32_t>(*height, 1u << 16));
  mEditor.AdjustSize(w, h);
  *width = static_cast<uint32_t>(w);
  *height = static_cast<uint32_t>(h);
  return true;
}

// Hosts call this to put back a size after a resize they could not carry out: any size the
// corner handle could have made is taken.
bool IPlugCLAP::guiSetSize(uint32_t width, uint32_t height) {
  float zoom = 1.f;
  if (!mGuiCreated || width > (1u << 16) || height > (1u << 16) ||
      !mEditor.ZoomForSize(static_cast<int>(width), static_cast<int>(height), zoom))
    return false;
  mEditor.ApplyZoom(zoom);
  return true;
}

// Made, reparented and mapped at once: some hosts give up on a window that is not there yet.
bool IPlugCLAP::guiSetParent(const clap_window_t* window) {
  if (!mGuiCreated || mEditor.IsOpen() || !window->api || std::strcmp(window->api, GuiApi()) != 0 ||
      !mEditor.Open(ParentOf(*window)))
    return false;
  mGuiVisible = true;
  EditorOpened();
  ScheduleTicks();
  return true;
}

bool IPlugCLAP::guiShow() {
  if (!mEditor.IsOpen())
    return false;
  mEditor.SetVisible(true);
  mGuiVisible = true;
  ScheduleTicks();
  return true;
}

bool IPlugCLAP::guiHide() {
  if (!mEditor.IsOpen())
    return false;
  mEditor.SetVisible(false);
  mGuiVisible = false;
  ScheduleTicks();
  return true;
}

void IPlugCLAP::EditorResizeFromUI(int width, int height, float drawScale) {
  if (!mEditor.IsOpen() || !mHostGui || !mHostGui->request_resize)
    return;
  const double scale = drawScale * mEditor.GetScreenScale();
  const auto w = static_cast<uint32_t>(std::lround(width * scale));
  const auto h = static_cast<uint32_t>(std::lround(height * scale));
  if (mHostGui->request_resize(host(), w, h))
    mEditor.ApplyZoom(drawScale);
}

} // namespace iplug
