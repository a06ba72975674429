// The narrow interface through which the Cylindrical and Spherical duplicate
// tools run their dialogs (their values: modeling/xform/xform_dup_values.h).
// The dialogs come with the modeling and general dialogs; until a provider
// installs them the default answers Cancel and tells the user (status message
// 967), so the tools change nothing. Tests install scripted answers.
#pragma once

#include <cstdint>

#include "modeling/xform/xform_dup_values.h"

// The status message of the default answer.
inline constexpr uint32_t DUP_TEXT_DIALOG_MISSING = 967;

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
