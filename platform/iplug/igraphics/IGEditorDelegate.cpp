#include "iplug/igraphics/IGEditorDelegate.h"

#include <cmath>

#include "iplug/IParam.h"

#if IPLUG_EDITOR
#include "iplug/igraphics/IGraphics.h"
#endif

namespace iplug::igraphics {

// The plug-in's own parts are gone by now: no gesture can be ended with the host here.
IGEditorDelegate::~IGEditorDelegate() {
  DestroyGraphics();
}

#if IPLUG_EDITOR

bool IGEditorDelegate::HasEditor() const {
  return static_cast<bool>(mMakeGraphicsFunc);
}

void* IGEditorDelegate::OpenWindow(void* parent) {
  CloseWindow();
  if (!mMakeGraphicsFunc)
    return nullptr;
  // Whatever fails while the editor is built leaves no editor, and nothing reaches the host.
  try {
    mGraphics = mMakeGraphicsFunc();
    if (!mGraphics)
      return nullptr;
    void* window = mGraphics->OpenWindow(parent);
    LayoutUI(mGraphics);
    // New controls start from their defaults: they show the parameters as they are now.
    SendCurrentParamValuesFromDelegate();
    mGraphics->SetAllControlsDirty();
    return window;
  } catch (...) {
    CloseWindow();
    return nullptr;
  }
}

void IGEditorDelegate::CloseWindow() {
  if (mGraphics)
    mGraphics->ReleaseMouseCapture();
  DestroyGraphics();
}

void IGEditorDelegate::DestroyGraphics() {
  if (!mGraphics)
    return;
  IGraphics* graphics = mGraphics;
  mGraphics = nullptr; // sends while the controls go find no editor
  graphics->CloseWindow();
  delete graphics;
}

void IGEditorDelegate::LayoutUI(IGraphics* graphics) {
  if (graphics && mLayoutFunc)
    mLayoutFunc(graphics);
}

void IGEditorDelegate::EditorResizeFromUI(int width, int height, float drawScale) {
  if (mGraphics)
    mGraphics->Resize(width, height, drawScale);
}

void IGEditorDelegate::SendControlValueFromDelegate(int ctrlTag, double normalizedValue) {
  if (!mGraphics)
    return;
  if (IControl* control = mGraphics->GetControlWithTag(ctrlTag))
    control->SetValueFromDelegate(normalizedValue);
}

void IGEditorDelegate::SendControlMsgFromDelegate(int ctrlTag, int msgTag, int dataSize, const void* data) {
  if (!mGraphics)
    return;
  if (IControl* control = mGraphics->GetControlWithTag(ctrlTag))
    control->OnMsgFromDelegate(msgTag, dataSize, data);
}

void IGEditorDelegate::SendParameterValueFromDelegate(int paramIdx, double normalizedValue) {
  if (mGraphics)
    mGraphics->ForControlWithParam(paramIdx, [&](IControl& c) { c.SetValueFromDelegate(normalizedValue); });
}

void IGEditorDelegate::SendCurrentParamValuesFromDelegate() {
  if (!mGraphics)
    return;
  for (int i = 0; i < NParams(); ++i)
    if (const IParam* param = GetParam(i))
      SendParameterValueFromDelegate(i, param->GetNormalized());
}

#else // a build without a graphics layer has no editor to open

bool IGEditorDelegate::HasEditor() const {
  return false;
}
void* IGEditorDelegate::OpenWindow(void*) {
  return nullptr;
}
void IGEditorDelegate::CloseWindow() {}
void IGEditorDelegate::DestroyGraphics() {}
void IGEditorDelegate::LayoutUI(IGraphics*) {}
void IGEditorDelegate::EditorResizeFromUI(int, int, float) {}
void IGEditorDelegate::SendControlValueFromDelegate(int, double) {}
void IGEditorDelegate::SendControlMsgFromDelegate(int, int, int, const void*) {}
void IGEditorDelegate::SendParameterValueFromDelegate(int, double) {}
void IGEditorDelegate::SendCurrentParamValuesFromDelegate() {}

#endif

void IGEditorDelegate::BeginInformHostOfParamChangeFromUI(int paramIdx) {
  if (GetParam(paramIdx))
    BeginInformHostOfParamChange(paramIdx);
}

// The host hears of the value before the plug-in acts on it.
void IGEditorDelegate::SendParameterValueFromUI(int paramIdx, double normalizedValue) {
  IParam* param = GetParam(paramIdx);
  if (!param || !std::isfinite(normalizedValue))
    return;
  param->SetNormalized(normalizedValue);
  InformHostOfParamChange(paramIdx, param->GetNormalized());
  OnParamChange(paramIdx, kUI);
}

void IGEditorDelegate::EndInformHostOfParamChangeFromUI(int paramIdx) {
  if (GetParam(paramIdx))
    EndInformHostOfParamChange(paramIdx);
}

} // namespace iplug::igraphics
