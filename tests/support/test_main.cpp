// Test entry point shared by every suite (see test_entry.h).
#include "tests/support/test_entry.h"

int main(int argc, char** argv) {
    return torvex::test::RunTests(argc, argv);
}
