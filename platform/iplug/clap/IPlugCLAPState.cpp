#include "clap/ext/params.h"
#include "iplug/clap/IPlugCLAP.h"

namespace iplug {

// A host stream may take part of what it is offered per call (a bounded buffer, a pipe): the
// rest is offered again until every byte is written. A call that takes nothing, reports an
// error or claims more than it was offered ends the save as a failure.
bool IPlugCLAP::stateSave(const clap_ostream_t* stream) {
  IByteChunk chunk;
  SerializeParams(chunk);
  const uint8_t* next = chunk.GetData();
  uint64_t left = static_cast<uint64_t>(chunk.Size());
  while (left > 0) {
    const int64_t written = stream->write(stream, next, left);
    if (written <= 0 || static_cast<uint64_t>(written) > left)
      return false;
    next += written;
    left -= static_cast<uint64_t>(written);
  }
  return true;
}

// Everything is read before anything is set, so a read error changes no parameter. A stream
// that ends cleanly before all values applies those it has, as the chunk reader does for a
// short chunk, and the load still fails; the host is then told to read the values again.
bool IPlugCLAP::stateLoad(const clap_istream_t* stream) {
  IByteChunk chunk;
  uint8_t block[kStateReadBlock];
  for (;;) {
    const int64_t got = stream->read(stream, block, sizeof(block));
    if (got == 0)
      break;
    if (got < 0 || got > static_cast<int64_t>(sizeof(block)) ||
        static_cast<size_t>(chunk.Size()) + static_cast<size_t>(got) > kStateLimit)
      return false;
    chunk.PutBytes(block, static_cast<int>(got));
  }
  // Bytes after the parameter values (such as another format's trailing flag) are ignored.
  if (UnserializeParams(chunk, 0) < 0) {
    if (chunk.Size() >= static_cast<int>(sizeof(double)))
      if (const auto* hostParams = hostExtension<clap_host_params_t>(CLAP_EXT_PARAMS))
        if (hostParams->rescan)
          hostParams->rescan(host(), CLAP_PARAM_RESCAN_VALUES);
    return false;
  }
  SendCurrentParamValuesFromDelegate();
  return true;
}

} // namespace iplug
