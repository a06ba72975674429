// Drawing sheets from title-block templates (see drawing_sheet.h).
#include "modeling/tools/auxview/drawing_sheet.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/filetypes.h"
#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/groups/group.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_camera.h"
#include "modeling/display/view/view_commands.h"
#include "modeling/display/view/view_services.h"
#include "modeling/files/doc_open.h"
#include "modeling/help/help_menu.h"
#include "modeling/ports/message_port.h"
#include "modeling/ports/status_port.h"
#include "modeling/selection/selection.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/hook/undo_types.h"
#include "modeling/undo/undolist.h"

namespace {

// The base name of the sheet layer (the word that also opens a model view's name).
constexpr uint32_t kSheetBaseText = 6280;
// The window's standard view that looks at the sheet: the top view.
constexpr int32_t kSheetViewKind = 3;
constexpr uint8_t kModelViewKind = AUXVIEW_MODEL;
constexpr double kFitFactor = 0.85;
// The layouts folder, where templates are kept.
constexpr short kLayoutsFolder = 1;

DrawingSheetDialog g_defaultDialog;
DrawingSheetDialog* g_dialog = nullptr;

std::string Text(uint32_t id) {
    return IString_Text(id);
}

std::string Numbered(const std::string& base, long n) {
    char text[300];
    std::snprintf(text, sizeof text, "%s %ld", base.c_str(), n);
    return text;
}

bool Live(const EntData* e) {
    return e != nullptr && e->Flags().deleteState == 0;
}

// The entities after the tail, in model order.
std::vector<EntData*> After(EntData* tail) {
    std::vector<EntData*> out;
    EntListElement* el = EntListClass::GetHead(ModelList);
    if (tail != nullptr) {
        for (; el != nullptr && el->GetEntity() != tail; el = el->Next()) {
        }
        if (el != nullptr)
            el = el->Next();
    }
    for (; el != nullptr; el = el->Next())
        if (el->GetEntity() != nullptr)
            out.push_back(el->GetEntity());
    return out;
}

bool GroupHoldsBody(const EntData& group) {
    const auto* g = dynamic_cast<const GroupClass*>(&group);
    if (g == nullptr)
        return false;
    for (EntData* m : g->LiveMembers())
        if (m != nullptr && (m->Type() == ENT_SOLID || m->Type() == ENT_ASURF))
            return true;
    return false;
}

// What a view of the selection shows, by the entity's kind; curves too, once there is
// something else to show.
bool Showable(const EntData& e, bool curvesToo) {
    switch (e.Type()) {
        case ENT_SOLID:
        case ENT_ASURF:
        case ENT_MESH:
            return true;
        case ENT_GROUP:
            return GroupHoldsBody(e);
        default:
            return curvesToo && ent_IsCurveType(e.Type());
    }
}

// The entities a view of the selection shows: visible, live, selected, in model space.
std::vector<EntData*> Inputs(bool curvesToo) {
    std::vector<EntData*> out;
    for (EntListElement* el = EntListClass::GetHead(ModelList); el != nullptr; el = el->Next()) {
        EntData* e = el->GetEntity();
        if (!Live(e) || e->Flags().hiddenState != 0 || e->Flags().shown == 0 || e->Flags().selected == 0 ||
            e->Flags().ownerViewId != 0)
            continue;
        if (Showable(*e, curvesToo))
            out.push_back(e);
    }
    return out;
}

// One document unit in inches for the unit codes that draw hidden lines at that size.
double UnitFactor() {
    switch (UNIT_GetDocumentUnit()) {
        case UNIT_FOOT:
        case UNIT_FEET_INCH:
        case UNIT_CM:
        case UNIT_YARD:
            return UNIT_FromDisplay(1.0, UNIT_GetDocumentUnit());
        case UNIT_MM:
            return UNIT_FromDisplay(10.0, UNIT_MM);
        case UNIT_M:
            return UNIT_FromDisplay(0.1, UNIT_M);
        default:
            return 1.0;
    }
}

// The template view's name after the standard view its camera looks from; false when it
// looks from none.
bool StandardName(const ViewClass& camera, std::string* name) {
    const ViewData& d = camera.Data();
    int16_t code = -1;
    view_ClassifyCamera(d.eye, d.reference, d.reference + d.up, &code, name);
    return code != -1;
}

bool SetUpView(AuxViewClass& view, const DrawingSheetSettings& s, const std::vector<EntData*>& inputs,
               int index, int total) {
    std::string name;
    if (view.Camera() != nullptr && StandardName(*view.Camera(), &name)) {
        view.Camera()->SetViewName(name.c_str());
        status_Port().ui_SpinBusy(Text(DRAWINGSHEET_TEXT_VIEW) + " " + name, total, index + 2);
    }
    view.SetSubType(kModelViewKind);
    view.SetScale(view.GetScale() * (s.scaleOne != 0 ? 1.0 : s.viewScale));
    AuxViewSettings& v = view.Settings();
    v.opaque = 0;
    v.showLabel = 0;
    v.showFrame = 0;
    v.drawMode = s.viewDrawMode;
    v.hiddenLineMode = s.viewHiddenLineMode;
    v.shadeMode = s.viewShadeMode;
    if (view.Camera() != nullptr)
        view.Camera()->Data().drawingViewFlag = 1;
    v.hiddenPatternScale = view.GetScale() != 0 ? UnitFactor() / view.GetScale() : UnitFactor();
    v.hiddenLineOption = 1;
    if (s.applyPens != 0)
        for (int k = 0; k < 5; ++k)
            v.edgePens[k] = s.edgePenChoice[k] == 1 ? 255 : static_cast<uint8_t>(s.edgePenChoice[k] & 0xFF);
    view.SetLayer(s.drawingLayer, &view);
    if (!name.empty())
        view.SetName(name.c_str());
    for (EntData* input : inputs)
        link_Add(input, &view, LINK_AUXVIEW_PARENT, 0, LINK_STATE_NORMAL);
    if (!view.Regenerate(s.fitViews == 0))
        return false;
    view.FitFrame(false);
    if (v.autoFrame != 0)
        view.AutoFrame();
    if (s.fitViews != 0) {
        view.ScaleToFit(kFitFactor);
        view.ComputeExtents(17);
    }
    return true;
}

}  // namespace

DrawingSheetDialog& drawingsheet_Dialog() {
    return g_dialog != nullptr ? *g_dialog : g_defaultDialog;
}

DrawingSheetDialog* drawingsheet_SetDialog(DrawingSheetDialog* dialog) {
    DrawingSheetDialog* previous = g_dialog;
    g_dialog = dialog;
    return previous;
}

std::string DrawingSheet_TemplatePath() {
    return FILE_ResolveFile(kLayoutsFolder, DRAWINGSHEET_TEMPLATE_NAME, false, false);
}

DrawingSheetSettings DrawingSheet_Defaults() {
    DrawingSheetSettings s;
    s.companyName = help_Services().Organisation();
    s.userName = help_Services().UserName();
    s.templatePath = DrawingSheet_TemplatePath();
    return s;
}

bool DrawingSheet_SelectionShowable() {
    return !Inputs(false).empty();
}

bool DrawingSheet_Build(EntData* tail, DrawingSheetSettings* settings, int* count) {
    if (count != nullptr)
        *count = 0;
    LayerClass* layers = CurrentLayerTable;
    if (settings == nullptr || layers == nullptr || ModelList == nullptr)
        return false;
    DrawingSheetSettings& s = *settings;
    const std::string base = IString_Text(kSheetBaseText, "View");
    long n = 1;
    while (layers->FindByName(Numbered(base, n).c_str(), 1, -1) != -1)
        ++n;
    // The sheet layer at the top, the other three under it. Each is recorded so that the
    // command's undo takes it away again.
    s.sheetLayer = layers->AddLayer(Numbered(base, n).c_str(), 0, 0);
    if (s.sheetLayer < 0)
        return false;
    undo_SaveLayerRemove(s.sheetLayer);
    const int16_t parent = s.sheetLayer;
    s.titleBlockLayer = layers->AddLayer(Numbered("Title Block", n).c_str(), parent, 0);
    if (s.titleBlockLayer >= 0)
        undo_SaveLayerRemove(s.titleBlockLayer);
    s.dimensionLayer = layers->AddLayer(Numbered("Dimensions", n).c_str(), parent, 0);
    if (s.dimensionLayer >= 0)
        undo_SaveLayerRemove(s.dimensionLayer);
    s.drawingLayer = layers->AddLayer(Numbered("Drawing", n).c_str(), parent, 0);
    if (s.drawingLayer >= 0)
        undo_SaveLayerRemove(s.drawingLayer);
    if (s.titleBlockLayer < 0 || s.dimensionLayer < 0 || s.drawingLayer < 0)
        return false;
    layers->SetCurrent(s.drawingLayer);

    // The selection is taken before the template's entities come in.
    const std::vector<EntData*> inputs = Inputs(true);
    FileSpec spec;
    spec.SetPath(s.templatePath);
    const std::string& path = s.templatePath;
    const size_t dot = path.find_last_of('.');
    const std::string extension = dot == std::string::npos ? std::string() : path.substr(dot + 1);
    const short type =
        FILETYPE_IdByExt(extension.c_str()) == FILETYPE_NATIVE_TEXT ? FILETYPE_NATIVE_TEXT : FILETYPE_NATIVE;
    if (s.templatePath.empty() || DOC_MergeOnCurrentLayer(spec, type) == 0)
        return false;

    std::vector<AuxViewClass*> views;
    for (EntData* e : After(tail)) {
        // Recorded as it comes in, so that a sheet given up later takes it away again.
        e->Undo(UNDO_REMOVE, 0);
        e->SetLayer(s.titleBlockLayer, e);
        if (e->Type() == ENT_TEXT) {
            auto* text = static_cast<TextClass*>(e);
            const std::string now = text->Text();
            const std::string& with = now == "Company Name"    ? s.companyName
                                      : now == "Drawing Title" ? s.drawingTitle
                                                               : now;
            // An empty name would leave an empty text nobody could see or pick.
            if (with != now && !with.empty() && text->SetText(with))
                text->Update();
        }
        if (AuxViewClass* v = auxview_Of(e); v != nullptr && Live(v))
            views.push_back(v);
    }
    const int total = static_cast<int>(views.size()) + 1;
    if (count != nullptr)
        *count = total;
    for (size_t i = 0; i < views.size(); ++i)
        if (!SetUpView(*views[i], s, inputs, static_cast<int>(i), total))
            return false;
    layers->SetCurrent(s.drawingLayer);
    layers->SetVisible(s.sheetLayer, 1);
    layers->SetVisible(s.titleBlockLayer, 1);
    layers->SetVisible(s.dimensionLayer, 1);
    return true;
}

bool DrawingSheet_Command() {
    EntListElement* tailElement = EntListClass::GetTail(ModelList);
    EntData* tail = tailElement != nullptr ? tailElement->GetEntity() : nullptr;
    DrawingSheetSettings settings = DrawingSheet_Defaults();
    if (gSelect == nullptr || gSelect->CountSelected(false) == 0) {
        status_Port().ui_ShowStatus(4, 0, Text(DRAWINGSHEET_TEXT_NOTHING_SELECTED).c_str());
        return false;
    }
    // Curves alone give a sheet of copies and no drawing of the model: refused before
    // anything is made.
    if (!DrawingSheet_SelectionShowable()) {
        status_Port().ui_ShowStatus(4, 0, Text(DRAWINGSHEET_TEXT_NOTHING_TO_SHOW).c_str());
        return false;
    }
    if (!drawingsheet_Dialog().Run(&settings))
        return false;
    if (settings.templatePath.empty() || !FILE_Exists(settings.templatePath)) {
        message_Port().MessageBox(1, Text(DRAWINGSHEET_TEXT_NO_TEMPLATE) + " " + settings.templatePath,
                                  Text(DRAWINGSHEET_TEXT_CAPTION));
        return false;
    }
    status_Port().ui_SpinBusy(Text(DRAWINGSHEET_TEXT_MAKING), 1, 0);
    UndoList* history = undo_GetCurrent();
    const bool opened = history != nullptr && history->InitList(Text(DRAWINGSHEET_TEXT_UNDO).c_str(), 1) == 1;
    undo_SaveLayerState();
    auxview_DeactivateAll();
    if (gWindowView != nullptr)
        view_ApplyViewKind(kSheetViewKind);
    int count = 0;
    const bool built = DrawingSheet_Build(tail, &settings, &count);
    char made[300];
    std::snprintf(made, sizeof made, "%s %d", Text(DRAWINGSHEET_TEXT_VIEWS_MADE).c_str(), count);
    status_Port().ui_SpinBusy(made, count, count);
    if (!built) {
        // Everything the command made goes with the command it opened, never the user's
        // previous one.
        if (opened)
            history->AbortOpen();
        status_Port().ui_EndProgress();
        message_Port().MessageBox(1, Text(DRAWINGSHEET_TEXT_FAILED), Text(DRAWINGSHEET_TEXT_CAPTION));
        return false;
    }
    if (opened)
        history->CloseList();
    gSelect->DeselectAll(true);
    status_Port().ui_EndProgress();
    if (gWindowView != nullptr) {
        view_ApplyViewKind(kSheetViewKind);
        gWindowView->DoCommand(VIEW_CMD_FIT);
    }
    return true;
}
