#include "iplug/app/QuietDeviceLibraries.h"

#include <alsa/asoundlib.h>
#include <cstdlib>

namespace iplug {

namespace {

// Without a card or a sequencer ALSA explains its configuration's every failing step; what
// failed reaches us as an error code all the same.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

} // namespace

void QuietDeviceLibraries() {
  // JACK's no-start-server option, for every client the libraries open: a user without a
  // running server gets "no device", not a server of the library's choosing.
  setenv("JACK_NO_START_SERVER", "1", 1);
  snd_lib_error_set_handler(&IgnoreAlsaError);
}

} // namespace iplug
