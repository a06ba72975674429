// Reading SAT text (see sat_write.h for its form) into bodies.
//
// The text comes from other programs and from damaged files: every count and
// pointer is checked against what the text holds before it is used, numbers must
// be finite, and records are found by their index, never by a search, so a
// reading takes time in proportion to the text. Nothing the caller holds is
// touched unless the whole text was read.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/kernel/bodies/body.h"
#include "platform/kernel/bodies/core.h"

namespace tvk {

// Reads the SAT text in text[0, size) up to its end marker ("End-of-ACIS-data")
// or its end. On success `bodies` receives the bodies in the order of the text
// (without ids), `units` the header's millimetres per coordinate, and
// `consumed` (when given) the length read, the end marker's line included.
// Failure (Code::badData for damaged text, Code::failed for a face or edge of a
// kind not read here) leaves `bodies` and `units` as they were and names the
// record in the message. `diagnostics` receives a note for every record stepped
// over (attributes and parameter curves, which the faces are made without).
Outcome readSat(const char* text, size_t size, std::vector<BodyPtr>& bodies, double& units,
                std::vector<std::string>& diagnostics, size_t* consumed = nullptr);

}  // namespace tvk
