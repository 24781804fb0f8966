/*
 * Turns the settings struct into INI text and back, and moves that text to and from disk. Reading
 * starts from a default struct and overwrites just the fields whose text passes its check, so a
 * damaged file still yields a complete set. Writing goes through a temporary file that takes the
 * real name at the end. Both directions must use the same section and key names, or a value is
 * lost at the next start.
 */
#include "iplug/app/AppSettings.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "iplug/app/IniFile.h"
#include "iplug/app/MakeFolders.h"

namespace iplug {

namespace {

constexpr int kSampleRateMin = 8000, kSampleRateMax = 1536000;
constexpr int kBufferMin = 16, kBufferMax = 8192;

// Shared by parsing and writing; the index is the position in the channel array, so input_3
// belongs to inputChannels[2].
const char* const kInputKeys[4] = {"input_1", "input_2", "input_3", "input_4"};
const char* const kOutputKeys[2] = {"output_1", "output_2"};

// Keeps `value` unless the key holds a whole decimal number within [lo, hi].
void ReadInt(const IniFile& ini, const char* section, const char* key, int lo, int hi, int& value) {
  const std::string* text = ini.Find(section, key);
  if (!text)
    return;
  int parsed = 0;
  const char* end = text->data() + text->size();
  auto [ptr, ec] = std::from_chars(text->data(), end, parsed);
  // The number must fill the whole text: "48000" passes, while "48000 Hz" stops at the blank and
  // "+64" fails at once, so both leave the value as it was. A number too large for int gives an
  // error code, not a wrapped value.
  if (ec == std::errc() && ptr == end && parsed >= lo && parsed <= hi)
    value = parsed;
}

void ReadString(const IniFile& ini, const char* section, const char* key, std::string& value) {
  if (const std::string* text = ini.Find(section, key))
    value = *text;
}

} // namespace

AppSettings ParseSettings(const std::string& text) {
  const IniFile ini = IniFile::Parse(text);
  AppSettings s;
  ReadString(ini, "audio", "api", s.audio.api);
  ReadString(ini, "audio", "input_device", s.audio.inputDevice);
  ReadString(ini, "audio", "output_device", s.audio.outputDevice);
  // 0 is accepted as the mark for unconnected; the real channel count of the device is taken into
  // account later, in ChooseAudioStream.
  for (int c = 0; c < 4; ++c)
    ReadInt(ini, "audio", kInputKeys[c], 0, 256, s.audio.inputChannels[c]);
  for (int c = 0; c < 2; ++c)
    ReadInt(ini, "audio", kOutputKeys[c], 0, 256, s.audio.outputChannels[c]);
  ReadInt(ini, "audio", "sample_rate", kSampleRateMin, kSampleRateMax, s.audio.sampleRate);
  ReadInt(ini, "audio", "buffer_size", kBufferMin, kBufferMax, s.audio.bufferSize);
  ReadString(ini, "midi", "input_port", s.midi.inputPort);
  ReadString(ini, "midi", "output_port", s.midi.outputPort);
  ReadInt(ini, "midi", "input_channel", 0, 16, s.midi.inputChannel);
  ReadInt(ini, "midi", "output_channel", 0, 16, s.midi.outputChannel);
  return s;
}

std::string SerializeSettings(const AppSettings& s) {
  IniFile ini;
  ini.Set("audio", "api", s.audio.api);
  ini.Set("audio", "input_device", s.audio.inputDevice);
  ini.Set("audio", "output_device", s.audio.outputDevice);
  for (int c = 0; c < 4; ++c)
    ini.Set("audio", kInputKeys[c], std::to_string(s.audio.inputChannels[c]));
  for (int c = 0; c < 2; ++c)
    ini.Set("audio", kOutputKeys[c], std::to_string(s.audio.outputChannels[c]));
  ini.Set("audio", "sample_rate", std::to_string(s.audio.sampleRate));
  ini.Set("audio", "buffer_size", std::to_string(s.audio.bufferSize));
  ini.Set("midi", "input_port", s.midi.inputPort);
  ini.Set("midi", "output_port", s.midi.outputPort);
  ini.Set("midi", "input_channel", std::to_string(s.midi.inputChannel));
  ini.Set("midi", "output_channel", std::to_string(s.midi.outputChannel));
  return ini.Serialize();
}

AppSettings ReadSettingsFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file)
    return {};
  std::ostringstream text;
  text << file.rdbuf();
  return ParseSettings(text.str());
}

bool WriteSettingsFile(const std::string& path, const AppSettings& settings, std::string& error) {
  if (!MakeFoldersFor(path)) {
    error = "cannot create the folder of " + path + ": " + std::strerror(errno);
    return false;
  }
  // Written beside the file and renamed over it, so a failed write leaves the old file whole.
  const std::string temp = path + ".new";
  const std::string text = SerializeSettings(settings);
  FILE* file = std::fopen(temp.c_str(), "wb");
  if (!file) {
    error = "cannot write " + temp + ": " + std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // fclose may change errno, so the reason for a short fwrite is kept before it.
  const int savedErrno = errno;
  // fclose stands first in the test so that the file is closed even after a short write. It also
  // flushes buffered bytes, so a full disk may show up only here.
  if (std::fclose(file) != 0 || !written) {
    error = "cannot write " + temp + ": " + std::strerror(written ? errno : savedErrno);
    std::remove(temp.c_str());
    return false;
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    error = "cannot replace " + path + ": " + std::strerror(errno);
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

} // namespace iplug
