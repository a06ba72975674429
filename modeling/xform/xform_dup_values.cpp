// The angles the duplicate dialogs derive (see xform_dup_values.h).
#include "modeling/xform/xform_dup_values.h"

#include <cmath>

// Converts a dialog angle between total and step.
double dup_AngleStep(double angle, bool asTotal, uint32_t count) {
    // 360 over 4 steps by 90, as its end meets its start; 90 over 4 steps by 30.
    if (asTotal && count > 1)
        return std::abs(angle) == 360.0 ? angle / count : angle / (count - 1);
    return angle;
}

double dup_TotalAngle(double angle, bool asTotal, uint32_t count) {
    // Unsigned count - 1 would wrap at 0.
    if (!asTotal && count > 0)
        return (count - 1) * angle;
    return angle;
}
