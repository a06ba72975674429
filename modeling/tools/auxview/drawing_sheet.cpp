// Drawing sheets from title-block templates (see drawing_sheet.h).
#include "modeling/tools/auxview/drawing_sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/filetypes.h"
#include "modeling/base/fio.h"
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
#include "modeling/files/doc_layout.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_sections.h"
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

// Each standard view's camera: the direction from the target to the eye and the up
// direction.
struct StandardCamera {
    Pt3D toEye;
    Pt3D up;
};
const StandardCamera kStandardCameras[4] = {
    {Pt3D(0, -1, 0), Pt3D(0, 0, 1)},  // front
    {Pt3D(0, 0, 1), Pt3D(0, 1, 0)},   // top
    {Pt3D(1, 0, 0), Pt3D(0, 0, 1)},   // right
    {Pt3D(1, -1, 1), Pt3D(0, 0, 1)},  // isometric
};
constexpr double kCameraDistance = 1000;
constexpr uint32_t kIsometricText = 567;
constexpr double kSameDirection = 0.9999;

// Which standard view a view's camera looks from; -1 for none.
int StandardIndex(const AuxViewClass& view) {
    if (view.Camera() == nullptr)
        return -1;
    const ViewData& d = view.Camera()->Data();
    const Pt3D toEye = Pt3D_Unit(d.eye - d.reference);
    for (int i = 0; i < 4; ++i) {
        const Pt3D k = Pt3D_Unit(kStandardCameras[i].toEye);
        if (toEye.x * k.x + toEye.y * k.y + toEye.z * k.z > kSameDirection)
            return i;
    }
    return -1;
}

// A new model-to-sheet view from a standard direction, its frame given later by the
// layout; the template's first view (when there is one) lends its settings.
AuxViewClass* NewStandardView(int index, const AuxViewClass* like) {
    ViewClass camera;
    camera.SetSubType(2);
    const StandardCamera& c = kStandardCameras[index];
    camera.SetEyeAndTarget(Pt3D_Unit(c.toEye) * kCameraDistance, Pt3D(0, 0, 0), c.up);
    std::string name;
    int16_t code = -1;
    view_ClassifyCamera(camera.Data().eye, camera.Data().reference,
                        camera.Data().reference + camera.Data().up, &code, &name);
    camera.SetViewName(name.c_str());
    auto* view = new AuxViewClass(camera, Pt3D(0, 1, 0), Pt3D(1, 0, 0));
    AuxViewSettings& s = view->Settings();
    if (like != nullptr) {
        // The template's stored scale too, so that a sheet kept at the stored
        // scales shows its made views at the same one.
        view->SetScale(like->GetScale());
        s.edgePens = like->Settings().edgePens;
        s.sheetNormal = like->Settings().sheetNormal;
    } else {
        s.edgePens = {255, 255, 0, 0, 0};
        s.sheetNormal = Pt3D(0, 0, 1);
    }
    s.frameMinX = -0.5, s.frameMaxX = 0.5, s.frameMinY = -0.5, s.frameMaxY = 0.5;
    view->SetSubType(kModelViewKind);
    view->SetName(name.c_str());
    return view;
}

// The document type of a template: the native text form by its extension, else binary.
short TemplateType(const std::string& path) {
    const size_t dot = path.find_last_of('.');
    const std::string extension = dot == std::string::npos ? std::string() : path.substr(dot + 1);
    return FILETYPE_IdByExt(extension.c_str()) == FILETYPE_NATIVE_TEXT ? FILETYPE_NATIVE_TEXT
                                                                       : FILETYPE_NATIVE;
}

// A view list of its own for the life of the scope, so that the cameras of a template
// read aside do not join the document's.
class ViewListScope {
  public:
    ViewListScope() : saved_(ViewList), own_(EntListOwnership::Owning) { ViewList = &own_; }
    ~ViewListScope() { ViewList = saved_; }
    ViewListScope(const ViewListScope&) = delete;
    ViewListScope& operator=(const ViewListScope&) = delete;

  private:
    EntListClass* saved_;
    EntListClass own_;
};

// The template's sheet measured on a copy read into a list of its own: the model, its
// layers and views are not touched. False when it cannot be read or draws no sheet.
bool TemplateArea(const std::string& path, double sheet[4], double* titleTop) {
    const signed char mode =
        TemplateType(path) == FILETYPE_NATIVE_TEXT ? FIO_MODE_TEXT_DOC : FIO_MODE_BINARY_DOC;
    if (path.empty() || !FILE_Exists(path))
        return false;
    double version = 0;
    FILE* stream = FIO_Open(mode, FIO_OP_READ, path.c_str(), &version, true);
    if (stream == nullptr)
        return false;
    if (!std::isfinite(version) || version < DOC_OLDEST_VERSION - 0.00001 ||
        version > DOC_NEWEST_VERSION + 0.00001) {
        FIO_Close(stream, mode);
        return false;
    }
    EntListClass read(EntListOwnership::Owning);
    bool measured = false;
    {
        LayerClass layers(1, 0);
        DocReadContext context;
        context.layers = &layers;
        // Code that consults the current model, views or layers while reading sees these.
        DocGlobalsScope scope(&read, &layers);
        ViewListScope cameras;
        FILE_SetReadVersion(version);
        if (DOC_ReadBody(stream, mode, version, nullptr, read, context)) {
            std::vector<EntData*> entities;
            for (EntListElement* el = read.GetHead(); el != nullptr; el = el->Next())
                if (el->GetEntity() != nullptr)
                    entities.push_back(el->GetEntity());
            measured = DrawingSheet_Area(entities, sheet, titleTop);
        }
        for (EntListElement* el = read.GetHead(); el != nullptr; el = el->Next())
            if (EntData* e = el->GetEntity())
                link_FreeList(&e->LinkHead());
        read.Clear(1);
    }
    FIO_Close(stream, mode);
    return measured;
}

void Widen(double box[4], const Pt3D& lo, const Pt3D& hi) {
    box[0] = std::min(box[0], std::min(lo.x, hi.x));
    box[1] = std::min(box[1], std::min(lo.y, hi.y));
    box[2] = std::max(box[2], std::max(lo.x, hi.x));
    box[3] = std::max(box[3], std::max(lo.y, hi.y));
}

// Puts the view's frame on the sheet rectangle at the scale, centred on its contents,
// with its frame, label and scale shown. Hidden edges are dashed at the pattern's length
// on paper: `paper` sheet units stand for a paper inch (auxview_PaperFactor), so that on
// a sheet drawn ten units to the inch the dashes are not a tenth of their length and
// read as solid lines.
void PlaceView(AuxViewClass& view, const double frame[4], double scale, double paper) {
    const double w = frame[2] - frame[0], h = frame[3] - frame[1];
    view.SetPtsArray({Pt3D(frame[0], frame[3], 0), Pt3D(frame[2], frame[1], 0)});
    AuxViewSettings& v = view.Settings();
    double box[4];
    const bool shown = view.MeasureContents(false, box);
    const double cx = shown ? (box[0] + box[2]) / 2 : 0, cy = shown ? (box[1] + box[3]) / 2 : 0;
    v.frameMinX = cx - w / 2, v.frameMaxX = cx + w / 2;
    v.frameMinY = cy - h / 2, v.frameMaxY = cy + h / 2;
    view.SetScale(scale);
    v.showFrame = 1;
    v.showLabel = 1;
    v.showScale = 1;
    view.SetHiddenPatternScale(UnitFactor() * paper / scale);
    view.SyncCamera();
    view.FitFrame(false);
    view.ComputeExtents(17);
}

}  // namespace

double DrawingSheet_RoundScale(double fit) {
    if (!(fit > 0) || !std::isfinite(fit))
        return 0;
    // 1, 2, 2.5, 4, 5 in every decade, and their reciprocals below 1 (1:2, 1:4, 1:5 ...).
    static const double kSteps[] = {1, 2, 2.5, 4, 5};
    if (fit >= 1) {
        double decade = std::pow(10.0, std::floor(std::log10(fit) + 1e-12));
        double best = decade;
        for (double step : kSteps)
            if (step * decade <= fit * (1 + 1e-9))
                best = step * decade;
        return best;
    }
    // Below 1: the smallest reduction 1:n with n of the series that fits.
    const double need = 1 / fit;
    double decade = std::pow(10.0, std::floor(std::log10(need) + 1e-12));
    for (int round = 0; round < 2; ++round, decade *= 10)
        for (double step : kSteps)
            if (step * decade >= need * (1 - 1e-9))
                return 1 / (step * decade);
    return 1 / (10 * decade);
}

DrawingSheetCells DrawingSheet_Cells(const double sheet[4], double titleTop) {
    const double width = sheet[2] - sheet[0], height = sheet[3] - sheet[1];
    const double margin = 0.03 * std::min(width, height);
    const double x0 = sheet[0] + margin, x1 = sheet[2] - margin;
    const double y0 = std::clamp(titleTop, sheet[1], sheet[3]) + margin, y1 = sheet[3] - margin;
    const double cw = (x1 - x0) / 2, ch = std::max(0.0, (y1 - y0) / 2);
    // Each frame leaves a tenth of its cell around it, and more below for its label.
    const int column[4] = {0, 0, 1, 1}, row[4] = {0, 1, 0, 1};
    DrawingSheetCells cells{};
    for (int i = 0; i < 4; ++i) {
        const double left = x0 + column[i] * cw, bottom = y0 + row[i] * ch;
        cells.frame[i][0] = left + 0.05 * cw;
        cells.frame[i][2] = left + 0.95 * cw;
        cells.frame[i][1] = bottom + 0.15 * ch;
        cells.frame[i][3] = bottom + 0.95 * ch;
    }
    return cells;
}

double DrawingSheet_FitScale(const DrawingSheetCells& cells, const DrawingSheetSizes& sizes,
                             const std::array<int16_t, 4>& views) {
    double fit = 1e300;
    for (int i = 0; i < 4; ++i) {
        if (views[static_cast<size_t>(i)] == 0)
            continue;
        const double w = sizes.size[i][0], h = sizes.size[i][1];
        const double fw = (cells.frame[i][2] - cells.frame[i][0]) * kFitFactor;
        const double fh = (cells.frame[i][3] - cells.frame[i][1]) * kFitFactor;
        if (w > 1e-9)
            fit = std::min(fit, fw / w);
        if (h > 1e-9)
            fit = std::min(fit, fh / h);
    }
    return fit < 1e299 ? DrawingSheet_RoundScale(fit) : 0;
}

DrawingSheetSizes DrawingSheet_ViewSizes(const std::vector<EntData*>& entities) {
    // The box of everything the views show, in model space.
    Pt3D lo(1e300, 1e300, 1e300), hi(-1e300, -1e300, -1e300);
    bool any = false;
    for (EntData* e : entities) {
        if (e == nullptr)
            continue;
        Pt3D a(1e300, 1e300, 1e300), b(-1e300, -1e300, -1e300);
        e->GetExtents(1, &a, &b);
        if (!(a.x <= b.x && a.y <= b.y && a.z <= b.z) ||
            !(std::abs(a.x) < 1e12 && std::abs(b.x) < 1e12 && std::abs(a.y) < 1e12 && std::abs(b.y) < 1e12 &&
              std::abs(a.z) < 1e12 && std::abs(b.z) < 1e12))
            continue;
        lo = Pt3D(std::min(lo.x, a.x), std::min(lo.y, a.y), std::min(lo.z, a.z));
        hi = Pt3D(std::max(hi.x, b.x), std::max(hi.y, b.y), std::max(hi.z, b.z));
        any = true;
    }
    DrawingSheetSizes sizes;
    if (!any)
        return sizes;
    for (int i = 0; i < 4; ++i) {
        // The box's corners seen from the view's camera, the one a made view gets.
        ViewClass camera;
        camera.SetSubType(2);
        const StandardCamera& c = kStandardCameras[i];
        camera.SetEyeAndTarget(Pt3D_Unit(c.toEye) * kCameraDistance, Pt3D(0, 0, 0), c.up);
        Pt3D corners[8];
        for (int k = 0; k < 8; ++k)
            corners[k] =
                Pt3D((k & 1) != 0 ? hi.x : lo.x, (k & 2) != 0 ? hi.y : lo.y, (k & 4) != 0 ? hi.z : lo.z);
        camera.WorldToViewPoints(8, corners);
        double box[4] = {1e300, 1e300, -1e300, -1e300};
        for (const Pt3D& p : corners)
            Widen(box, p, p);
        sizes.size[i][0] = box[2] - box[0];
        sizes.size[i][1] = box[3] - box[1];
    }
    return sizes;
}

bool DrawingSheet_Area(const std::vector<EntData*>& entities, double sheet[4], double* titleTop) {
    double box[4] = {1e300, 1e300, -1e300, -1e300};
    double texts[4] = {1e300, 1e300, -1e300, -1e300};
    for (EntData* e : entities) {
        if (!Live(e) || auxview_Of(e) != nullptr || e->Flags().ownerViewId != 0)
            continue;
        Pt3D lo, hi;
        e->GetExtents(1, &lo, &hi);
        if (!(std::abs(lo.x) < 1e12 && std::abs(hi.x) < 1e12))
            continue;
        Widen(box, lo, hi);
        if (e->Type() == ENT_TEXT)
            Widen(texts, lo, hi);
    }
    if (!(box[2] > box[0] && box[3] > box[1]))
        return false;
    std::copy(box, box + 4, sheet);
    if (titleTop != nullptr)
        *titleTop = texts[3] > texts[1] ? texts[3] + 0.08 * (box[3] - box[1]) : box[1];
    return true;
}

double DrawingSheet_ProposedScale(const std::string& templatePath, const std::array<int16_t, 4>& views) {
    const std::vector<EntData*> inputs = Inputs(true);
    if (inputs.empty())
        return 0;
    const DrawingSheetSizes sizes = DrawingSheet_ViewSizes(inputs);
    double sheet[4];
    double titleTop = 0;
    if (!TemplateArea(templatePath, sheet, &titleTop))
        return 0;
    return DrawingSheet_FitScale(DrawingSheet_Cells(sheet, titleTop), sizes, views);
}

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
    if (s.templatePath.empty() || DOC_MergeOnCurrentLayer(spec, TemplateType(s.templatePath)) == 0)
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
    // The chosen standard views: the template's view looking that way, else a new one;
    // a template view that looks another way, or the same way as one already taken, or
    // from a direction not chosen, is not part of the sheet.
    AuxViewClass* chosen[4] = {nullptr, nullptr, nullptr, nullptr};
    for (AuxViewClass* v : views) {
        const int index = StandardIndex(*v);
        if (index >= 0 && s.views[static_cast<size_t>(index)] != 0 && chosen[index] == nullptr)
            chosen[index] = v;
        else
            v->Flags().deleteState = 1;
    }
    const AuxViewClass* like = views.empty() ? nullptr : views.front();
    views.clear();
    for (int i = 0; i < 4; ++i) {
        if (s.views[static_cast<size_t>(i)] == 0)
            continue;
        if (chosen[i] == nullptr) {
            std::unique_ptr<AuxViewClass> made(NewStandardView(i, like));
            if (!ModelList->Append(made.get()))
                return false;
            chosen[i] = made.release();
            chosen[i]->Undo(UNDO_REMOVE, 0);
        }
        views.push_back(chosen[i]);
    }
    const int total = static_cast<int>(views.size()) + 1;
    if (count != nullptr)
        *count = total;
    for (size_t i = 0; i < views.size(); ++i)
        if (!SetUpView(*views[i], s, inputs, static_cast<int>(i), total))
            return false;
    // The standard-view names call the isometric corner by another name.
    if (AuxViewClass* iso = chosen[DRAWINGSHEET_VIEW_ISO]; iso != nullptr && iso->Camera() != nullptr) {
        const std::string name = IString_Text(kIsometricText, "Isometric");
        iso->Camera()->SetViewName(name.c_str());
        iso->SetName(name.c_str());
    }

    // The sheet: what the template drew; its title block: the box of its texts with a
    // margin above them.
    double sheet[4];
    double titleTop = 0;
    if (DrawingSheet_Area(After(tail), sheet, &titleTop) && !views.empty()) {
        const DrawingSheetCells cells = DrawingSheet_Cells(sheet, titleTop);
        DrawingSheetSizes sizes;
        for (int i = 0; i < 4; ++i) {
            double box[4];
            if (chosen[i] != nullptr && chosen[i]->MeasureContents(false, box)) {
                sizes.size[i][0] = box[2] - box[0];
                sizes.size[i][1] = box[3] - box[1];
            }
        }
        // Fitted, every view takes one rounded scale; otherwise each keeps the scale
        // its set-up gave it (the stored one, times the settings' factor).
        double scale = 0;
        if (s.fitSheet != 0) {
            scale = DrawingSheet_FitScale(cells, sizes, s.views);
            if (!(scale > 0))
                scale = 1.0;
        }
        const double paper = auxview_PaperFactor(sheet);
        for (int i = 0; i < 4; ++i)
            if (chosen[i] != nullptr && s.views[static_cast<size_t>(i)] != 0)
                PlaceView(*chosen[i], cells.frame[i], scale > 0 ? scale : chosen[i]->GetScale(), paper);
    }
    // The sheet shows the views of the model, not the model itself: the layers that held
    // what was shown are hidden (the command recorded their visibility for undo).
    for (EntData* input : inputs) {
        const int16_t layer = input->GetLayer();
        if (layer != s.sheetLayer && layer != s.titleBlockLayer && layer != s.drawingLayer &&
            layer != s.dimensionLayer && layers->IsVisible(layer) != 0)
            layers->SetVisible(layer, 0);
    }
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
    // The dialog proposes the scale the chosen views of the selection fit the sheet at,
    // measured before any template is read into the model.
    settings.proposeScale = &DrawingSheet_ProposedScale;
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
