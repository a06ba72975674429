// The STEP and IGES functions of the file layer: each loads the exchange
// module on first use (see exchange_entries.h) and runs the module's own.
#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <utility>

#include "platform/kernel/io/exchange_entries.h"

namespace tvk {
namespace {

struct Exchange {
    const ExchangeEntries* entries = nullptr;
    // Why the module could not be loaded.
    std::string error;
};

// The module beside this library: the build writes every library to one
// folder, and the program loads nothing from anywhere else.
std::string ModulePath() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&ModulePath), &info) == 0 || info.dli_fname == nullptr)
        return std::string();
    return (std::filesystem::path(info.dli_fname).parent_path() / TORVEX_EXCHANGE_MODULE).string();
}

// Loads the module; it then stays loaded for the rest of the process.
Exchange Load() {
    Exchange exchange;
    const std::string path = ModulePath();
    if (path.empty()) {
        exchange.error = "the kernel's own library was not found";
        return exchange;
    }
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        exchange.error = why != nullptr ? why : path;
        return exchange;
    }
    const auto entries = reinterpret_cast<ExchangeEntriesFunction>(dlsym(handle, kExchangeEntriesSymbol));
    exchange.entries = entries != nullptr ? entries() : nullptr;
    if (exchange.entries == nullptr)
        exchange.error = path + " has no translator table";
    return exchange;
}

const Exchange& Translators() {
    static const Exchange exchange = Load();
    return exchange;
}

Outcome Unavailable(const Exchange& exchange) {
    return Outcome::failure(Code::failed,
                            "The STEP and IGES translators could not be loaded: " + exchange.error);
}

// Runs the module's entry, once it is loaded.
template <auto Entry, typename... Arguments>
Outcome Run(Arguments&&... arguments) {
    const Exchange& x = Translators();
    return x.entries != nullptr ? (x.entries->*Entry)(std::forward<Arguments>(arguments)...) : Unavailable(x);
}

}  // namespace

Outcome readStep(const std::string& path, const StepReadOptions& options, StepReadResult& result) {
    return Run<&ExchangeEntries::readStepFile>(path, options, result);
}

Outcome readStep(const uint8_t* data, size_t size, const StepReadOptions& options, StepReadResult& result) {
    return Run<&ExchangeEntries::readStepBytes>(data, size, options, result);
}

Outcome writeStep(const std::string& path, const std::vector<const Body*>& bodies, const StepHeader& header,
                  std::vector<size_t>* unwritten) {
    return Run<&ExchangeEntries::writeStep>(path, bodies, header, unwritten);
}

Outcome readIges(const std::string& path, const IgesReadOptions& options, IgesReadResult& result) {
    return Run<&ExchangeEntries::readIgesFile>(path, options, result);
}

Outcome readIges(const uint8_t* data, size_t size, const IgesReadOptions& options, IgesReadResult& result) {
    return Run<&ExchangeEntries::readIgesBytes>(data, size, options, result);
}

Outcome writeIges(const std::string& path, const std::vector<const Body*>& bodies,
                  const IgesWriteOptions& options) {
    return Run<&ExchangeEntries::writeIges>(path, bodies, options);
}

}  // namespace tvk
