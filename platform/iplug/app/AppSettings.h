#pragma once

#include <array>
#include <string>

namespace iplug {

// The program's device choices, as kept in settings.ini. Empty names mean the defaults of the
// API; channel numbers count from 1, and 0 leaves that input or output unconnected.
struct AppSettings {
  struct Audio {
    std::string api;          // RtAudio's short name ("jack", "alsa", "pulse"); empty: default
    std::string inputDevice;  // device name; empty: the API's default input
    std::string outputDevice; // device name; empty: the API's default output
    std::array<int, 4> inputChannels{1, 2, 3, 4}; // main pair, sidechain pair
    std::array<int, 2> outputChannels{1, 2};
    int sampleRate = 48000;
    int bufferSize = 64;
    bool operator==(const Audio&) const = default;
  };
  struct Midi {
    std::string inputPort;  // empty: none
    std::string outputPort; // empty: none
    int inputChannel = 0;   // 0: all channels, else 1..16
    int outputChannel = 0;  // 0: as sent, else 1..16
    bool operator==(const Midi&) const = default;
  };
  Audio audio;
  Midi midi;
  bool operator==(const AppSettings&) const = default;
};

// Reads the text of a settings file. A key that is missing or cannot be read keeps its
// default; unknown keys are ignored.
AppSettings ParseSettings(const std::string& text);
std::string SerializeSettings(const AppSettings& settings);

// Reads the file at path; a missing or unreadable file gives the defaults.
AppSettings ReadSettingsFile(const std::string& path);
// Creates the folder when needed and replaces the file as a whole. On failure returns false
// with the reason in `error`; the file already there is left as it was.
bool WriteSettingsFile(const std::string& path, const AppSettings& settings, std::string& error);

} // namespace iplug
