/*
 * Makes the one editor view the host may hold at a time and turns a corner drag into a resize
 * request, which the view answers in onSize.
 */
#include <cmath>
#include <cstring>

#include "iplug/vst3/IPlugVST3.h"
#include "iplug/vst3/IPlugVST3View.h"

namespace iplug {

using namespace Steinberg;

IPlugView* PLUGIN_API IPlugVST3::createView(FIDString name) {
  if (!name || std::strcmp(name, "editor") != 0 || mView || !HasEditor())
    return nullptr;
  try {
    mView = new IPlugVST3View(*this);
  } catch (...) {
    return nullptr;
  }
  return mView;
}

void IPlugVST3::ViewGone(IPlugVST3View* view) {
  if (mView == view)
    mView = nullptr;
}

void IPlugVST3::EditorResizeFromUI(int width, int height, float drawScale) {
  if (!mView || !mView->Frame() || !mEditor.IsOpen())
    return;
  const double scale = drawScale * mEditor.GetScreenScale();
  // Width 600 at drawScale 1.5 and screen scale 2 asks for 1800.
  ViewRect rect{0, 0, static_cast<int32>(std::lround(width * scale)),
                static_cast<int32>(std::lround(height * scale))};
  // Stored before resizeView, as the host may call onSize from inside it.
  mView->SetPendingZoom(drawScale);
  mView->Frame()->resizeView(mView, &rect);
}

} // namespace iplug
