// A program started in a test's own folders runs as an installed program past
// its first run: the all-users folder holds "installinit.ini" with FirstTime
// FALSE, so that the start does not stop to ask for the language. A marker the
// test wrote itself (the first run's own test) is kept.
#pragma once

#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

namespace torvex::test {

inline void WriteInstalledMarker(const std::string& allUsersFolder) {
    const std::string path = allUsersFolder + "/installinit.ini";
    std::filesystem::create_directories(allUsersFolder);
    if (!std::filesystem::exists(path))
        WriteFileBytes(path, "[IString]\nFirstTime=FALSE\n");
}

}  // namespace torvex::test
