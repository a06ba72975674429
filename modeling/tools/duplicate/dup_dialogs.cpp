// The default Cylindrical and Spherical Duplicate dialogs (see dup_dialogs.h).
#include "modeling/tools/duplicate/dup_dialogs.h"

#include "modeling/base/istring.h"
#include "modeling/ports/status_port.h"

namespace {

DuplicateDialogs g_default;
DuplicateDialogs* g_installed = nullptr;

// A message of the status line's message slot.
constexpr int16_t kStatusMessage = 2;

bool Missing() {
    status_Port().ui_ShowStatus(kStatusMessage, 0, IString_Text(DUP_TEXT_DIALOG_MISSING).c_str());
    return false;
}

}  // namespace

bool DuplicateDialogs::RunCylindrical(CylindricalDupValues* /*values*/, bool /*offerInstances*/,
                                      bool /*centreEditable*/) {
    return Missing();
}

bool DuplicateDialogs::RunSpherical(SphericalDupValues* /*values*/, bool /*offerInstances*/) {
    return Missing();
}

DuplicateDialogs& xform_DuplicateDialogs() {
    return g_installed != nullptr ? *g_installed : g_default;
}

void xform_SetDuplicateDialogs(DuplicateDialogs* dialogs) {
    g_installed = dialogs;
}
