/*
 * Opens at most one MIDI input and one output, each found by its port name, and carries incoming
 * messages through a filter into a queue. RtMidi calls OnMessage on a thread of its own, which
 * makes that thread the queue's producer. Close empties the queue by popping, so it acts as the
 * consumer and must not run while another thread pops. Open starts with Close, so it also serves
 * to change ports.
 */
#include "iplug/app/AppMidi.h"

#include <RtMidi.h>
#include <exception>
#include <iostream>
#include <streambuf>

namespace iplug {

namespace {

// RtMidi prints each error on std::cerr before it throws it, and we say ourselves what it
// throws; our own messages go through stdio. Window thread, around RtMidi's calls.
class SilentCerr {
public:
  // The swap affects std::cerr for the whole process. Guards may nest, since each puts back the
  // buffer it found.
  SilentCerr() : mKept(std::cerr.rdbuf(&sNowhere)) {}
  ~SilentCerr() { std::cerr.rdbuf(mKept); }
  SilentCerr(const SilentCerr&) = delete;
  SilentCerr& operator=(const SilentCerr&) = delete;

private:
  // There is no buffer to fill, so characters end up in overflow; any answer but eof counts them
  // as written and leaves the stream in a good state.
  struct Nowhere : std::streambuf {
    int overflow(int c) override { return traits_type::not_eof(c); }
  };
  static inline Nowhere sNowhere;
  std::streambuf* mKept;
};

// Names come in port index order. An exception part way empties the list, so the caller gets all
// the names or none.
template <class Port> std::vector<std::string> PortNames() {
  std::vector<std::string> names;
  SilentCerr quiet;
  try {
    Port port;
    const unsigned n = port.getPortCount();
    for (unsigned i = 0; i < n; ++i)
      names.push_back(port.getPortName(i));
  } catch (const std::exception&) {
    names.clear();
  }
  return names;
}

// The index of the port called `name`, or -1.
template <class Port> int FindPort(Port& port, const std::string& name) {
  // When two ports share a name, the lower index wins. Exceptions from RtMidi pass to the caller.
  const unsigned n = port.getPortCount();
  for (unsigned i = 0; i < n; ++i)
    if (port.getPortName(i) == name)
      return static_cast<int>(i);
  return -1;
}

} // namespace

AppMidi::AppMidi() = default;

AppMidi::~AppMidi() {
  Close();
}

std::vector<std::string> AppMidi::InputPorts() {
  return PortNames<RtMidiIn>();
}

std::vector<std::string> AppMidi::OutputPorts() {
  return PortNames<RtMidiOut>();
}

// The two sides are independent: a port that is missing or fails adds a sentence to `error` and
// stays closed, while the other is still tried. An empty port name means none is wanted and is no
// error.
void AppMidi::Open(const AppSettings::Midi& settings, const std::string& clientName, std::string& error) {
  Close();
  // Set before the callback is installed, because OnMessage reads it on RtMidi's thread.
  mInputChannel = settings.inputChannel;
  SilentCerr quiet;
  if (!settings.inputPort.empty()) {
    try {
      auto in = std::make_unique<RtMidiIn>(RtMidi::UNSPECIFIED, clientName);
      const int index = FindPort(*in, settings.inputPort);
      if (index >= 0) {
        in->ignoreTypes(true, true, true); // sysex, timing and active sensing: not for us
        // Installed before the port opens, so that no early message goes to RtMidi's own queue
        // instead.
        in->setCallback(&AppMidi::OnMessage, this);
        in->openPort(static_cast<unsigned>(index), clientName + " in");
        // Reached only once the port is open; if openPort throws, the local object is destroyed
        // and mIn stays null.
        mIn = std::move(in);
      } else {
        error += "MIDI input \"" + settings.inputPort + "\" is not there. ";
      }
    } catch (const std::exception& e) {
      error += std::string("MIDI input: ") + e.what() + ' ';
    }
  }
  if (!settings.outputPort.empty()) {
    try {
      auto out = std::make_unique<RtMidiOut>(RtMidi::UNSPECIFIED, clientName);
      const int index = FindPort(*out, settings.outputPort);
      if (index >= 0) {
        out->openPort(static_cast<unsigned>(index), clientName + " out");
        mOut = std::move(out);
      } else {
        error += "MIDI output \"" + settings.outputPort + "\" is not there. ";
      }
    } catch (const std::exception& e) {
      error += std::string("MIDI output: ") + e.what() + ' ';
    }
  }
}

void AppMidi::Close() {
  try {
    if (mIn) {
      mIn->cancelCallback();
      mIn->closePort();
    }
    if (mOut)
      mOut->closePort();
  } catch (const std::exception&) {
  }
  // The input goes before the queue is drained, so nothing can push behind the drain.
  mIn.reset();
  mOut.reset();
  // Whatever was queued belongs to the stream that ended.
  IMidiMsg drop;
  while (mQueue.Pop(drop)) {
  }
}

// Takes one to three bytes beginning with a status byte; absent data bytes become 0. An
// inputChannel of 0 lets every channel through, and 3 passes only channel messages whose Channel()
// is 2. Messages without a channel pass whatever the setting. `msg` may be overwritten even when
// the answer is false.
bool AppMidi::Accept(const unsigned char* bytes, size_t size, int inputChannel, IMidiMsg& msg) {
  if (!bytes || size == 0 || size > 3 || bytes[0] < 0x80)
    return false;
  msg = IMidiMsg{};
  msg.status = bytes[0];
  msg.data1 = size > 1 ? bytes[1] : 0;
  msg.data2 = size > 2 ? bytes[2] : 0;
  return !(msg.IsChannelMessage() && inputChannel > 0 && msg.Channel() != inputChannel - 1);
}

void AppMidi::OnMessage(double, std::vector<unsigned char>* message, void* userData) {
  auto* self = static_cast<AppMidi*>(userData);
  IMidiMsg msg;
  if (message && Accept(message->data(), message->size(), self->mInputChannel, msg))
    self->mQueue.Push(msg); // a full queue drops the message rather than wait
}

} // namespace iplug
