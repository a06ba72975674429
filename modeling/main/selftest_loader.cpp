// Runs the built-in self-check from its module, loaded on this first use.
#include <iostream>
#include <string>

#include "modeling/main/selftest.h"
#include "platform/firstuse/first_use.h"

int selftest_Run() {
    const firstuse::Library module =
        firstuse::OpenBeside(reinterpret_cast<const void*>(&selftest_Run), TORVEX_SELFTEST_MODULE);
    std::string error;
    const SelfTestEntries* entries =
        firstuse::ModuleTable<SelfTestEntries>(module, kSelfTestEntriesSymbol, &error);
    if (entries == nullptr) {
        std::cerr << "The self-check could not be loaded: " << error << std::endl;
        return 1;
    }
    return entries->run();
}
