#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "iplug/igraphics/IControl.h"
#include "iplug/igraphics/IGraphicsStructs.h"
#include "iplug/igraphics/ILayer.h"

namespace iplug::igraphics {

class IGEditorDelegate;
class ICornerResizerControl;
class IMessageBoxControl;
class IFont;

using IMsgBoxCompletionHandlerFunc = std::function<void(EMsgBoxResult)>;

// The editor's graphics context: its size and scales, the attached controls, input routing,
// dirty-region drawing and the drawing operations the controls use. Main thread only.
//
// Coordinates: controls live in editor units (Width() × Height()). The backing image and the
// window have Width() × GetTotalScale() by Height() × GetTotalScale() pixels, where the total
// scale is the draw scale (the editor's own zoom) times the screen scale (HiDPI); input arrives
// in those window pixels.
//
// A frame: IsDirty() advances animations and collects what needs drawing, Draw() renders it into
// the backing image; the window layer then shows the pixel rectangles PixelBounds() gives.
class IGraphics {
public:
  IGraphics(IGEditorDelegate& dlg, int w, int h, int fps = 60, float scale = 1.f);
  IGraphics(const IGraphics&) = delete;
  IGraphics& operator=(const IGraphics&) = delete;
  virtual ~IGraphics();

  // Size and scale.
  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  int FPS() const { return mFPS; }
  float GetDrawScale() const { return mDrawScale; }
  float GetScreenScale() const { return mScreenScale; }
  float GetTotalScale() const { return mDrawScale * mScreenScale; }
  int WindowWidth() const;
  int WindowHeight() const;
  IRECT GetBounds() const { return {0.f, 0.f, static_cast<float>(mWidth), static_cast<float>(mHeight)}; }
  // New editor size and draw scale: rebuilds the backing image, lays the controls out again
  // while re-layout on resize is on, tells the window (PlatformResize) and redraws everything.
  void Resize(int w, int h, float drawScale);
  // The window layer's HiDPI factor; rebuilds the backing image.
  void SetScreenScale(float scale);
  // What the corner handle may make of the editor, in units at the editor's own zoom (Width()
  // × GetDrawScale() and Height() × GetDrawScale()); 0 leaves a limit open.
  void SetSizeLimits(int minWidth, int maxWidth, int minHeight, int maxHeight);

  // Input, in window pixels.
  void OnMouseDown(float x, float y, const IMouseMod& mod);
  void OnMouseUp(float x, float y, const IMouseMod& mod);
  void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod);
  void OnMouseDblClick(float x, float y, const IMouseMod& mod);
  // Returns true when a control is under the mouse.
  bool OnMouseOver(float x, float y, const IMouseMod& mod);
  void OnMouseOut();
  void OnMouseWheel(float x, float y, const IMouseMod& mod, float delta);
  // Returns true when something took the key.
  bool OnKeyDown(float x, float y, const IKeyPress& key);
  // Ends a press whose release never came (a new press, the editor closing): the control lets
  // go and the host hears the end of the gesture.
  void ReleaseMouseCapture();

  // Frame. IsDirty advances animations and fills rects (editor units) with what needs drawing;
  // Draw renders those regions into the backing image and marks their controls clean.
  bool IsDirty(IRECTList& rects);
  void Draw(const IRECTList& rects);
  // The whole backing-image pixels that Draw writes for a region.
  IRECT PixelBounds(const IRECT& region) const;
  void SetAllControlsDirty();

  // Platform part, overridden by a window subclass. Offscreen there is no window: OpenWindow
  // gives null and the others do nothing.
  virtual void* OpenWindow(void* /*parent*/) { return nullptr; }
  virtual void CloseWindow() {}
  virtual void* GetWindow() { return nullptr; }
  // After Resize: the window takes the new WindowWidth() × WindowHeight().
  virtual void PlatformResize() {}
  virtual void HideMouseCursor(bool /*hide*/) {}
  // Opens an address with the desktop's opener, without a shell and without waiting.
  virtual bool OpenURL(const char* url);

  // The module whose embedded resources (fonts) the context reads.
  void SetWinModuleHandle(void* module) { mModuleHandle = module; }
  void* GetWinModuleHandle() const { return mModuleHandle; }

  // Controls. The context owns every control handed to it, attached or refused.
  void AttachCornerResizer(ICornerResizerControl* control, EUIResizerMode mode, bool layoutOnResize);
  // Puts the control at the front of the list, ahead of every other.
  void AttachBackground(IControl* control);
  // Appends the control; a tag already in use refuses it (it is then deleted, null returned).
  IControl* AttachControl(IControl* control, int ctrlTag = kNoTag);
  IControl* GetControlWithTag(int ctrlTag) const;
  int NControls() const { return static_cast<int>(mControls.size()); }
  IControl* GetControl(int idx) const { return mControls[idx].get(); }
  ICornerResizerControl* GetCornerResizer() const { return mCornerResizer.get(); }
  EUIResizerMode GetResizerMode() const { return mResizerMode; }
  void SetLayoutOnResize(bool on) { mLayoutOnResize = on; }
  bool GetLayoutOnResize() const { return mLayoutOnResize; }
  void RemoveAllControls();
  void ForControlWithParam(int paramIdx, const std::function<void(IControl&)>& f) const;
  IControl* GetCapturedControl() const { return mCapturedControl; }
  IGEditorDelegate* GetDelegate() const { return &mDelegate; }

  // Shows a message box inside the editor, over everything, and returns at once (kNoResult).
  // While it is shown nothing else takes input; closing it runs the completion handler. A window
  // layer whose system has modal boxes that keep the host's windows working shows one of those.
  virtual EMsgBoxResult ShowMessageBox(const char* str, const char* title, EMsgBoxType type,
                                       IMsgBoxCompletionHandlerFunc completionHandler = nullptr);
  IMessageBoxControl* GetMessageBox() const { return mMessageBox.get(); }
  bool IsShowingMessageBox() const { return mMessageBox != nullptr; }
  // Takes the box down and then runs its completion handler with the result.
  void DismissMessageBox(EMsgBoxResult result);

  // Registers an embedded TrueType font under fontID. fileName names the resource: its file
  // part, upper-cased ("FreeSans.ttf" finds "FREESANS.TTF").
  bool LoadFont(const char* fontID, const char* fileName);
  IFont* GetFont(const char* fontID) const;

  // Where the last press went down, in editor units.
  void GetMouseDownPoint(float& x, float& y) const {
    x = mMouseDownX;
    y = mMouseDownY;
  }

  // Milliseconds of a steady clock; tests may put their own clock in.
  double GetTimeMs() const;
  void SetTimeSource(std::function<double()> source) { mTimeSource = std::move(source); }

  // Drawing, in editor units, inside the clip Draw sets. Angles in degrees, clockwise from
  // twelve o'clock.
  virtual void FillRect(const IColor& color, const IRECT& r) = 0;
  virtual void DrawRect(const IColor& color, const IRECT& r, float thickness = 1.f) = 0;
  virtual void FillRoundRect(const IColor& color, const IRECT& r, float radius) = 0;
  virtual void DrawRoundRect(const IColor& color, const IRECT& r, float radius, float thickness = 1.f) = 0;
  virtual void FillCircle(const IColor& color, float cx, float cy, float r) = 0;
  virtual void DrawCircle(const IColor& color, float cx, float cy, float r, float thickness = 1.f) = 0;
  virtual void DrawArc(const IColor& color, float cx, float cy, float r, float fromDeg, float toDeg,
                       float thickness = 1.f) = 0;
  virtual void DrawLine(const IColor& color, float x1, float y1, float x2, float y2,
                        float thickness = 1.f) = 0;
  // A circle shaded from inner at its centre to outer at its edge.
  virtual void FillRadialGradient(const IColor& inner, const IColor& outer, float cx, float cy, float r) = 0;
  // A rounded rectangle shaded from top to bottom.
  virtual void FillVerticalGradient(const IColor& top, const IColor& bottom, const IRECT& r,
                                    float radius) = 0;
  // Text in a box, placed by the record's alignments; the box does not clip it.
  virtual void DrawText(const IText& text, const char* str, const IRECT& bounds) = 0;
  // The advance width of one line of text, in editor units.
  virtual float MeasureText(const IText& text, const char* str) const = 0;

  // Layers: what is drawn between StartLayer and EndLayer goes into an image of the pixels a
  // control's rectangle can show (its clip), not on screen; DrawLayer shows it, inside the clip
  // Draw sets. CheckLayer tells whether a layer still fits the context (scale and size unchanged).
  void StartLayer(const IRECT& controlRect);
  ILayerPtr EndLayer();
  bool CheckLayer(const ILayerPtr& layer) const { return layer && layer->Generation() == mLayerGeneration; }
  void DrawLayer(const ILayerPtr& layer);
  // Shows the layer kept in `layer`, drawing it anew with draw() first when it no longer fits.
  template <typename DrawFn> void DrawCachedLayer(ILayerPtr& layer, const IRECT& controlRect, DrawFn&& draw) {
    if (!CheckLayer(layer)) {
      StartLayer(controlRect);
      draw();
      layer = EndLayer();
    }
    DrawLayer(layer);
  }

protected:
  // The back end rebuilds its image for WindowWidth() × WindowHeight() pixels.
  virtual void OnBackingResize() = 0;
  // The back end clips to a pixel rectangle of its image, cleared unless what is drawn first
  // paints over all of it; or lifts the clip.
  virtual void BeginRegion(const IRECT& pixelRect, bool clear) = 0;
  virtual void EndRegion() = 0;
  virtual void PushClip(const IRECT& pixelRect) = 0;
  virtual void PopClip() = 0;
  // The back end draws into a new image of those pixels until EndLayerImage gives it back.
  virtual void BeginLayerImage(const IRECT& pixelRect) = 0;
  virtual std::shared_ptr<void> EndLayerImage() = 0;
  virtual void DrawLayerImage(const ILayer& layer) = 0;

private:
  IControl* ControlUnder(float x, float y) const;
  void ToEditor(float& x, float& y) const;
  // Starts a press at a window point: ends one still held and turns x, y into the editor point
  // where it went down. True when an open box took the press.
  bool BeginPress(float& x, float& y, const IMouseMod& mod);
  // Captures the control under a press and opens its host gesture; null where there is none.
  IControl* CaptureControlUnder(float x, float y);
  // The held control lets go at (x, y) and the host hears the end of its gesture.
  void EndCapture(float x, float y, const IMouseMod& mod);
  // The backing image's pixels and scale, looked up once for a frame's many rectangles.
  struct PixelFrame {
    explicit PixelFrame(const IGraphics& g);
    IRECT image;
    float scale;
  };
  static IRECT PixelBounds(const IRECT& region, const PixelFrame& frame);
  void DrawControl(IControl& control, const IRECT& region, const PixelFrame& frame);
  // Whether the first control paints every pixel of the region opaquely.
  bool FirstControlCovers(const IRECT& regionPixels, const PixelFrame& frame) const;
  void DragCornerResizer(float x, float y);

  IGEditorDelegate& mDelegate;
  int mWidth;
  int mHeight;
  int mFPS;
  float mDrawScale;
  float mScreenScale = 1.f;
  int mMinWidth = 0, mMaxWidth = 0, mMinHeight = 0, mMaxHeight = 0;
  void* mModuleHandle = nullptr;
  std::vector<std::unique_ptr<IControl>> mControls;
  std::unique_ptr<ICornerResizerControl> mCornerResizer;
  std::unique_ptr<IMessageBoxControl> mMessageBox;
  EUIResizerMode mResizerMode = EUIResizerMode::Scale;
  bool mLayoutOnResize = false;
  IControl* mCapturedControl = nullptr;
  IControl* mMouseOverControl = nullptr;
  bool mResizing = false;
  float mMouseDownX = 0.f, mMouseDownY = 0.f;
  struct FontEntry {
    std::string id;
    std::shared_ptr<IFont> font;
  };
  std::vector<FontEntry> mFonts;
  std::function<double()> mTimeSource;
  unsigned mLayerGeneration = 0;   // counts backing rebuilds: older layers are stale
  std::vector<IRECT> mLayerPixels; // of the layers being drawn
};

// The platform's graphics context, for an editor delegate: offscreen here, the window
// subclass where a window layer is built in.
IGraphics* MakeGraphics(IGEditorDelegate& dlg, int w, int h, int fps = 60, float scale = 1.f);

} // namespace iplug::igraphics
