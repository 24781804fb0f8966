#pragma once

#include <functional>

#include "iplug/IEditorDelegate.h"

namespace iplug::igraphics {

class IGraphics;

// Editor delegate that builds its editor from two function objects: one makes the graphics
// context, the other lays out its controls. Both are owned here; the layout function is
// declared last so that it is destroyed first. Everything below runs on the main thread.
class IGEditorDelegate : public IEditorDelegate {
public:
  IGEditorDelegate() = default;
  ~IGEditorDelegate() override;

  std::function<IGraphics*()> mMakeGraphicsFunc;
  std::function<void(IGraphics*)> mLayoutFunc;

  // True when this build has a graphics layer and the plug-in gives a context maker.
  bool HasEditor() const;

  // Opening: makes the context, opens its window in parent (null offscreen), lays it out once.
  // Returns the window (null offscreen, or when no context could be made). Opening an open
  // editor first closes it.
  void* OpenWindow(void* parent);
  // Destroys the context with every control; nothing when closed.
  void CloseWindow();
  IGraphics* GetUI() const { return mGraphics; }
  bool IsEditorOpen() const { return mGraphics != nullptr; }

  // The layout function once more, for a context that lays out on resize.
  void LayoutUI(IGraphics* graphics);

  // The corner handle asks for a new editor size and draw scale. This applies it to the context
  // at once; a host wrapper asks its host first.
  virtual void EditorResizeFromUI(int width, int height, float drawScale);

  // Editor gestures on a parameter: begin, any number of values (normalised), end. A value is
  // stored, told to the host, then announced to the plug-in as an editor change.
  void BeginInformHostOfParamChangeFromUI(int paramIdx);
  void SendParameterValueFromUI(int paramIdx, double normalizedValue);
  void EndInformHostOfParamChangeFromUI(int paramIdx);

  // Sends to the open editor's controls (nothing while it is closed).
  void SendControlValueFromDelegate(int ctrlTag, double normalizedValue) override;
  void SendControlMsgFromDelegate(int ctrlTag, int msgTag, int dataSize, const void* data) override;
  void SendCurrentParamValuesFromDelegate() override;
  // Sets the controls bound to a parameter to its normalised value.
  void SendParameterValueFromDelegate(int paramIdx, double normalizedValue);

protected:
  // What a host wrapper tells its host of an editor gesture.
  virtual void BeginInformHostOfParamChange(int /*paramIdx*/) {}
  virtual void InformHostOfParamChange(int /*paramIdx*/, double /*normalizedValue*/) {}
  virtual void EndInformHostOfParamChange(int /*paramIdx*/) {}

private:
  void DestroyGraphics();

  IGraphics* mGraphics = nullptr; // owned while the editor is open
};

} // namespace iplug::igraphics
