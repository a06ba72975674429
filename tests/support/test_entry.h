// The shared entry of the test programs: the per-user folders pointed at a
// temporary folder of this process, then every test run.
#pragma once

namespace torvex::test {

// Runs the program's tests with the user's folders redirected; gives the exit code.
int RunTests(int argc, char** argv);

}  // namespace torvex::test
