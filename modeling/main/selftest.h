// The built-in self-check that "torvex -unittest" runs instead of the
// program: the suites registered with CppUnit's registry "All Tests", each
// failure reported on standard error after its source place.
//
// The check and CppUnit live in a module of their own (selftest.cpp), loaded
// only when the check runs (platform/firstuse/first_use.h), so that no start
// of the program loads CppUnit.
#pragma once

// The module's table.
struct SelfTestEntries {
    // 0 when every registered test passed, else 1.
    int (*run)();
};

// The name of the module's one exported function (the module's file, beside
// the program's libraries, is named by the build).
inline constexpr const char* kSelfTestEntriesSymbol = "torvex_SelfTestEntries";

// Loads the module and runs the check: 0 when every registered test passed,
// else 1 (also when the module cannot be loaded; the reason goes to
// standard error).
int selftest_Run();
