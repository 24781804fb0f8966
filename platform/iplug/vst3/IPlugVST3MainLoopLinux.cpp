#include "iplug/vst3/IPlugVST3.h"

// No idle timer runs on Linux. With no editor nothing needs the main thread: the meter queues
// drop what they cannot hold and are emptied when the editor opens. With the editor, the host's
// run loop drives the idle call (IPlugVST3ViewLinux.cpp).
namespace iplug {

void IPlugVST3::StartMainLoop() {}

} // namespace iplug
