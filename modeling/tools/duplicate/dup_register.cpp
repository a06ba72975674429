// The duplicate tools' palette items (see dup_register.h).
#include "modeling/tools/duplicate/dup_register.h"

#include "modeling/tools/duplicate/dup_linear.h"
#include "modeling/tools/duplicate/dup_path.h"
#include "modeling/tools/duplicate/dup_polar.h"
#include "modeling/tools/xform/xform_palette.h"

// Binds five palette items to the functions that run their tools; the counterpart below empties
// the same items again.
void xform_RegisterDuplicateTools() {
    xform_SetItemTool(XFORM_ITEM_PATH, xform_PathTool);
    xform_SetItemTool(XFORM_ITEM_LINEAR, xform_LinearDuplicateTool);
    xform_SetItemTool(XFORM_ITEM_POLAR, xform_PolarDuplicateTool);
    xform_SetItemTool(XFORM_ITEM_SPHERICAL, xform_SphericalDuplicateTool);
    xform_SetItemTool(XFORM_ITEM_CYLINDRICAL, xform_CylindricalDuplicateTool);
}

void xform_UnregisterDuplicateTools() {
    // The list has to name the same items as the calls above: one missing here would keep its tool
    // function after the others are emptied.
    for (int16_t item :
         {XFORM_ITEM_PATH, XFORM_ITEM_LINEAR, XFORM_ITEM_POLAR, XFORM_ITEM_SPHERICAL, XFORM_ITEM_CYLINDRICAL})
        xform_SetItemTool(item, {});
}
