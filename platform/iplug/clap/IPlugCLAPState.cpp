#include "iplug/clap/IPlugCLAP.h"

namespace iplug {

// The whole chunk in one write: a host that takes only part of it gets a failure, not a retry.
bool IPlugCLAP::stateSave(const clap_ostream_t* stream) {
  IByteChunk chunk;
  SerializeParams(chunk);
  return stream->write(stream, chunk.GetData(), static_cast<uint64_t>(chunk.Size())) == chunk.Size();
}

// Everything is read before anything is set, so a stream that fails changes no parameter.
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
  if (UnserializeParams(chunk, 0) < 0)
    return false;
  SendCurrentParamValuesFromDelegate();
  return true;
}

} // namespace iplug
