// Points the known folders' roots (installation, per-user settings and data,
// all users) somewhere else for one test and puts the previous ones back at the
// end. The roots come from environment variables that the folder layer reads
// once and keeps, so it is told to read them again on each change.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace torvex::test {

class FolderRoots {
  public:
    // A variable and its value for the test; no value unsets it.
    using Setting = std::pair<std::string, std::optional<std::string>>;

    explicit FolderRoots(const std::vector<Setting>& settings);
    // Installation, settings, data, state, cache and all-users roots in the
    // folders "share", "config", "data", "state", "cache" and "allusers" under base.
    explicit FolderRoots(const std::string& base);
    ~FolderRoots();
    FolderRoots(const FolderRoots&) = delete;
    FolderRoots& operator=(const FolderRoots&) = delete;

  private:
    std::vector<Setting> saved_;
};

// Puts the factory preferences the program is installed with (the shipped
// "Environ/txFactoryPrefs.ini") into an installation folder, so that a program
// session in a test starts from an installed program's defaults. A factory
// file the test wrote itself is kept.
void InstallFactoryPrefs(const std::string& installation);

}  // namespace torvex::test
