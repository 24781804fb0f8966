#pragma once

#include <string>
#include <vector>

#include "iplug/igraphics/IControl.h"
#include "iplug/igraphics/IGraphics.h"

namespace iplug::igraphics {

// A message box drawn inside the editor, over everything: a title, the text (its line feeds
// kept, long lines wrapped) and one button per answer of its type. It takes every input while
// shown; OK (or Return, or Escape) takes it down.
class IMessageBoxControl : public IControl {
public:
  IMessageBoxControl(const IRECT& bounds, std::string text, std::string title, EMsgBoxType type,
                     IMsgBoxCompletionHandlerFunc completionHandler);

  const std::string& GetText() const { return mText; }
  const std::string& GetTitle() const { return mTitle; }
  EMsgBoxType GetType() const { return mType; }
  // The text as it is drawn, one entry per line.
  std::vector<std::string> GetLines(IGraphics& g) const;
  // Where the box and its buttons are, for the current bounds.
  IRECT GetBoxRECT(IGraphics& g) const;
  IRECT GetButtonRECT(IGraphics& g, int index) const;
  int NButtons() const;

  void Draw(IGraphics& g) override;
  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseUp(float x, float y, const IMouseMod& mod) override;
  void OnMouseOver(float x, float y, const IMouseMod& mod) override;
  bool OnKeyDown(float x, float y, const IKeyPress& key) override;
  void OnResize() override;

  void RunCompletionHandler(EMsgBoxResult result);

private:
  EMsgBoxResult ButtonResult(int index) const;
  const char* ButtonText(int index) const;
  int ButtonAt(float x, float y) const;

  std::string mText;
  std::string mTitle;
  EMsgBoxType mType;
  IMsgBoxCompletionHandlerFunc mCompletionHandler;
  int mPressedButton = -1;
  int mHoverButton = -1;
};

} // namespace iplug::igraphics
