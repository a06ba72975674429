// The shared entry of the test programs (see test_entry.h). Before any test
// runs it points the per-user settings, data, state and cache folders and the
// program data folder at a temporary folder of this process, so that no test
// reads or changes a real user's files.
#include "tests/support/test_entry.h"

#include <stdlib.h>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace torvex::test {

int RunTests(int argc, char** argv) {
    TempDir home;
    setenv("HOME", home.path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", home.file("config").c_str(), 1);
    setenv("XDG_DATA_HOME", home.file("data").c_str(), 1);
    setenv("XDG_STATE_HOME", home.file("state").c_str(), 1);
    setenv("XDG_CACHE_HOME", home.file("cache").c_str(), 1);
    setenv("TORVEX_DATA_DIR", home.file("share").c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

}  // namespace torvex::test
