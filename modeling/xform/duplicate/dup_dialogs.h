// The values of the Cylindrical and Spherical Duplicate dialogs and the
// narrow interface through which their tools run them. The dialogs come with
// the modeling and general dialogs; until a provider installs them the
// default answers Cancel and tells the user (status message 967), so the
// tools change nothing. Tests install scripted answers.
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

// The status message of the default answer.
inline constexpr uint32_t DUP_TEXT_DIALOG_MISSING = 967;

// What the Cylindrical Duplicate dialog gives.
struct CylindricalDupValues {
    uint32_t numCopies = 4;    // positions per ring, the original's included
    double angle = 360.0;      // degrees, total or per step
    bool angleAsTotal = true;  //
    bool assocDups = false;    // linked instances
    Pt3D rotCenter{0, 0, 0};   // a point on the axis
    uint32_t numRings = 1;     // rings along the axis
    double spacing = 2.0;      // between rings along the axis
    bool doGrid = false;       // every second ring turned by half a step
    double turnAngle = 0.0;    // degrees each ring turns against the one before (without doGrid)
};

// What the Spherical Duplicate dialog gives.
struct SphericalDupValues {
    uint32_t verNumCopies = 3;  // along the meridian, the original's included
    double verAngle = 90.0;
    bool verAngleAsTotal = true;
    uint32_t horNumCopies = 4;  // around the polar axis, the original's included
    double horAngle = 360.0;
    bool horAngleAsTotal = true;
    bool assocDups = false;
    Pt3D rotCenter{0, 0, 0};  // C, the centre of the sphere
    Pt3D rotRef{0, 0, 1};     // R, a point on the polar axis
    Pt3D rotMer{1, 0, 0};     // M, a point on the meridian plane
};

class DuplicateDialogs {
  public:
    virtual ~DuplicateDialogs() = default;
    // Runs the dialog over the values (the caller's values are its start);
    // true for OK with the values changed to the user's. offerInstances: the
    // instance option is offered; centreEditable 0: the centre is given.
    virtual bool RunCylindrical(CylindricalDupValues* values, bool offerInstances, bool centreEditable);
    virtual bool RunSpherical(SphericalDupValues* values, bool offerInstances);
};

// The installed dialogs (the default when none is). The caller keeps
// ownership; null restores the default.
DuplicateDialogs& xform_DuplicateDialogs();
void xform_SetDuplicateDialogs(DuplicateDialogs* dialogs);

// The step between neighbouring positions of a count over an angle: total
// angles divide by count - 1 (by count for a whole turn of exactly 360),
// only for counts above 1; a step angle is itself.
double dup_AngleStep(double angle, bool asTotal, uint32_t count);
// The total angle: (count - 1) x a step angle for counts above 0, a total itself.
double dup_TotalAngle(double angle, bool asTotal, uint32_t count);
