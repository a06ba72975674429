// Wires the duplicate tools (see program_duplicate.h).
#include "modeling/main/program_duplicate.h"

#include "modeling/dialogs/SpherDup.h"
#include "modeling/dialogs/modeling/duplicate/CylinDup.h"
#include "modeling/tools/duplicate/dup_dialogs.h"
#include "modeling/tools/duplicate/dup_register.h"
#include "modeling/ui/dialog/dialog.h"

namespace {

// Values the Spherical Duplicate tool starts from: the dialog's remembered
// parameters stand for them. Any other values are an opener's own (the
// Duplicate property page's feature) and are shown instead.
bool AreToolDefaults(const SphericalDupValues& v) {
    // A default-constructed set is the reference, so changed defaults are followed automatically.
    // A new field must be added to the comparison, or a change in that field alone would still
    // pass for the defaults. Exact equality is enough, since untouched values come from the same
    // initialisers.
    const SphericalDupValues d;
    return v.verNumCopies == d.verNumCopies && v.verAngle == d.verAngle &&
           v.verAngleAsTotal == d.verAngleAsTotal && v.horNumCopies == d.horNumCopies &&
           v.horAngle == d.horAngle && v.horAngleAsTotal == d.horAngleAsTotal && v.assocDups == d.assocDups &&
           v.rotCenter == d.rotCenter && v.rotRef == d.rotRef && v.rotMer == d.rotMer;
}

bool AreToolDefaults(const CylindricalDupValues& v) {
    const CylindricalDupValues d;
    return v.numCopies == d.numCopies && v.angle == d.angle && v.angleAsTotal == d.angleAsTotal &&
           v.assocDups == d.assocDups && v.rotCenter == d.rotCenter && v.numRings == d.numRings &&
           v.spacing == d.spacing && v.doGrid == d.doGrid && v.turnAngle == d.turnAngle;
}

// The duplicate tools' dialogs: the Cylindrical Duplicate dialog of the
// modeling dialogs and the Spherical Duplicate dialog of the general dialogs.
class ProgramDuplicateDialogs : public DuplicateDialogs {
  public:
    // A centre the tool already holds is shown as given, the fields greyed;
    // an opener's own values (the Duplicate page's feature) are shown in
    // place of the remembered ones.
    bool RunCylindrical(CylindricalDupValues* values, bool offerInstances, bool centreEditable) override {
        if (values == nullptr)
            return false;
        kelCylinDupDlgC dialog(0, DLG_MODAL, offerInstances);
        // The test for defaults runs on a copy, in which a centre fixed by the tool is put back to
        // its default. Otherwise that centre alone would count as an opener's own values and push
        // aside the remembered parameters.
        CylindricalDupValues asked = *values;
        if (!centreEditable)
            asked.rotCenter = CylindricalDupValues().rotCenter;
        if (!AreToolDefaults(asked)) {
            dialog.NumCopies = values->numCopies;
            dialog.AssocDups = values->assocDups ? 1 : 0;
            dialog.RotCenter = values->rotCenter;
            // The flag picks the setter: 90 as a total goes to SetTotalAngle, 90 per step to
            // SetStepAngle. The result is read back below as the pair Angle and AngleAsTotal.
            if (values->angleAsTotal)
                dialog.SetTotalAngle(values->angle);
            else
                dialog.SetStepAngle(values->angle);
            dialog.SetNumRings(values->numRings);
            dialog.SetSpacing(values->spacing);
            dialog.SetDoGrid(values->doGrid ? 1 : 0);
            dialog.SetTurnAngle(values->turnAngle);
        }
        // Done outside the block above because a fixed centre must appear even when the other
        // fields keep their remembered values. It is taken from values, as the copy no longer
        // holds it.
        if (!centreEditable) {
            dialog.RotCenter = values->rotCenter;
            dialog.SetCenterEditable(false);
        }
        // Any answer other than 1 returns before the copying back, so the caller's values stay
        // exactly as they were.
        if (dialog.DoModal() != 1)
            return false;
        values->numCopies = dialog.NumCopies;
        values->angle = dialog.Angle;
        values->angleAsTotal = dialog.AngleAsTotal != 0;
        values->assocDups = dialog.AssocDups != 0;
        values->rotCenter = dialog.RotCenter;
        values->numRings = dialog.GetNumRings();
        values->spacing = dialog.GetSpacing();
        values->doGrid = dialog.GetDoGrid() != 0;
        values->turnAngle = dialog.GetTurnAngle();
        return true;
    }
    bool RunSpherical(SphericalDupValues* values, bool offerInstances) override {
        if (values == nullptr)
            return false;
        kelSpherDupDlgC dialog(0, DLG_MODAL, offerInstances);
        // The centre gets no special treatment here: a difference in any one field, even just the
        // centre or verNumCopies, replaces all ten dialog fields with the caller's values.
        if (!AreToolDefaults(*values)) {
            dialog.rotCenter = values->rotCenter;
            dialog.rotRef = values->rotRef;
            dialog.rotMer = values->rotMer;
            dialog.verNumCopies = values->verNumCopies;
            dialog.horNumCopies = values->horNumCopies;
            dialog.verAngle = values->verAngle;
            dialog.horAngle = values->horAngle;
            dialog.verAngleAsTotal = values->verAngleAsTotal ? 1 : 0;
            dialog.horAngleAsTotal = values->horAngleAsTotal ? 1 : 0;
            dialog.assocDups = values->assocDups ? 1 : 0;
        }
        // The caller's values are still unchanged at this point, so a dialog that is not confirmed
        // has no effect on them.
        if (dialog.DoModal() != 1)
            return false;
        values->rotCenter = dialog.rotCenter;
        values->rotRef = dialog.rotRef;
        values->rotMer = dialog.rotMer;
        values->verNumCopies = dialog.verNumCopies;
        values->horNumCopies = dialog.horNumCopies;
        values->verAngle = dialog.verAngle;
        values->horAngle = dialog.horAngle;
        values->verAngleAsTotal = dialog.verAngleAsTotal != 0;
        values->horAngleAsTotal = dialog.horAngleAsTotal != 0;
        values->assocDups = dialog.assocDups != 0;
        return true;
    }
};

ProgramDuplicateDialogs g_duplicateDialogs;

}  // namespace

void program_InstallDuplicate() {
    xform_RegisterDuplicateTools();
    // The dialogs are passed by address and live as long as the program, so the duplicate tools
    // can use them until removal sets the pointer to null.
    xform_SetDuplicateDialogs(&g_duplicateDialogs);
}

void program_RemoveDuplicate() {
    // Reverse of the installation: the dialogs are withdrawn first, then the tools that use them
    // are unregistered.
    xform_SetDuplicateDialogs(nullptr);
    xform_UnregisterDuplicateTools();
}
