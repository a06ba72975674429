// The stand-ins the program still answers with: one row per subsystem that is
// not built yet, with the folder it lands in and the seams (a port or service
// interface as a whole, or single calls of one) whose harmless defaults answer
// for it meanwhile. A seam the program leaves at its default is listed here or
// is one of the interfaces whose own defaults are the real answers; the
// program's wiring test holds the table to that, and fails a row once its
// subsystem's folder exists, so that no default outlives its provider.
#pragma once

#include <string>
#include <vector>

struct ProgramStandIn {
    std::string subsystem;             // the subsystem not built yet
    std::vector<std::string> folders;  // where it lands (any of them, relative to the source root)
    std::vector<std::string> seams;    // "SelectionPort", "PointToolServices::PickEntities", ...
};

// The table, one row per unbuilt subsystem.
const std::vector<ProgramStandIn>& program_StandIns();

// The interfaces, or single calls of one ("Port::Call"), the program never
// replaces because their own defaults are the real answers (they forward to
// the layers below or do the work themselves).
const std::vector<std::string>& program_OwnDefaults();
