// The program's wiring against its stand-in table: after program_InstallServices
// every port and service interface is either replaced by its provider, or is
// named in the table of stand-ins (a whole seam, or some of its calls), or
// answers with its own defaults by design; a table row names a seam that
// exists and is not installed, and its subsystem has not landed yet (its
// folder does not exist), so that a default never outlives its provider.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "modeling/acis/curves/composite.h"
#include "modeling/acis/session/services.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/curveutils/curveutils_services.h"
#include "modeling/cad_entities/dimensions/dim_constraint_port.h"
#include "modeling/cad_entities/entapi/entapi_makers.h"
#include "modeling/cad_entities/entity/entlinks_port.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/entity/hittest_port.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/features/feature_services.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/layers/layer_commands.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/mesh/mesh_services.h"
#include "modeling/cad_entities/model/extents.h"
#include "modeling/cad_entities/planes/plane.h"
#include "modeling/cad_entities/points/point_generators.h"
#include "modeling/cad_entities/render/kelrenderdecal.h"
#include "modeling/cad_entities/solids/solid_build_services.h"
#include "modeling/cad_entities/solids/solid_draw.h"
#include "modeling/cad_entities/solids/solid_render.h"
#include "modeling/cad_entities/surfaces/asurf_draw.h"
#include "modeling/cad_entities/workplane/cp_services.h"
#include "modeling/dialogs/properties/enteditdisplay.h"
#include "modeling/dialogs/properties/render/entedit_render_data.h"
#include "modeling/display/draw/draw_services.h"
#include "modeling/display/gl/gl_services.h"
#include "modeling/display/redraw/redraw_services.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view_host.h"
#include "modeling/display/window/window_services.h"
#include "modeling/editbar/editbar.h"
#include "modeling/entmenu/entmenu_services.h"
#include "modeling/files/filters/ffltrW3D.h"
#include "modeling/files/filters/pageoutput_port.h"
#include "modeling/files/stl/stl_writer.h"
#include "modeling/files/xlat/iges.h"
#include "modeling/help/help_menu.h"
#include "modeling/input/input_context_menu.h"
#include "modeling/input/input_services.h"
#include "modeling/journal/journal_services.h"
#include "modeling/keys/key_services.h"
#include "modeling/main/program_services.h"
#include "modeling/main/program_standins.h"
#include "modeling/menus/menu_services.h"
#include "modeling/moviecapture/movie_capture.h"
#include "modeling/moviecapture/movie_writer.h"
#include "modeling/palettes/palette_services.h"
#include "modeling/penui/penui_services.h"
#include "modeling/photorender/new_decal_port.h"
#include "modeling/photorender/render_item.h"
#include "modeling/photorender/texture_check.h"
#include "modeling/ports/beep_port.h"
#include "modeling/ports/crosshatch_port.h"
#include "modeling/ports/designexplorer_port.h"
#include "modeling/ports/editobject_port.h"
#include "modeling/ports/message_port.h"
#include "modeling/ports/refresh_port.h"
#include "modeling/ports/solid_port.h"
#include "modeling/ports/status_port.h"
#include "modeling/preferences/prefs_colors.h"
#include "modeling/printing/print_services.h"
#include "modeling/selcmds/selcmd_services.h"
#include "modeling/selection/selection_hooks.h"
#include "modeling/shell/shell_services.h"
#include "modeling/snap/snap_cache.h"
#include "modeling/tools/blends/blend_state.h"
#include "modeling/tools/constraints/contool_palette.h"
#include "modeling/tools/curves/curvetool_state.h"
#include "modeling/tools/draw/sketch_port.h"
#include "modeling/tools/duplicate/dup_dialogs.h"
#include "modeling/tools/gesture/gesture.h"
#include "modeling/tools/info/solinfo_services.h"
#include "modeling/tools/light/lighttools.h"
#include "modeling/tools/points/point_tools.h"
#include "modeling/tools/select/select_palette.h"
#include "modeling/tools/select/select_tool_services.h"
#include "modeling/tools/show/visibility.h"
#include "modeling/tools/splines/spline_sketch.h"
#include "modeling/tools/splines/spline_state.h"
#include "modeling/tools/splits/cut_tools.h"
#include "modeling/tools/splits/skin_tool.h"
#include "modeling/tools/trackball/trackball.h"
#include "modeling/tools/trim/trim_state.h"
#include "modeling/tools/view/viewtool_services.h"
#include "modeling/tools/viewmanip/viewmanip.h"
#include "modeling/ui/controls/control_services.h"
#include "modeling/ui/dialog/dialog_services.h"
#include "modeling/undo/undo_services.h"
#include "modeling/win2d/win2d_records.h"
#include "modeling/win2d/win2d_services.h"
#include "modeling/win2d/win2d_skin_services.h"
#include "modeling/windows/winservices.h"
#include "modeling/winfiles/spacemouse.h"
#include "modeling/workplanecmds/cp_pick.h"
#include "modeling/xform/xform_services.h"
#include "tests/support/qt_app.h"

namespace torvex::test {
namespace {

// Pairs the spelling of an interface with a live probe for it. The name is matched as exact text
// against the rows of program_StandIns() and the entries of program_OwnDefaults(), so renaming an
// interface means changing it in both places. The probe is stored as a function rather than a
// bool, so its answer follows the state of the program at the moment it is called.
struct Seam {
    std::string name;
    // The lambdas stored here capture nothing and ask the global accessor on every call. A list
    // built before program_RemoveServices therefore still gives correct answers after it.
    std::function<bool()> installed;  // a provider replaces the interface's own default
};

// Every port and service interface a lower layer asks through.
std::vector<Seam> Seams() {
    // Three kinds of probe appear below. Where the accessor returns a reference, typeid compares
    // the dynamic type of the object with the interface class: a provider that derives from the
    // class differs, the built-in default object does not. This works only while the interface has
    // a virtual function, since otherwise typeid yields the static type and the two sides always
    // match. Where the accessor returns a pointer, or a struct with a function member, non-null
    // means installed. The rest ask a dedicated ...Installed() function. A new interface needs an
    // entry here, or the tests cannot notice that it was left unprovided.
    return {
        {"AcisServices", [] { return typeid(acis_Services()) != typeid(AcisServices); }},
        {"AppSettingsServices", [] { return typeid(app_Services()) != typeid(AppSettingsServices); }},
        {"BlendOptionsDialog",
         [] { return typeid(soltool_BlendOptionsDialog()) != typeid(BlendOptionsDialog); }},
        {"BeepPort", [] { return beep_PortInstalled(); }},
        {"ContoolAnimation", [] { return typeid(contool_Animation()) != typeid(ContoolAnimation); }},
        {"CrossHatchDialogPort", [] { return crosshatch_DialogPortInstalled(); }},
        {"CPServices", [] { return typeid(cp_Services()) != typeid(CPServices); }},
        {"CPPicker", [] { return typeid(cp_Picker()) != typeid(CPPicker); }},
        {"PageOutputPort", [] { return typeid(pageoutput_Port()) != typeid(PageOutputPort); }},
        {"PlaneServices", [] { return typeid(plane_Services()) != typeid(PlaneServices); }},
        {"ClipboardListPort", [] { return app_ClipboardListPort().make != nullptr; }},
        {"ContextMenuPort", [] { return input_ContextMenuPortInstalled(); }},
        {"ControlServices", [] { return typeid(ctl_Services()) != typeid(ControlServices); }},
        {"CurveServices", [] { return typeid(curve_Services()) != typeid(CurveServices); }},
        {"CurveUtilServices", [] { return typeid(curveutil_Services()) != typeid(CurveUtilServices); }},
        {"DialogServices", [] { return typeid(dlg_Services()) != typeid(DialogServices); }},
        {"DimConstraintPort", [] { return typeid(dim_ConstraintPort()) != typeid(DimConstraintPort); }},
        {"DuplicateDialogs", [] { return typeid(xform_DuplicateDialogs()) != typeid(DuplicateDialogs); }},
        {"DrawServices", [] { return typeid(draw_Services()) != typeid(DrawServices); }},
        {"DesignExplorerPort", [] { return designexplorer_PortInstalled(); }},
        {"DecalSurfacePort", [] { return typeid(decal_SurfacePort()) != typeid(DecalSurfacePort); }},
        {"EditObjectPort", [] { return editobject_PortInstalled(); }},
        {"EntEditRenderData", [] { return entedit_RenderDataInstalled(); }},
        {"EntEditDisplayDialogs", [] { return entedit_DisplayDialogsInstalled(); }},
        {"EntApiMakers", [] { return typeid(entapi_Makers()) != typeid(EntApiMakers); }},
        {"EntMenuServices", [] { return typeid(entmenu_Services()) != typeid(EntMenuServices); }},
        {"EntLinkPort", [] { return ent_LinkPortInstalled(); }},
        {"EntServices", [] { return typeid(ent_Services()) != typeid(EntServices); }},
        {"ExtentsServices", [] { return typeid(extents_Services()) != typeid(ExtentsServices); }},
        {"FeatureServices", [] { return typeid(feat_Services()) != typeid(FeatureServices); }},
        {"GLServices", [] { return typeid(gl_Services()) != typeid(GLServices); }},
        {"GestureServices", [] { return typeid(gesture_Services()) != typeid(GestureServices); }},
        {"HitTestPort", [] { return hittest_PortInstalled(); }},
        {"HelpServices", [] { return typeid(help_Services()) != typeid(HelpServices); }},
        {"IgesResultsPort", [] { return iges_ResultsPortInstalled(); }},
        {"InputServices", [] { return typeid(input_Services()) != typeid(InputServices); }},
        {"JournalServices", [] { return typeid(journal_Services()) != typeid(JournalServices); }},
        {"KeyServices", [] { return typeid(key_Services()) != typeid(KeyServices); }},
        {"LayerCommandServices",
         [] { return typeid(layer_CommandServices()) != typeid(LayerCommandServices); }},
        {"LayerServices", [] { return typeid(layer_Services()) != typeid(LayerServices); }},
        {"LightToolServices", [] { return typeid(lighttool_Services()) != typeid(LightToolServices); }},
        {"LinkServices", [] { return typeid(link_Services()) != typeid(LinkServices); }},
        {"MenuServices", [] { return typeid(menu_Services()) != typeid(MenuServices); }},
        {"MeshServices", [] { return typeid(mesh_Services()) != typeid(MeshServices); }},
        {"MeshParamsPort", [] { return typeid(stl_MeshParamsPort()) != typeid(MeshParamsPort); }},
        {"MessagePort", [] { return message_PortInstalled(); }},
        {"MovieCaptureServices", [] { return typeid(movie_Services()) != typeid(MovieCaptureServices); }},
        {"MovieWriter", [] { return movie_Writer() != nullptr; }},
        {"PenStyleLookup", [] { return pen_StyleLookup() != nullptr; }},
        {"PaletteServices", [] { return typeid(palette_Services()) != typeid(PaletteServices); }},
        {"PasteServices", [] { return typeid(win_PasteServices()) != typeid(PasteServices); }},
        {"PenUiServices", [] { return typeid(penui_Services()) != typeid(PenUiServices); }},
        {"PointGeneratorServices",
         [] { return typeid(pointgen_Services()) != typeid(PointGeneratorServices); }},
        {"PointToolServices", [] { return typeid(pointtool_Services()) != typeid(PointToolServices); }},
        {"PrefsPort", [] { return prefs_PortInstalled(); }},
        {"PreviewRenderPort", [] { return renderspec_PreviewPortInstalled(); }},
        {"NewDecalPort", [] { return renderlib_NewDecalPortInstalled(); }},
        {"TextureLocatorPort", [] { return rend_TextureLocatorInstalled(); }},
        {"TextureCheckPort", [] { return typeid(rendmat_TextureCheckPort()) != typeid(TextureCheckPort); }},
        {"TextureQuestionPort",
         [] { return typeid(texcheck_QuestionPort()) != typeid(TextureQuestionPort); }},
        {"PrintServices", [] { return typeid(print_Services()) != typeid(PrintServices); }},
        {"RedrawServices", [] { return typeid(redraw_Services()) != typeid(RedrawServices); }},
        {"RefreshPort", [] { return refresh_PortInstalled(); }},
        {"RenderServices", [] { return typeid(render_Services()) != typeid(RenderServices); }},
        {"SelectionHost", [] { return typeid(selection_Host()) != typeid(SelectionHost); }},
        {"SelectionModel", [] { return typeid(selection_Model()) != typeid(SelectionModel); }},
        {"SelectionPort", [] { return selection_PortInstalled(); }},
        {"SelectionRefresh", [] { return typeid(selection_Refresh()) != typeid(SelectionRefresh); }},
        {"SelectToolPasses", [] { return typeid(select_Passes()) != typeid(SelectToolPasses); }},
        {"SelCmdServices", [] { return typeid(selcmd_Services()) != typeid(SelCmdServices); }},
        {"SelectToolServices", [] { return typeid(selecttool_Services()) != typeid(SelectToolServices); }},
        {"SgScenePort", [] { return typeid(sg_ScenePort()) != typeid(SgScenePort); }},
        {"ShellServices", [] { return typeid(shell_Services()) != typeid(ShellServices); }},
        {"SketchConstraintPort",
         [] { return typeid(sketch_ConstraintPort()) != typeid(SketchConstraintPort); }},
        {"SketchEntityPort", [] { return typeid(sketch_EntityPort()) != typeid(SketchEntityPort); }},
        {"SketchGeometryPort", [] { return typeid(sketch_GeometryPort()) != typeid(SketchGeometryPort); }},
        {"SketchMemberPort", [] { return typeid(acis_SketchMemberPort()) != typeid(SketchMemberPort); }},
        {"ShowServices", [] { return typeid(show_Services()) != typeid(ShowServices); }},
        {"SkinServices", [] { return typeid(skin_Services()) != typeid(SkinServices); }},
        {"SkinOptionsDialog", [] { return soltool_SkinOptionsDialogInstalled(); }},
        {"SnapCacheSources", [] { return typeid(snap_CacheSources()) != typeid(SnapCacheSources); }},
        {"SolidPort", [] { return solid_PortInstalled(); }},
        {"SolInfoDialogs", [] { return typeid(solinfo_Dialogs()) != typeid(SolInfoDialogs); }},
        {"SolInfoSurfaces", [] { return typeid(solinfo_Surfaces()) != typeid(SolInfoSurfaces); }},
        {"SolidBuildServices", [] { return typeid(solid_BuildServices()) != typeid(SolidBuildServices); }},
        {"SolidDrawServices", [] { return typeid(solid_DrawServices()) != typeid(SolidDrawServices); }},
        {"ASurfDrawServices", [] { return typeid(asurf_DrawServices()) != typeid(ASurfDrawServices); }},
        {"SolidRenderServices", [] { return typeid(solid_RenderServices()) != typeid(SolidRenderServices); }},
        {"SpaceMouseServices", [] { return typeid(spacemouse_Services()) != typeid(SpaceMouseServices); }},
        {"StitchOptionsDialog", [] { return soltool_StitchOptionsDialogInstalled(); }},
        {"StatusPort", [] { return status_PortInstalled(); }},
        {"TrackballServices", [] { return typeid(tball_Services()) != typeid(TrackballServices); }},
        {"TrimBodyPort", [] { return typeid(trim_BodyPort()) != typeid(TrimBodyPort); }},
        {"CurveToolBodies", [] { return typeid(crvutil_Bodies()) != typeid(CurveToolBodies); }},
        {"TrimCornerTool", [] { return trim_CornerTool() != nullptr; }},
        {"UndoServices", [] { return typeid(undo_Services()) != typeid(UndoServices); }},
        {"ViewHost", [] { return typeid(view_Host()) != typeid(ViewHost); }},
        {"ViewManipServices", [] { return typeid(viewmanip_Services()) != typeid(ViewManipServices); }},
        {"ViewToolServices", [] { return typeid(viewtool_Services()) != typeid(ViewToolServices); }},
        {"Win2dGLServices", [] { return typeid(win2d_GLServices()) != typeid(Win2dGLServices); }},
        {"Win2dServices", [] { return typeid(win2d_Services()) != typeid(Win2dServices); }},
        {"WinServices", [] { return typeid(win_Services()) != typeid(WinServices); }},
        {"WindowServices", [] { return typeid(win_WindowServices()) != typeid(WindowServices); }},
        {"XFormServices", [] { return typeid(xform_Services()) != typeid(XFormServices); }},
    };
}

// The interface named by a seam ("Port" or "Port::Call").
std::string SeamInterface(const std::string& seam) {
    // When there is no "::", find returns npos and substr(0, npos) yields the whole string, so a
    // plain interface name passes through unchanged. For a name such as "PrefsPort::Call", find
    // returns 9 and the first nine characters, "PrefsPort", remain. Only the first "::" counts, so
    // an interface name must itself be written without a namespace qualifier.
    return seam.substr(0, seam.find("::"));
}

// Brackets each test with a full install and removal, because the providers are process-wide state
// behind global accessors. GoogleTest makes a fresh fixture for each test and runs TearDown even
// when a check in the body has failed, so one failing test does not leave its providers behind for
// the next.
class ProgramStandIns : public ::testing::Test {
  protected:
    void SetUp() override {
        // Runs ahead of program_InstallServices, so that whatever it sets up is already in place
        // when the providers are installed. Keep this order.
        QtApp();
        program_InstallServices();
    }
    void TearDown() override { program_RemoveServices(); }
};

// Checks from the interfaces towards the table: a probe that answers false must have its name in
// the collected set. A name that is listed although its provider is installed passes here; the
// next test looks for that.
TEST_F(ProgramStandIns, EverySeamLeftAtItsDefaultIsAStandInOrAnsweredByItsOwnDefaults) {
    // The begin and end iterators come from two separate calls, so program_OwnDefaults() must
    // return a reference to one lasting container and not a fresh copy each time. Entries go in
    // exactly as written, without SeamInterface, so here only an entry that is a bare interface
    // name can excuse a seam.
    std::set<std::string> named(program_OwnDefaults().begin(), program_OwnDefaults().end());
    for (const ProgramStandIn& row : program_StandIns())
        for (const std::string& seam : row.seams)
            named.insert(SeamInterface(seam));
    // The checks are EXPECT and not ASSERT, so one run reports all the unnamed seams instead of
    // stopping at the first.
    for (const Seam& seam : Seams()) {
        if (!seam.installed())
            EXPECT_TRUE(named.count(seam.name) != 0)
                << seam.name << " is left at its default but no stand-in row or own-defaults entry names it";
    }
}

// Checks from the table towards the interfaces and the source tree, the reverse of the test above.
// It catches misspelled names, rows that outlived their subsystem and entries whose interface has
// since gained a provider.
TEST_F(ProgramStandIns, EveryRowNamesKnownSeamsOfASubsystemThatHasNotLanded) {
    std::set<std::string> known;
    // Holds the interfaces whose probe answers true after SetUp. An entry that names a whole
    // interface must not be in this set, while one that names a single call may be, since a
    // provider can be installed and still leave some calls to the default.
    std::set<std::string> installedWhole;
    // One walk fills both sets while the providers are installed. The later loops look names up in
    // them and do not probe again.
    for (const Seam& seam : Seams()) {
        known.insert(seam.name);
        if (seam.installed())
            installedWhole.insert(seam.name);
    }
    // TORVEX_SOURCE_ROOT must be defined by the build as the root of the source tree. The folders
    // are looked up on disk at run time, so the test needs the sources present on the machine that
    // runs it.
    const std::filesystem::path root(TORVEX_SOURCE_ROOT);
    // Guards the folder checks below, which pass when a path does not exist. With a wrong root no
    // folder would be found and those checks would succeed without testing anything. ASSERT ends
    // the test here instead, using a folder that is known to be in the tree.
    ASSERT_TRUE(std::filesystem::exists(root / "modeling" / "main"));
    for (const ProgramStandIn& row : program_StandIns()) {
        EXPECT_FALSE(row.subsystem.empty());
        // A row without seams would pass through the inner seam loop without a single check, so it
        // is rejected here.
        EXPECT_FALSE(row.seams.empty()) << row.subsystem;
        // Folders must be written relative to the root, because operator/ on a path discards the
        // left side when the right side is absolute. An empty string would leave the root itself,
        // which exists, and so fail. A row with no folders gets no check from this loop.
        for (const std::string& folder : row.folders)
            EXPECT_FALSE(std::filesystem::exists(root / folder))
                << row.subsystem << " has landed in " << folder << ": install its provider and drop the row";
        for (const std::string& seam : row.seams) {
            // Only the interface part is looked up. The call name after "::" is not verified, so a
            // misspelled call goes unnoticed here.
            EXPECT_TRUE(known.count(SeamInterface(seam)) != 0) << seam << " is no port or service interface";
            // Applies to whole-interface entries alone. If "UndoServices" is listed and its
            // provider is installed, this fails and the entry has to go; "UndoServices::Call"
            // would be left alone, because the provider may not override that call.
            if (seam.find("::") == std::string::npos)
                EXPECT_TRUE(installedWhole.count(seam) == 0)
                    << seam << " is installed by the program but still listed as a stand-in of "
                    << row.subsystem;
        }
    }
    // Holds the own-defaults list to the same two rules as the rows: the interface must be known,
    // and a bare name must not have a provider. There is no folder check, since these entries are
    // not tied to a subsystem that is still to come.
    for (const std::string& name : program_OwnDefaults()) {
        EXPECT_TRUE(known.count(SeamInterface(name)) != 0) << name;
        if (name.find("::") == std::string::npos)
            EXPECT_TRUE(installedWhole.count(name) == 0) << name << " is installed by the program";
    }
}

// Verifies that removal undoes installation for the seams in the list. A provider that
// program_InstallServices sets but program_RemoveServices forgets shows up here by name, where it
// would otherwise leak into whatever runs next in the same process.
TEST_F(ProgramStandIns, RemovingTheServicesRestoresEveryDefault) {
    // SetUp has already installed the providers, so this call removes a complete set and the
    // probes below see the state after removal.
    program_RemoveServices();
    for (const Seam& seam : Seams())
        EXPECT_FALSE(seam.installed()) << seam.name << " stays installed after program_RemoveServices";
    // Puts the providers back so that the removal in TearDown again has an installation to undo.
    // The loop above uses EXPECT, which does not leave the function, so this line is reached even
    // when a seam has failed its check; an ASSERT there would skip it.
    program_InstallServices();
}

}  // namespace
}  // namespace torvex::test
