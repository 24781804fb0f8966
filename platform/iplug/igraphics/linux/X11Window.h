#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "iplug/igraphics/linux/X11Event.h"

namespace iplug::igraphics {

class X11ErrorTrap;
class X11ShmImage;

// An editor's window on an X server, on a connection of its own. Knows nothing of what it shows:
// it puts 32-bit pixels on screen and turns X events into X11Event records for one handler.
// Every call, and the handler, on the thread that created it (the host's main thread).
class X11Window {
public:
  // Answers whether it used the event. A key it did not use, press and later release, is sent on
  // to the parent window as the same X event, so that the host's own shortcuts keep working.
  using Handler = std::function<bool(const X11Event&)>;

  struct Options {
    unsigned long parent = 0; // a window of any client; 0 makes a top-level window
    int width = 0;
    int height = 0;
    const char* title = nullptr;   // top-level windows only
    const char* display = nullptr; // null: $DISPLAY
    bool sharedMemory = true;      // show pixels through MIT-SHM where the server allows it
  };

  // A child window is made inside its parent, marked for embedding and mapped at once, and the
  // server has seen all of that when Create returns. Null, with the reason in error, when no
  // display opens, the parent is not a window, the screen lacks a 24-bit true-colour visual or
  // a size is not positive.
  static std::unique_ptr<X11Window> Create(const Options& options, Handler handler, std::string& error);
  ~X11Window();
  X11Window(const X11Window&) = delete;
  X11Window& operator=(const X11Window&) = delete;

  unsigned long Id() const { return mWindow; }
  // Readable when events wait: for a host's run loop.
  int ConnectionFd() const;
  int Width() const { return mWidth; }
  int Height() const { return mHeight; }

  // Hands every event already received to the handler; never waits for one.
  void ProcessEvents();

  // Copies the rectangle (x, y, w, h) of an image in cairo's 32-bit RGB layout (native-endian
  // words, the top byte unused), whose origin lies at the window's, to the same place on screen.
  // Parts outside image or window are left out. The Blits up to a Flush make one frame.
  void Blit(const uint8_t* pixels, int stride, int imageWidth, int imageHeight, int x, int y, int w, int h);
  // The window's contents as the server shows them, child windows included, as 32-bit RGB words
  // row by row (Width() × Height()). False when the server gives none (the window is unmapped).
  bool Capture(std::vector<uint32_t>& pixels);
  // The size of the screen the window is on; only what lies on it can be read back.
  void ScreenSize(int& width, int& height) const;

  // Ends a frame and sends what was asked of the server so far; Blit alone does not.
  void Flush();

  void Resize(int width, int height);
  void Show();
  void Hide();

private:
  X11Window(void* display, Handler handler);
  void Dispatch(void* xevent);
  void ForwardKey(void* xevent);
  // At a press: the keyboard focus, from the embedder where there is one.
  void TakeFocus(unsigned long time);
  // An XEmbed message from the embedder; true when it took the focus away.
  bool OnXEmbedMessage(long message, unsigned long data1);
  // At a frame's first Blit: whether the frame goes through shared memory.
  bool FrameUsesSharedMemory(int imageWidth, int imageHeight);

  void* mDisplay; // the Display, kept opaque so that users need no X headers
  std::unique_ptr<X11ErrorTrap> mTrap;
  Handler mHandler;
  unsigned long mWindow = 0;
  void* mGC = nullptr;
  std::unique_ptr<X11ShmImage> mShm;
  bool mShmAllowed = true;
  bool mFrameStarted = false;
  bool mFrameShm = false;
  unsigned long mDeleteAtom = 0;
  unsigned long mParent = 0; // 0 for a top-level window: nobody to pass keys to
  unsigned long mXEmbedAtom = 0;
  unsigned long mEmbedder = 0; // set once an XEmbed embedder has told us it took us in
  bool mFocused = false;       // the X focus, or the embedder's XEMBED_FOCUS_IN
  int mX = 0;                  // our place in the parent, for the forwarded keys' coordinates
  int mY = 0;
  int mWidth = 0;
  int mHeight = 0;
  std::bitset<256> mForwardedKeys; // key codes whose press went to the parent, so their release does
  // The last press, to tell double clicks.
  unsigned long mLastPressTime = 0;
  int mLastPressButton = 0;
  int mLastPressX = 0;
  int mLastPressY = 0;
};

} // namespace iplug::igraphics
