#pragma once

#include <string>

namespace testing_support {

// A folder of its own under the test framework's temporary folder, with a name no other run
// shares (two runs of the suite at once do not collide), removed with everything in it when
// the object goes, also when the test failed.
class TempFolder {
public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return mPath; }
  // A path inside the folder; nothing is created.
  std::string File(const std::string& name) const;

private:
  std::string mPath;
};

} // namespace testing_support
