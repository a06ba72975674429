// The STEP and IGES translators' entry points, as the exchange module hands
// them to the kernel's file layer. The translators and OpenCASCADE's colour
// layer under them (with its visualisation and image libraries: some forty
// libraries in all) live in a module of their own, loaded when a STEP or
// IGES file is first read or written (io_exchange.cpp), so that the program's
// start does not load and relocate them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/kernel/io/io_iges.h"
#include "platform/kernel/io/io_step.h"

namespace tvk {

struct ExchangeEntries {
    Outcome (*readStepFile)(const std::string& path, const StepReadOptions& options, StepReadResult& result);
    Outcome (*readStepBytes)(const uint8_t* data, size_t size, const StepReadOptions& options,
                             StepReadResult& result);
    Outcome (*writeStep)(const std::string& path, const std::vector<const Body*>& bodies,
                         const StepHeader& header, std::vector<size_t>* unwritten);
    Outcome (*readIgesFile)(const std::string& path, const IgesReadOptions& options, IgesReadResult& result);
    Outcome (*readIgesBytes)(const uint8_t* data, size_t size, const IgesReadOptions& options,
                             IgesReadResult& result);
    Outcome (*writeIges)(const std::string& path, const std::vector<const Body*>& bodies,
                         const IgesWriteOptions& options);
};

// The name of the module's one exported function, which answers its table.
inline constexpr const char* kExchangeEntriesSymbol = "tvk_ExchangeEntries";
using ExchangeEntriesFunction = const ExchangeEntries* (*)();

}  // namespace tvk
