// Wires the Edit Object port (see program_editobject.h).
#include "modeling/main/program_editobject.h"

#include <cstddef>
#include <iterator>

#include "modeling/base/units.h"
#include "modeling/dialogs/properties/entedit_circles.h"
#include "modeling/dialogs/properties/entedit_conic.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/dialogs/properties/entedit_dimension.h"
#include "modeling/dialogs/properties/entedit_dimmarks.h"
#include "modeling/dialogs/properties/entedit_entdata.h"
#include "modeling/dialogs/properties/entedit_helix.h"
#include "modeling/dialogs/properties/entedit_instance.h"
#include "modeling/dialogs/properties/entedit_mesh.h"
#include "modeling/dialogs/properties/entedit_onevalue.h"
#include "modeling/dialogs/properties/entedit_pointline.h"
#include "modeling/dialogs/properties/entedit_polygon.h"
#include "modeling/dialogs/properties/entedit_sheet.h"
#include "modeling/dialogs/properties/entedit_splines.h"
#include "modeling/dialogs/properties/entedit_table.h"
#include "modeling/dialogs/properties/entedit_text.h"
#include "modeling/dialogs/properties/enteditdisplay.h"
#include "modeling/dialogs/properties/render/entedit_decal.h"
#include "modeling/dialogs/properties/render/entedit_light.h"
#include "modeling/dialogs/properties/render/entedit_material.h"
#include "modeling/dialogs/properties/render/entedit_matface.h"
#include "modeling/dialogs/properties/solid/solid_blend_page.h"
#include "modeling/dialogs/properties/solid/solid_blend_value_pages.h"
#include "modeling/dialogs/properties/solid/solid_deform_page.h"
#include "modeling/dialogs/properties/solid/solid_draft_page.h"
#include "modeling/dialogs/properties/solid/solid_duplicate_page.h"
#include "modeling/dialogs/properties/solid/solid_feature_pages.h"
#include "modeling/dialogs/properties/solid/solid_hole_page.h"
#include "modeling/dialogs/properties/solid/solid_point_pages.h"
#include "modeling/dialogs/properties/solid/solid_primitive_pages.h"
#include "modeling/dialogs/properties/solid/solid_profile_pages.h"
#include "modeling/dialogs/properties/solid/solid_rib_page.h"
#include "modeling/dialogs/properties/solid/solid_shell_page.h"
#include "modeling/dialogs/properties/solid/solid_skin_page.h"
#include "modeling/dialogs/properties/solid/solid_slab_page.h"
#include "modeling/dialogs/properties/surface/surface_cover_pages.h"
#include "modeling/dialogs/properties/surface/surface_deform_pages.h"
#include "modeling/dialogs/properties/surface/surface_primary_pages.h"
#include "modeling/dialogs/properties/surface/surface_skin_page.h"
#include "modeling/dialogs/properties/surface/surface_value_pages.h"
#include "modeling/ports/editobject_port.h"
#include "modeling/preferences/layout/toolwin.h"

namespace {

// Puts the property dialogs' window behind the Edit Object port and fills the table of page
// factories. The port class forwards show, refresh, close and line-pattern requests to the EntEdit
// functions and holds no data of its own. Install sets the port, registers the rows of kPages,
// then ties the window to document unit changes and to the saved window layout; removal undoes
// these steps in reverse order. Both run the same table through RegisterPages, which decides row
// by row from what is registered at that moment, so no separate record of the program's own rows
// is kept.
class ProgramEditObjectPort : public EditObjectPort {
  public:
    int16_t Show(int16_t mode) override { return EntEdit_Show(mode); }
    void Refresh(int flag) override { EntEdit_Refresh(flag); }
    void Close(int flag) override { EntEdit_Close(flag); }
    int16_t AddLinePattern(const char* name) override { return EntEdit_AddLinePattern(name); }
    // True for as long as this port is the installed one, whether or not the window is open at the
    // moment.
    bool Exists() const override { return true; }
};

// Handed out by address, so it has static storage: the pointer stays valid from the install to the
// removal.
ProgramEditObjectPort g_editObjectPort;

// Pairs a row number of the page table with the function that makes its page. The number is the
// key, not the position in the array: the first element, index 0, carries order 1.
struct PageRow {
    int order;
    // Also serves as the mark of ownership: removal compares the registered factory with this one
    // to tell whether the row is the program's.
    EntEditPageFactory make;
};

// The pages of the curves, polygons, meshes, primitive solids and annotations, at their rows of the page
// table.
constexpr PageRow kPages[] = {
    {1, entedit_MakePointPage},
    {2, entedit_MakeLinePage},
    {3, entedit_MakeCirclePage},
    {4, entedit_MakeArcPage},
    {5, entedit_MakeEllipsePage},
    {6, entedit_MakeSplinePage},
    {7, entedit_MakeBezSplinePage},
    {8, entedit_MakeVectorSplPage},
    {9, entedit_MakeConicPage},
    {10, entedit_MakePolygonPage},
    {11, entedit_MakeHelixPage},
    {12, entedit_MakeMeshArbPage},
    {13, entedit_MakeMeshCCrvPage},
    {14, entedit_MakeSurfPlanePage},
    {15, entedit_MakeSurfRevolvedPage},
    {16, entedit_MakeSurfSweepPage},
    {17, entedit_MakeSurfPipePage},
    {18, entedit_MakeSurfDraftPage},
    {19, entedit_MakeSurfPolyCoverPage},
    {20, entedit_MakeSurfTangentPage},
    {21, entedit_MakeSurfBlendPage},
    {22, entedit_MakeSurfOffsetPage},
    {23, entedit_MakeSurfFacePage},
    {24, entedit_MakeSurfSkinPage},
    {25, entedit_MakeSurfDeformPage},
    {26, entedit_MakeSurfMatchPage},
    {27, entedit_MakeSurfTanCoverPage},
    {28, entedit_MakeSurfCapPage},
    {29, entedit_MakeSpherePage},
    {30, entedit_MakeBlockPage},
    {31, entedit_MakeSlabPage},
    {32, entedit_MakeCylinderPage},
    {33, entedit_MakeConePage},
    {34, entedit_MakeTorusPage},
    {35, entedit_MakePyramidPage},
    {36, entedit_MakePrismPage},
    // the feature solids
    {37, entedit_MakeShellPage},
    {38, entedit_MakeBlendMultiEdgePage},
    {39, entedit_MakeBlend2ValuePage},
    {40, entedit_MakeBlend1ValuePage},
    {41, entedit_MakeLinearArrayPage},
    {42, entedit_MakeDuplicatePage},
    {43, entedit_MakeHolePage},
    {44, entedit_MakeBossPage},
    {45, entedit_MakeDraftPage},
    {46, entedit_MakePartingPage},
    {47, entedit_MakeCutoutPage},
    {48, entedit_MakeAddonPage},
    {49, entedit_MakeFaceMovePage},
    {50, entedit_MakeThickenPage},
    {51, entedit_MakeDeformPage},
    {52, entedit_MakeLoftPage},
    {53, entedit_MakeEllipsoidPage},
    {54, entedit_MakeOffsetFacePage},
    {55, entedit_MakeLathePage},
    {56, entedit_MakeExtrudePage},
    {57, entedit_MakeSweepPage},
    {58, entedit_MakePipePage},
    {59, entedit_MakeBendPage},
    {60, entedit_MakeStitchPage},
    {61, entedit_MakeSketchPage},
    {62, entedit_MakeRibPage},
    {63, entedit_MakeTwistPage},
    {64, entedit_MakeStretchPage},
    {65, entedit_MakeSkinPage},
    {66, entedit_MakeTextPage},
    {67, entedit_MakeDimensionPage},
    {68, entedit_MakeBalloonPage},
    {69, entedit_MakeCenterMarkPage},
    {70, entedit_MakeSectionMarkPage},
    {71, entedit_MakeGDTFramePage},
    {72, entedit_MakeLightPage},
    {73, entedit_MakeImagePage},
    {74, entedit_MakeSymbolPage},
    {75, entedit_MakeAssemblyPage},
    {76, entedit_MakeHatchPage},
    {77, entedit_MakeInstScalePage},
    {78, entedit_MakeInstTransPage},
    {79, entedit_MakeInstMirrorPage},
    {80, entedit_MakeInstRotatePage},
    {81, entedit_MakeAuxViewPage},
    {82, entedit_MakeDcmOffsetPage},
    {83, entedit_MakeDecalPage},
    {84, entedit_MakeDisplayPage},
    {ENTEDIT_ENTDATA_ROW, entedit_MakeEntityDataPage},
    {86, entedit_MakeMaterialPage},
    {87, entedit_MakeMaterialFacePage},
};

// A row already registered keeps its page (a test's stand-in installed
// before the program's wiring); the removal takes back only the program's own.
void RegisterPages(const PageRow* rows, std::size_t count, bool on) {
    for (std::size_t i = 0; i < count; ++i) {
        // Read before the row is written, because both branches depend on which factory holds it
        // now; null means that the row is free.
        const EntEditPageFactory current = entedit_PageFactory(rows[i].order);
        // Example with row 10: if it is free, install registers entedit_MakePolygonPage, and
        // removal later finds that same factory and sets the row back to null. If another factory
        // F holds it, install sees a value that is not null and does nothing, and removal sees
        // that F differs from entedit_MakePolygonPage and leaves it too.
        if (on && current == nullptr)
            entedit_RegisterPage(rows[i].order, rows[i].make);
        else if (!on && current == rows[i].make)
            entedit_RegisterPage(rows[i].order, nullptr);
    }
}

}  // namespace

// The callbacks given here capture nothing, so they can be kept after this function returns. They
// call EntEdit_Show and EntEdit_Refresh directly, not through the port.
void program_InstallEditObject() {
    editobject_SetPort(&g_editObjectPort);
    // The count comes from the array itself, so a row added to kPages is registered here and taken
    // back by the removal without another edit.
    RegisterPages(kPages, std::size(kPages), true);
    // A new document unit changes how every length is shown.
    UNIT_SetChangeHook(UnitChangeStep::EditObjectDialog, [] { EntEdit_Refresh(0); });
    // The saved layout keeps whether the window is open and opens it at start-up.
    toolwin_Register(
        TOOLWIN_EDIT_OBJECT, [](int16_t code) { EntEdit_Show(code); }, [] { EntEdit_Show(-1); });
}

// The layout and unit callbacks go first, so neither leads to the window any more when its pages
// are taken away.
void program_RemoveEditObject() {
    toolwin_Unregister(TOOLWIN_EDIT_OBJECT);
    UNIT_SetChangeHook(UnitChangeStep::EditObjectDialog, nullptr);
    // Needs the same table as the install, since a row is released only when its factory matches.
    RegisterPages(kPages, std::size(kPages), false);
    // Clears the port instead of restoring an earlier one, as the install does not keep what was
    // set before it.
    editobject_SetPort(nullptr);
}
