// The STEP and IGES functions of the file layer: each loads the exchange
// module on first use (see exchange_entries.h) and runs the module's own.
#include <string>
#include <utility>

#include "platform/firstuse/first_use.h"
#include "platform/kernel/io/exchange_entries.h"

namespace tvk {
namespace {

struct Exchange {
    const ExchangeEntries* entries = nullptr;
    // Why the module could not be loaded.
    std::string error;
};

// Loads the module beside this library; it then stays loaded for the rest of
// the process.
Exchange Load() {
    Exchange exchange;
    const firstuse::Library module =
        firstuse::OpenBeside(reinterpret_cast<const void*>(&Load), TORVEX_EXCHANGE_MODULE);
    exchange.entries =
        firstuse::ModuleTable<ExchangeEntries>(module, kExchangeEntriesSymbol, &exchange.error);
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
