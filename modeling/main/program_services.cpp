// The program's wiring: each providing subsystem installs its services in
// place of the stand-ins through its own install and remove pair
// (program_<provider>.cpp); this file only says in which order. The
// stand-ins that stay are listed in program_standins.cpp.
#include "modeling/main/program_services.h"

#include <cstddef>

#include "modeling/main/program_assembly.h"
#include "modeling/main/program_assemblytools.h"
#include "modeling/main/program_blendtools.h"
#include "modeling/main/program_booltools.h"
#include "modeling/main/program_catalogue.h"
#include "modeling/main/program_clipboard.h"
#include "modeling/main/program_constraints.h"
#include "modeling/main/program_cornertools.h"
#include "modeling/main/program_curvetools.h"
#include "modeling/main/program_dialogs.h"
#include "modeling/main/program_dimensions.h"
#include "modeling/main/program_documents.h"
#include "modeling/main/program_drafting.h"
#include "modeling/main/program_drawing.h"
#include "modeling/main/program_drawingviews.h"
#include "modeling/main/program_drawtools.h"
#include "modeling/main/program_duplicate.h"
#include "modeling/main/program_dxf.h"
#include "modeling/main/program_editobject.h"
#include "modeling/main/program_entapi_makers.h"
#include "modeling/main/program_entities.h"
#include "modeling/main/program_entmenu.h"
#include "modeling/main/program_exchange.h"
#include "modeling/main/program_facetools.h"
#include "modeling/main/program_featurecmds.h"
#include "modeling/main/program_filters.h"
#include "modeling/main/program_formats.h"
#include "modeling/main/program_gestures.h"
#include "modeling/main/program_groups.h"
#include "modeling/main/program_hittest.h"
#include "modeling/main/program_holetools.h"
#include "modeling/main/program_icon.h"
#include "modeling/main/program_input.h"
#include "modeling/main/program_kernel.h"
#include "modeling/main/program_lights.h"
#include "modeling/main/program_meshtools.h"
#include "modeling/main/program_messages.h"
#include "modeling/main/program_modelingdialogs.h"
#include "modeling/main/program_output.h"
#include "modeling/main/program_pagelayout.h"
#include "modeling/main/program_photorender.h"
#include "modeling/main/program_pick.h"
#include "modeling/main/program_pictures.h"
#include "modeling/main/program_planes.h"
#include "modeling/main/program_points.h"
#include "modeling/main/program_preferences.h"
#include "modeling/main/program_primtools.h"
#include "modeling/main/program_proftools.h"
#include "modeling/main/program_redraw.h"
#include "modeling/main/program_renderdialogs.h"
#include "modeling/main/program_selcmds.h"
#include "modeling/main/program_selection.h"
#include "modeling/main/program_selecttool.h"
#include "modeling/main/program_shell.h"
#include "modeling/main/program_shelltools.h"
#include "modeling/main/program_sketch.h"
#include "modeling/main/program_snap.h"
#include "modeling/main/program_solids.h"
#include "modeling/main/program_solinfo.h"
#include "modeling/main/program_soltools.h"
#include "modeling/main/program_splinetools.h"
#include "modeling/main/program_splittools.h"
#include "modeling/main/program_status.h"
#include "modeling/main/program_surfaces.h"
#include "modeling/main/program_surfprim.h"
#include "modeling/main/program_surftools.h"
#include "modeling/main/program_sweeptools.h"
#include "modeling/main/program_text.h"
#include "modeling/main/program_texttools.h"
#include "modeling/main/program_toolkit.h"
#include "modeling/main/program_utiltools.h"
#include "modeling/main/program_vectorformats.h"
#include "modeling/main/program_viewmanip.h"
#include "modeling/main/program_views.h"
#include "modeling/main/program_visibility.h"
#include "modeling/main/program_windows.h"
#include "modeling/main/program_workplane.h"
#include "modeling/main/program_xform.h"
#include "modeling/main/program_xformfaces.h"

namespace {

struct ProgramPart {
    void (*install)();
    void (*remove)();
};

// The icon stays on the application's windows until the program ends.
void KeepIcon() {}
void InstallIcon() {
    program_InstallIcon();
}

// The install order: a part may rely on the parts above it; removal runs
// from the bottom up.
constexpr ProgramPart kParts[] = {
    {program_InstallEntities, program_RemoveEntities},      // entity links, clipboard list, pen styles
    {program_InstallMessages, program_RemoveMessages},      // message boxes
    {program_InstallSelection, program_RemoveSelection},    // the selection set's port, hooks and refresh
    {program_InstallHitTests, program_RemoveHitTests},      // hit tests of the entities' picks
    {program_InstallKernel, program_RemoveKernel},          // kernel interface, curves, meshes
    {program_InstallSurfaces, program_RemoveSurfaces},      // kernel surfaces: documents, regions
    {program_InstallPlanes, program_RemovePlanes},          // plane surfaces: documents, work planes
    {program_InstallDocuments, program_RemoveDocuments},    // documents, application state, layers
    {program_InstallFilters, program_RemoveFilters},        // the facet file and the point records
    {program_InstallFormats, program_RemoveFormats},        // exchange formats: STL
    {program_InstallExchange, program_RemoveExchange},      // STEP, CATIA v4, legacy, Claris CAD, 3D Studio
    {program_InstallVector, program_RemoveVector},          // vector page formats: EPS
    {program_InstallDxf, program_RemoveDxf},                // the DXF reader behind its port
    {program_InstallCatalogue, program_RemoveCatalogue},    // the parts catalogue's tool 205
    {program_InstallPrefs, program_RemovePrefs},            // preference groups, preferences port
    {program_InstallViews, program_RemoveViews},            // views behind entities, work plane, history
    {program_InstallDrawing, program_RemoveDrawing},        // drawing layer
    {program_InstallRedraw, program_RemoveRedraw},          // redraw pipeline and view refresh
    {program_InstallStatus, program_RemoveStatus},          // status window and cursor state
    {program_InstallViewManip, program_RemoveViewManip},    // view rotation and view tools
    {program_InstallVisibility, program_RemoveVisibility},  // show and hide
    {program_InstallPoints, program_RemovePoints},          // point tools
    {program_InstallPick, program_RemovePick},              // the pick loop, its input and view
    {program_InstallLightTools, program_RemoveLightTools},  // light tools
    {program_InstallDrawTools, program_RemoveDrawTools},    // line palette, remembered tool options
    {program_InstallSplines, program_RemoveSplines},        // the "Spline:" palette
    {program_InstallCurveTools, program_RemoveCurveTools},  // the "CrvUtls:" palette
    {program_InstallMeshTools, program_RemoveMeshTools},    // mesh tools and the "Mesh:" palette
    {program_InstallSolTools, program_RemoveSolTools},      // the "Solids:" palettes and group loops
    {program_InstallSurfTools, program_RemoveSurfTools},    // the "Surfaces:" palettes and surface tools
    {program_InstallSurfPrim, program_RemoveSurfPrim},      // the "SurfPrim:" palette and its tools
    {program_InstallPrimTools, program_RemovePrimTools},    // primitive solid tools of "SolPrim:"
    {program_InstallProfTools, program_RemoveProfTools},    // profile solid tools of "SolProf:"
    {program_InstallSweepTools, program_RemoveSweepTools},  // sweep, two-rail sweep and pipe of "SolProf:"
    {program_InstallBoolTools, program_RemoveBoolTools},    // the Boolean tools of the Utils group
    {program_InstallSplitTools, program_RemoveSplitTools},  // split, trim, stitch and skinned solid tools
    {program_InstallUtilTools, program_RemoveUtilTools},    // rib, lip, thicken and loft of the Utils group
    {program_InstallFaceTools, program_RemoveFaceTools},    // the face tools of the Face Opts group
    {program_InstallBlendTools,
     program_RemoveBlendTools},                           // the blend and chamfer tools of the Features group
    {program_InstallHoleTools, program_RemoveHoleTools},  // the hole tool of the Features group
    {program_InstallShellTools, program_RemoveShellTools},        // boss, shell, bend, twist; metric defaults
    {program_InstallAssembly, program_RemoveAssembly},            // the assembly solids' builder
    {program_InstallAssemblyTools, program_RemoveAssemblyTools},  // the "Assembly:" palette and tool 201
    {program_InstallToolkit, program_RemoveToolkit},              // window layer, dialogs, message boxes
    {program_InstallShell, program_RemoveShell},                  // application shell, journals, menus
    {program_InstallInput, program_RemoveInput},                  // input layer, keys, palettes, pen menus
    {program_InstallConstraints, program_RemoveConstraints},      // constraint entities, the sketch queries
    {program_InstallSketch, program_RemoveSketch},                // sketch mode, its badge and sketch bodies
    {program_InstallWindows, program_RemoveWindows},        // drawing-window table, render settings, beep
    {program_InstallOutput, program_RemoveOutput},          // printing, help, crash handler, 3D mouse
    {InstallIcon, KeepIcon},                                // the program's icon
    {program_InstallSolids, program_RemoveSolids},          // solid entities
    {program_InstallGroups, program_RemoveGroups},          // group entities
    {program_InstallDimensions, program_RemoveDimensions},  // the dimension standards
    {program_InstallPictures, program_RemovePictures},      // picture entities
    {program_InstallPageLayout, program_RemovePageLayout},  // the sheets in printer pages
    {program_InstallEntApiMakers,
     program_RemoveEntApiMakers},                       // the importers' makers: groups, texts, line patterns
    {program_InstallDrafting, program_RemoveDrafting},  // dash patterns, pen styles, hatches, polygons
    {program_InstallCornerTools, program_RemoveCornerTools},    // the corner tools and the corner pick
    {program_InstallDrawingViews, program_RemoveDrawingViews},  // drawing-view entities
    {program_InstallText, program_RemoveText},              // text entities, the stroke font, the font menus
    {program_InstallTextTools, program_RemoveTextTools},    // the "Text:" palette and the text menus
    {program_InstallXForm, program_RemoveXForm},            // the transform tools
    {program_InstallGestures, program_RemoveGestures},      // the mouse gestures' actions
    {program_InstallDialogs, program_RemoveDialogs},        // value prompt, work-plane dialog
    {program_InstallWorkPlane, program_RemoveWorkPlane},    // the Work-plane menu's commands
    {program_InstallSnap, program_RemoveSnap},              // the snap point caches of solids and lights
    {program_InstallSelectTool, program_RemoveSelectTool},  // the Select tool of the "Select:" palette
    {program_InstallEntMenu, program_RemoveEntMenu},        // the context menus of the secondary button
    {program_InstallClipboard, program_RemoveClipboard},  // delete, cut, copy, paste, the Edit menu's states
    {program_InstallSolInfo, program_RemoveSolInfo},      // the Information menu
    {program_InstallSelCmds, program_RemoveSelCmds},      // the commands on the selection
    {program_InstallXFormFaces, program_RemoveXFormFaces},  // the face-transform features of faces mode
    {program_InstallDuplicate, program_RemoveDuplicate},    // the duplicate tools of the XForm palette
    {program_InstallEditObject, program_RemoveEditObject},  // the Edit Object window behind its port
    {program_InstallModelingDialogs, program_RemoveModelingDialogs},  // the Design Explorer behind its port
    {program_InstallFeatureCmds, program_RemoveFeatureCmds},  // the Feature Tree's history and input commands
    // The render-properties entities and their materials.
    {program_InstallPhotorender, program_RemovePhotorender},
    {program_InstallRenderDialogs, program_RemoveRenderDialogs},  // the render dialogs behind their ports
};

}  // namespace

void program_InstallServices() {
    for (const ProgramPart& part : kParts)
        part.install();
}

void program_RemoveServices() {
    for (std::size_t i = std::size(kParts); i-- > 0;)
        kParts[i].remove();
}
