// Wires the general dialogs (see program_dialogs.h).
#include "modeling/main/program_dialogs.h"

#include <string>

#include "modeling/acis/mesh/facets.h"
#include "modeling/base/calc.h"
#include "modeling/base/calc_internal.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/fio.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/workplane/cp_services.h"
#include "modeling/constraints/equation_deps.h"
#include "modeling/dialogs/Equations.h"
#include "modeling/dialogs/InputString.h"
#include "modeling/dialogs/PickObject.h"
#include "modeling/dialogs/SelectMask.h"
#include "modeling/dialogs/StitchOptions.h"
#include "modeling/dialogs/WorkPlane.h"
#include "modeling/dialogs/convertfiles/convertfiles.h"
#include "modeling/dialogs/display/mesh_params.h"
#include "modeling/dialogs/drafting/DraftAsstFilters.h"
#include "modeling/dialogs/pdfsetup/PDFOptions.h"
#include "modeling/dialogs/render/material/image_import.h"
#include "modeling/display/view/view_services.h"
#include "modeling/display/window/window_document.h"
#include "modeling/display/window/window_table.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_sections.h"
#include "modeling/files/filters/ffltrPDF.h"
#include "modeling/files/stl/stl_writer.h"
#include "modeling/main/program_mainbar.h"
#include "modeling/main/program_preferences.h"
#include "modeling/ports/editobject_port.h"
#include "modeling/preferences/layout/toolwin.h"
#include "modeling/shell/app_state.h"
#include "modeling/snap/scdata.h"
#include "modeling/tools/splits/cut_tools.h"
#include "modeling/ui/controls/control_services.h"
#include "platform/win/winmessages.h"

namespace {

class ProgramControlServices : public ControlServices {
  public:
    bool PromptValue(const char* prompt, double* value) override { return prompt_Value(prompt, value) == 1; }
    int16_t PromptShort(const char* prompt, int16_t* value) override { return prompt_Short(prompt, value); }
    // The files drop-downs' "add a file" item: the picture import asks for a
    // picture and copies it into the drop-down's folder.
    bool AddFileToFolder(int16_t folderId, int16_t fileType, std::string* name) override {
        return name != nullptr && ImportImageFile(name, folderId, fileType) == 1;
    }
};

ProgramControlServices g_controlServices;

// The Stitch tool's options through the Stitching Options dialog.
class ProgramStitchDialog : public StitchOptionsDialog {
  public:
    bool Run(StitchOptions* options) override {
        kelStitchOptsDlgC dialog(0, DLG_MODAL);
        dialog.SetStitchTol(options->tolerance);
        dialog.SetHealTol(options->secondTolerance);
        dialog.SetSimplify(options->optionA);
        dialog.SetMakeTolerant(options->optionB);
        dialog.SetSolidOption(options->optionC);
        if (dialog.DoModal() != 1)
            return false;
        options->tolerance = dialog.GetStitchTol();
        options->secondTolerance = dialog.GetHealTol();
        options->optionA = dialog.GetSimplify();
        options->optionB = dialog.GetMakeTolerant();
        options->optionC = dialog.GetSolidOption();
        return true;
    }
};

ProgramStitchDialog g_stitchDialog;
PickObjectDialogChooser g_pickChooser;

// The PDF filter's page set-up through the PDF set-up dialog.
PdfSetupDialogPort g_pdfSetup;

// An exported attachment's file written by the recipe the Import and Export
// dialog recorded in attach mode.
class ProgramPdfAttachments : public PdfAttachmentWriter {
  public:
    bool Write(const PdfAttachment& attachment, const std::string& path) override {
        const ExportRecipe* recipe = pdfdlg_AttachmentRecipe(attachment);
        return recipe != nullptr && impexp_AttachFile(*recipe, path);
    }
};

ProgramPdfAttachments g_pdfAttachments;

// The STL export's faceting question through the Mesh Parameters dialog,
// whose preview facets every solid and surface the export writes.
class ProgramMeshParams : public MeshParamsPort {
  public:
    bool Ask(EntData& entity, FacetParams* params) override {
        if (params == nullptr)
            return false;
        kelMeshParamsDlgC dialog(&entity, 0, DLG_MODAL);
        dialog.SetFixed();
        if (dialog.DoModal() != 1)
            return false;
        params->gridAspectRatio = dialog.GetParam1();
        params->surfaceTolerance = dialog.GetParam2();
        params->normalTolerance = dialog.GetParam3();
        params->maxEdgeLength = dialog.GetParam4();
        return true;
    }
};

ProgramMeshParams g_meshParams;

// ---- the equations window and the drawings' dependency tables ----

CalcServices g_calcBefore;
DocSectionHandler g_equationsSectionBefore;
// What the last read of the dependency record found, until the read's
// entities have joined the document.
EquationDeps g_pendingDeps;

const void* CurrentDocumentKey() {
    return DOC_CurrentDocument();
}

bool WriteDependencies(DocWriteContext& ctx) {
    if (equations_Write(ctx.stream, ctx.mode, equations_CurrentDeps()))
        return true;
    LOGGER_Error("The equation dependencies hold more pairs than a document can keep.", __FILE__, __LINE__);
    return false;
}

// A damaged record costs only the pairs: the document opens without them.
bool ReadDependencies(DocReadContext& ctx) {
    std::string why;
    if (!equations_Read(ctx.stream, ctx.mode, &g_pendingDeps, &why)) {
        const std::string message = "The document opens without its equation dependencies: " + why + ".";
        LOGGER_Warning(message.c_str(), __FILE__, __LINE__);
        FIO_ClearError(ctx.stream);
    }
    return true;
}

// An open replaces the drawing's table; a merge adds the pairs it lacks.
void ApplyDependencies(const DocReadContext& ctx) {
    EquationDeps* deps = equations_CurrentDeps();
    if (deps != nullptr) {
        if (ctx.readKind != 102)
            deps->Clear();
        for (const auto& [name, referenced] : g_pendingDeps.All())
            deps->AddPair(name, referenced);
    }
    g_pendingDeps.Clear();
}

void SelectDimension(EntData* dimension) {
    program_wiring::ActivateCurrentDrawWindow();
    selection_Port().Select(dimension, true, 1, true);
}

void RegenerateAndRedraw() {
    link_RegenerateDirty(0);
    view_RedrawCurrentView();
}

void InstallEquations() {
    EquationsServices services;
    services.settingsPath = [] { return FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_DIALOGS); };
    services.leaveTool = &app_LeaveTool;
    services.documentChanged = [] { win_SetDocumentChanged(1); };
    services.autoRegen = &program_AutoRegen;
    services.regenerateAndRedraw = &RegenerateAndRedraw;
    services.selectEntity = &SelectDimension;
    services.namesChanged = [] { editobject_Port().Refresh(0); };
    equations_SetServices(services);
    equations_SetDocumentKey(&CurrentDocumentKey);
    // The evaluator resolves the drawing's variables and reports each name it
    // resolves to the dependency table; its other services stay as they are.
    g_calcBefore = calc_GetServices();
    CalcServices calc = g_calcBefore;
    calc.namedValue = &equations_NamedValue;
    calc.noteDependency = &equations_RecordReference;
    calc_SetServices(calc);
    DocSectionHandler section;
    section.write = WriteDependencies;
    section.read = ReadDependencies;
    section.apply = ApplyDependencies;
    section.clear = [] {
        equations_DropDeps(DOC_CurrentDocument());
        g_pendingDeps.Clear();
    };
    g_equationsSectionBefore = DOC_SetSectionHandler(DOC_SECTION_EQUATIONS, section);
    toolwin_Register(
        TOOLWIN_EQUATIONS, [](int16_t code) { equations_Show(code); }, [] { equations_Close(0); });
}

void RemoveEquations() {
    toolwin_Unregister(TOOLWIN_EQUATIONS);
    equations_Show(0);
    DOC_SetSectionHandler(DOC_SECTION_EQUATIONS, g_equationsSectionBefore);
    calc_SetServices(g_calcBefore);
    equations_SetDocumentKey(nullptr);
    equations_SetServices({});
    g_pendingDeps.Clear();
}

}  // namespace

int program_RunWorkPlaneDialog(CPDialogRecord* record) {
    if (record == nullptr)
        return 0;
    kelWorkPlnDlgC dialog(static_cast<int16_t>(record->options), DLG_MODAL);
    dialog.SetPlaneName(record->name.c_str());
    dialog.origin = record->origin;
    dialog.xAxis = record->xAxis;
    dialog.yAxis = record->yAxis;
    if (dialog.DoModal() != 1)
        return 0;
    record->name = dialog.GetPlaneName(nullptr, 0);
    record->origin = dialog.origin;
    record->xAxis = dialog.xAxis;
    record->yAxis = dialog.yAxis;
    return 1;
}

void program_CloseConvertedDrawing() {
    TableWindowRecord* record = nullptr;
    if (!win_GetCurrentWindow(&record) || record == nullptr)
        return;
    win_CloseWindow(record);
    delete record;
    // The conversion goes on to the next file without a main-loop pass, where
    // closed windows' widgets are deleted: kept until then, a folder's worth
    // of hidden windows would pile up and slow every later show and activation.
    qwin_FlushDeletes();
}

void program_RunBatchConvert() {
    ConvertServices services;
    services.closeDrawing = program_CloseConvertedDrawing;
    convert_SetServices(services);
    convert_RunDialog();
}

void program_InstallDialogs() {
    ctl_SetServices(&g_controlServices);
    soltool_SetStitchOptionsDialog(&g_stitchDialog);
    // An ambiguous click lists its candidates beside the pointer.
    pick_SetChooser(&g_pickChooser);
    stl_SetMeshParamsPort(&g_meshParams);
    pdf_SetOptionsDialogPort(&g_pdfSetup);
    pdf_SetAttachmentWriter(&g_pdfAttachments);
    // The saved layout keeps whether the selection mask is open; the
    // palettes' reset hides it.
    toolwin_Register(
        TOOLWIN_SELECTION_MASK, [](int16_t code) { SelectMask_Show(code); },
        [] { SelectMask_ResetWindow(0); }, TOOLWIN_MASK_STORE, TOOLWIN_MASK_STARTUP);
    InstallEquations();
    // The snap filters window follows every change of the snap state, and
    // the layout keeps whether it was open.
    snap_SetFilterDialogRefresh(DraftAsstFilters_Refresh);
    toolwin_Register(
        TOOLWIN_SNAP_FILTERS, [](int16_t code) { DraftAsstFilters_Show(code); },
        [] { DraftAsstFilters_Hide(false); });
}

void program_RemoveDialogs() {
    toolwin_Unregister(TOOLWIN_SNAP_FILTERS);
    snap_SetFilterDialogRefresh(nullptr);
    DraftAsstFilters_Show(SNAPFILTERS_DELETE);
    RemoveEquations();
    toolwin_Unregister(TOOLWIN_SELECTION_MASK);
    pick_SetChooser(nullptr);
    soltool_SetStitchOptionsDialog(nullptr);
    stl_SetMeshParamsPort(nullptr);
    pdf_SetOptionsDialogPort(nullptr);
    pdf_SetAttachmentWriter(nullptr);
    ctl_SetServices(nullptr);
}
