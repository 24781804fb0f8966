/*
 * Parses INI text into sections of keys and values, and writes them back as text. Parse skips
 * lines it cannot use and reports no error, while Set cleans a value so that it stays on one line.
 */
#include "iplug/app/IniFile.h"

#include <sstream>

namespace iplug {

namespace {

std::string Trim(const std::string& s) {
  // The carriage return is included because getline splits at the line feed alone and leaves it on
  // lines with Windows endings.
  const char* blanks = " \t\r\n";
  const size_t first = s.find_first_not_of(blanks);
  if (first == std::string::npos)
    return {};
  return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

} // namespace

IniFile IniFile::Parse(const std::string& text) {
  IniFile ini;
  std::istringstream lines(text);
  std::string line, section;
  while (std::getline(lines, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == ';' || line[0] == '#')
      continue;
    if (line.front() == '[') {
      // A header without its closing bracket is skipped, and the keys after it go on into the
      // previous section.
      if (line.back() == ']')
        section = Trim(line.substr(1, line.size() - 2));
      continue;
    }
    // Only the first equals sign splits the line, so a value may contain more of them. A repeated
    // key keeps its last value.
    const size_t eq = line.find('=');
    if (eq == std::string::npos)
      continue;
    const std::string key = Trim(line.substr(0, eq));
    if (!key.empty())
      ini.mSections[section][key] = Trim(line.substr(eq + 1));
  }
  return ini;
}

std::string IniFile::Serialize() const {
  std::string text;
  for (const auto& [name, keys] : mSections) {
    if (!text.empty())
      text += '\n';
    text += '[' + name + "]\n";
    for (const auto& [key, value] : keys)
      text += key + " = " + value + '\n';
  }
  return text;
}

const std::string* IniFile::Find(const std::string& section, const std::string& key) const {
  auto s = mSections.find(section);
  if (s == mSections.end())
    return nullptr;
  auto k = s->second.find(key);
  return k == s->second.end() ? nullptr : &k->second;
}

void IniFile::Set(const std::string& section, const std::string& key, const std::string& value) {
  // A line break in a value would start a new line of the file.
  std::string clean;
  for (char c : value)
    clean += (c == '\n' || c == '\r') ? ' ' : c;
  // Trimmed as Parse would do it, so the value held now equals the one read back later.
  mSections[section][key] = Trim(clean);
}

} // namespace iplug
