// Simplify: selected curves are replaced by the arc, circle or line they are
// within a tolerance (a point where they have no length); solids and kernel
// surfaces by copies whose spline faces became analytic ones where possible.
// One undoable command; the replacements take over the links of what they
// replace; a report says what was done.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/selcmds/selcmd_services.h"

// What one Simplify did.
struct SimplifyTotals {
    int32_t curvesExamined = 0;
    int32_t curvesReplaced = 0;
    SimplifyFaces faces;
};

// Simplify on the selection; the totals go to `totals` when given.
void simp_SimplifyCommand(SimplifyTotals* totals = nullptr);
// The report of the totals (lines separated by a carriage return); empty when
// nothing was examined.
std::string simp_Report(const SimplifyTotals& totals);
