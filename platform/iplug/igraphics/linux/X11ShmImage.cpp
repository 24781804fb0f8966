/*
 * Shows pixels through an XImage whose data lies in a System V segment that this process and the X
 * server both attach. Create returns null at the first step that fails, and the destructor undoes
 * only the steps that were reached. Put counts each request as outstanding, and TakeCompletion
 * counts it off when the event loop hands over the server's event.
 */
#include "iplug/igraphics/linux/X11ShmImage.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstring>

#include "iplug/igraphics/linux/X11Errors.h"

namespace iplug::igraphics {

std::unique_ptr<X11ShmImage> X11ShmImage::Create(Display* display, X11ErrorTrap& trap, int width,
                                                 int height) {
  X11ErrorScope scope;
  if (width <= 0 || height <= 0 || !XShmQueryExtension(display))
    return nullptr;
  // The extension's event numbers are assigned by the server, so the completion type is computed
  // from its base.
  std::unique_ptr<X11ShmImage> shm(new X11ShmImage(display, XShmGetEventBase(display) + ShmCompletion));
  const int screen = DefaultScreen(display);
  shm->mImage = XShmCreateImage(display, DefaultVisual(display, screen),
                                static_cast<unsigned>(DefaultDepth(display, screen)), ZPixmap, nullptr,
                                &shm->mSegment, static_cast<unsigned>(width), static_cast<unsigned>(height));
  // Put copies four bytes per pixel, so no other pixel size will do.
  if (!shm->mImage || shm->mImage->bits_per_pixel != 32)
    return nullptr;
  const size_t bytes = static_cast<size_t>(shm->mImage->bytes_per_line) * static_cast<size_t>(height);
  shm->mSegment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (shm->mSegment.shmid < 0)
    return nullptr;
  void* address = shmat(shm->mSegment.shmid, nullptr, 0);
  // Removed now, freed once both sides have let go: nothing is left behind by a crash.
  shmctl(shm->mSegment.shmid, IPC_RMID, nullptr);
  // shmat reports failure as -1, not null; a null shmaddr makes the destructor skip shmdt.
  if (address == reinterpret_cast<void*>(-1)) {
    shm->mSegment.shmaddr = nullptr;
    return nullptr;
  }
  shm->mSegment.shmaddr = shm->mImage->data = static_cast<char*>(address);
  shm->mSegment.readOnly = False;
  // Only the attach's own answer counts: an earlier request that failed says nothing of it.
  const unsigned long mark = trap.Mark();
  XShmAttach(display, &shm->mSegment);
  shm->mAttached = trap.SyncWithoutError(mark);
  return shm->mAttached ? std::move(shm) : nullptr;
}

X11ShmImage::~X11ShmImage() {
  X11ErrorScope scope;
  if (mAttached) {
    XShmDetach(mDisplay, &mSegment);
    // The server handles the puts still queued and the detach before our mapping goes.
    XSync(mDisplay, False);
  }
  if (mImage) {
    mImage->data = nullptr; // the segment is not the image's to free
    XDestroyImage(mImage);
  }
  if (mSegment.shmaddr)
    shmdt(mSegment.shmaddr);
}

void X11ShmImage::Put(Window window, GC gc, const uint8_t* pixels, int stride, int x, int y, int w, int h) {
  X11ErrorScope scope;
  // Copied row by row because the two strides may differ; x 10 and w 5 copy 20 bytes from byte 40
  // of each row.
  for (int row = y; row < y + h; ++row)
    std::memcpy(mImage->data + static_cast<size_t>(row) * static_cast<size_t>(mImage->bytes_per_line) +
                    static_cast<size_t>(x) * 4,
                pixels + static_cast<size_t>(row) * static_cast<size_t>(stride) + static_cast<size_t>(x) * 4,
                static_cast<size_t>(w) * 4);
  // The final True asks for the completion event that TakeCompletion waits for.
  XShmPutImage(mDisplay, window, gc, mImage, x, y, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h),
               True);
  ++mOutstanding;
}

bool X11ShmImage::TakeCompletion(const XEvent& event) {
  if (event.type != mCompletionType)
    return false;
  if (mOutstanding > 0)
    --mOutstanding;
  return true;
}

} // namespace iplug::igraphics
