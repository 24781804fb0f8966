#pragma once

#include <map>
#include <string>

namespace iplug {

// The settings file's format: "[section]" lines, "key = value" lines, ';' or '#' comments.
// Lines that fit neither are skipped; a later key overrides an earlier one.
class IniFile {
public:
  using Section = std::map<std::string, std::string>;

  static IniFile Parse(const std::string& text);
  std::string Serialize() const;

  // Null when the section or key is absent.
  const std::string* Find(const std::string& section, const std::string& key) const;
  void Set(const std::string& section, const std::string& key, const std::string& value);

private:
  std::map<std::string, Section> mSections;
};

} // namespace iplug
