#pragma once

namespace iplug {

// Keeps what the device libraries print on their own out of the user's terminal, and keeps a
// probe from starting a sound server behind the user's back; the program's own messages stay.
// Once, at start, before any device is asked.
void QuietDeviceLibraries();

} // namespace iplug
