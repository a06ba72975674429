// The built-in self-check that "torvex -unittest" runs instead of the
// program: the suites registered with CppUnit's registry "All Tests", each
// failure reported on standard error after its source place.
#pragma once

// 0 when every registered test passed, else 1.
int selftest_Run();
