// The Section tool (see auxview_section_tool.h).
#include "modeling/tools/auxview/auxview_section_tool.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "modeling/acis/booleans/split.h"
#include "modeling/acis/session/link.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/dimensions/dim_kinds.h"
#include "modeling/cad_entities/dimensions/dim_style.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/display/view/view.h"
#include "modeling/input/input_event.h"
#include "modeling/ports/message_port.h"
#include "modeling/ports/status_port.h"
#include "modeling/shell/app_state.h"
#include "modeling/status/entrybar.h"
#include "modeling/status/status_line.h"
#include "modeling/status/status_progress.h"
#include "modeling/tools/auxview/auxview_frame_edit.h"
#include "modeling/tools/auxview/auxview_input.h"
#include "modeling/tools/auxview/auxview_labels.h"
#include "modeling/tools/auxview/auxview_palette.h"
#include "modeling/tools/dimensions/dim_defaults.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/undo/hook/undo_types.h"
#include "modeling/undo/undolist.h"

namespace {

constexpr double kSame = 1e-6;
// How far inside the parent's window the mark runs when the parent shows nothing.
constexpr double kEmptyParentMargin = 0.05;

bool Unit(Pt3D* v) {
    const double l = std::sqrt(*v * *v);
    if (!(l > 1e-12))
        return false;
    *v = *v * (1.0 / l);
    return true;
}

std::string Text(uint32_t id) {
    return IString_Text(id);
}

void Status(int16_t kind, uint32_t id) {
    const std::string text = id != 0 ? Text(id) : std::string();
    status_Port().ui_ShowStatus(kind, 0, text.c_str());
}

// The parent camera's screen x and y axes in world space (not normalised: one view unit).
void ScreenAxes(const ViewClass& camera, Pt3D* x, Pt3D* y) {
    const Pt3D o = camera.ViewToWorld(Pt3D(0, 0, 0));
    *x = camera.ViewToWorld(Pt3D(1, 0, 0)) - o;
    *y = camera.ViewToWorld(Pt3D(0, 1, 0)) - o;
}

// The cutting line's second point as the mode makes it.
bool CompleteLine(const ViewClass& camera, int16_t mode, Pt3D points[2]) {
    Pt3D x, y;
    ScreenAxes(camera, &x, &y);
    if (mode == AUXVIEW_CUT_VERTICAL)
        points[1] = points[0] + y;
    else if (mode == AUXVIEW_CUT_HORIZONTAL)
        points[1] = points[0] + x;
    else if (mode != AUXVIEW_CUT_TWO_POINTS)
        return false;
    Pt3D d = points[1] - points[0];
    return Unit(&d);
}

// The foot of p on the line through a and b.
Pt3D Foot(const Pt3D& p, const Pt3D& a, const Pt3D& b) {
    const Pt3D d = b - a;
    const double l = d * d;
    if (!(l > 0))
        return a;
    return a + d * ((p - a) * d / l);
}

AuxViewClass* ActiveParent() {
    return globals != nullptr ? auxview_Of(globals->ActiveDrawingView) : nullptr;
}

// The bar: the three mode pictures and the label field.
void SetUpBar(int16_t mode, const std::string& label) {
    DataEntryBar* bar = gDataEntryBar;
    if (bar == nullptr)
        return;
    bar->Reset();
    bar->clickedField = static_cast<uint8_t>(mode);
    const std::string helps[3] = {Text(AUXVIEW_TEXT_CUT_VERTICAL_HELP),
                                  Text(AUXVIEW_TEXT_CUT_HORIZONTAL_HELP),
                                  Text(AUXVIEW_TEXT_CUT_TWO_POINTS_HELP)};
    const int16_t pictures[3] = {AUXVIEW_PICTURE_CUT_VERTICAL, AUXVIEW_PICTURE_CUT_HORIZONTAL,
                                 AUXVIEW_PICTURE_CUT_TWO_POINTS};
    for (uint8_t i = 0; i < 3; ++i)
        bar->SetField(ENTRYBAR_PICTURE, i, 1, pictures[i], 0, "", helps[i].c_str());
    const std::string labelText = Text(AUXVIEW_TEXT_SECTION_LABEL);
    bar->SetField(ENTRYBAR_TEXT, AUXVIEW_SECTION_LABEL_FIELD, 0, 0, 0, labelText.c_str(), "");
    bar->SetFieldValue(AUXVIEW_SECTION_LABEL_FIELD, 0, label.c_str());
    bar->ClearFocus();
    bar->Draw();
}

// The label typed into the bar, else the one given.
std::string BarLabel(const std::string& fallback) {
    DataEntryBar* bar = gDataEntryBar;
    if (bar == nullptr)
        return fallback;
    double value = 0;
    std::string text;
    bar->GetField(AUXVIEW_SECTION_LABEL_FIELD, &value, &text);
    return text.empty() ? fallback : text;
}

}  // namespace

bool auxview_PickCuttingLine(int16_t mode, Pt3D points[2]) {
    if (mode < AUXVIEW_CUT_VERTICAL || mode > AUXVIEW_CUT_TWO_POINTS)
        return false;
    const int16_t count = mode == AUXVIEW_CUT_TWO_POINTS ? 2 : 1;
    Status(1, mode == AUXVIEW_CUT_VERTICAL     ? AUXVIEW_TEXT_CUT_VERTICAL_PROMPT
              : mode == AUXVIEW_CUT_HORIZONTAL ? AUXVIEW_TEXT_CUT_HORIZONTAL_PROMPT
                                               : AUXVIEW_TEXT_CUT_TWO_POINTS_PROMPT);
    InputEvent record(count, count);
    record.input_TrackPoints(INPUT_TRACK_MIN);
    if (gLeaveTool != 0 || record.NumPts < count || record.Pts == nullptr)
        return false;
    points[0] = record.Pts[0];
    points[1] = count == 2 ? record.Pts[1] : record.Pts[0];
    return true;
}

bool auxview_CuttingLineMeetsModel(AuxViewClass& parent, int16_t mode, const Pt3D points[2]) {
    ViewClass* camera = parent.Camera();
    if (camera == nullptr)
        return false;
    Pt3D line[2] = {points[0], points[1]};
    if (!CompleteLine(*camera, mode, line))
        return false;
    Pt3D x, y;
    ScreenAxes(*camera, &x, &y);
    Pt3D into = (x ^ y) * -1.0;
    Pt3D normal = into ^ (line[1] - line[0]);
    if (!Unit(&normal))
        return false;
    kelList shown;
    parent.CollectParents(LINK_AUXVIEW_PARENT, &shown);
    for (int32_t i = 0; i < shown.GetCount(); ++i) {
        auto* e = static_cast<EntData*>(shown.GetAt(i));
        tvk::BodyPtr body;
        if ((e->Type() == ENT_SOLID || e->Type() == ENT_ASURF) && GEI_CopyBody(e, &body) == 1 && body &&
            GEI_PlaneCutsBody(*body, line[0], normal) == 1)
            return true;
        if (e->Type() == ENT_MESH)
            return true;  // a mesh is cut by its facets; a miss there only makes no curves
    }
    return false;
}

AuxViewClass* auxview_NewSectionView(AuxViewClass& parent, int16_t mode, Pt3D points[2],
                                     const std::string& label, Pt3D* xAxis, Pt3D* yAxis) {
    ViewClass* camera = parent.Camera();
    if (camera == nullptr || parent.NumDefPts() < 2)
        return nullptr;
    ScreenAxes(*camera, xAxis, yAxis);
    if (!CompleteLine(*camera, mode, points))
        return nullptr;
    // The copy must not be a model-to-sheet clone, which would take the parent's parents
    // and regenerate at once.
    const uint8_t kind = parent.Flags().subType;
    parent.Flags().subType = 255;
    std::unique_ptr<EntData> copy(parent.Clone(Matrix3D()));
    parent.Flags().subType = kind;
    AuxViewClass* view = auxview_Of(copy.get());
    if (view == nullptr)
        return nullptr;
    copy.release();
    AuxViewSettings& s = view->Settings();
    if (s.drawMode == 6 || s.drawMode == 4)
        s.drawMode = 7;
    link_RemoveAll(view, 0, 0);
    view->SetSubType(AUXVIEW_SECTION);
    view->SetPtsArray({*parent.AccessPts(0), *parent.AccessPts(1), points[0], points[1]});
    s.sectionStyle = mode;
    // Surfaces have no inside to hatch.
    bool surface = false;
    kelList shown;
    parent.CollectParents(LINK_AUXVIEW_PARENT, &shown);
    for (int32_t i = 0; i < shown.GetCount(); ++i)
        surface = surface || static_cast<EntData*>(shown.GetAt(i))->Type() == ENT_ASURF;
    s.sectionOptionA = surface ? 0 : 1;
    s.hiddenLineOption = 1;
    s.autoFrame = 1;
    s.active = 0;
    link_Add(&parent, view, LINK_AUXVIEW_PARENT, 0, LINK_STATE_NORMAL);
    view->AlignWithParent(parent);
    view->SetLabel(label.c_str());
    view->SetShowLabel(1);
    view->SetShowScale(1);
    return view;
}

DimenClass* auxview_NewSectionMark(AuxViewClass& parent, AuxViewClass& view, int16_t mode, const Pt3D& xAxis,
                                   const Pt3D& yAxis, const std::string& label) {
    ViewClass* camera = parent.Camera();
    if (camera == nullptr || view.NumDefPts() < 4 || ModelList == nullptr)
        return nullptr;
    const Pt3D cut0 = *view.AccessPts(2);
    const Pt3D cut1 = *view.AccessPts(3);
    // The box of what the parent shows, in its camera's view plane.
    double minX = 99999, minY = 99999, maxX = -99999, maxY = -99999;
    auto widen = [&](const Pt3D& world) {
        Pt3D p = world;
        camera->WorldToViewPoints(1, &p);
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    };
    kelList children;
    parent.CollectChildren(LINK_AUXVIEW_CHILD, &children);
    for (int32_t i = 0; i < children.GetCount(); ++i) {
        auto* c = static_cast<EntData*>(children.GetAt(i));
        for (int32_t k = 0; k < c->NumDefPts(); ++k)
            widen(*c->AccessPts(k));
        Pt3D lo, hi;
        c->GetExtents(1, &lo, &hi);
        widen(lo);
        widen(hi);
    }
    if (children.GetCount() == 0 || !(maxX > minX) || !(maxY > minY)) {
        double left = 0, right = 0, top = 0, bottom = 0;
        camera->GetViewWindow(&left, &right, &top, &bottom);
        const double mx = (right - left) * kEmptyParentMargin, my = (top - bottom) * kEmptyParentMargin;
        minX = std::min(left, right) + std::abs(mx), maxX = std::max(left, right) - std::abs(mx);
        minY = std::min(top, bottom) + std::abs(my), maxY = std::max(top, bottom) - std::abs(my);
    }
    const Pt3D c00 = camera->ViewToWorld(Pt3D(minX, minY, 0));
    const Pt3D c10 = camera->ViewToWorld(Pt3D(maxX, minY, 0));
    const Pt3D c01 = camera->ViewToWorld(Pt3D(minX, maxY, 0));
    const Pt3D c11 = camera->ViewToWorld(Pt3D(maxX, maxY, 0));
    Pt3D p, q;
    uint8_t kind = 'e';
    if (mode == AUXVIEW_CUT_VERTICAL) {
        p = Foot(cut0, c00, c10);
        q = Foot(cut0, c01, c11);
        kind = 'd';
    } else if (mode == AUXVIEW_CUT_HORIZONTAL) {
        p = Foot(cut0, c00, c01);
        q = Foot(cut0, c10, c11);
        kind = 'c';
    } else {
        p = cut0;
        q = cut1;
    }
    const Pt3D first = p + (p - q) * 0.1;
    const Pt3D last = q + (q - p) * 0.1;
    auto mark = std::make_unique<SectionDimen>(DefaultDimStyle, kind);
    mark->SetPtsArray({first, Foot(cut0, first, last), last});
    dimtool_PrepareNewDim(*mark);
    mark->SetPlane(xAxis, yAxis);
    mark->SetPiece(0, label.c_str());
    mark->SetPiece(1, label.c_str());
    mark->Update();
    if (!ModelList->Append(mark.get()))
        return nullptr;
    DimenClass* made = mark.release();
    link_Add(made, &view, LINK_AUXVIEW_DIMENSION, 0, LINK_STATE_NORMAL);
    // The mark lies in the parent's model space: it belongs to the parent, which draws it
    // through its camera (the sheet's own pass draws nothing a view owns).
    auxview_AddToView(parent, made);
    made->DrawAs(1);
    made->Undo(UNDO_REMOVE, 0);
    return made;
}

Pt3D auxview_SectionPlacement(AuxViewClass& parent, int16_t mode, const Pt3D points[2]) {
    if (mode == AUXVIEW_CUT_VERTICAL)
        return Pt3D(0, 1, 0);
    if (mode == AUXVIEW_CUT_HORIZONTAL)
        return Pt3D(1, 0, 0);
    ViewClass* camera = parent.Camera();
    if (camera == nullptr)
        return Pt3D(0, 0, 0);
    Pt3D x, y;
    ScreenAxes(*camera, &x, &y);
    Pt3D across = (points[1] - points[0]) ^ ((x ^ y) * -1.0);
    if (!Unit(&across))
        return Pt3D(0, 0, 0);
    Pt3D v[2] = {across, Pt3D(0, 0, 0)};
    camera->WorldToViewPoints(2, v);
    Pt3D r = v[0] - v[1];
    if (!Unit(&r))
        return Pt3D(0, 0, 0);
    auto near = [](const Pt3D& a, const Pt3D& b) {
        return std::abs(a.x - b.x) < kSame && std::abs(a.y - b.y) < kSame && std::abs(a.z - b.z) < kSame;
    };
    // (1, 0, 0) and (0, 1, 0) would read as "follow the pointer's x (or y)".
    if (near(r, Pt3D(1, 0, 0)))
        r = Pt3D(-1, 0, 0);
    else if (near(r, Pt3D(0, 1, 0)))
        r = Pt3D(0, -1, 0);
    return r;
}

bool auxview_ShowSectionView(AuxViewClass& parent, AuxViewClass& view) {
    UndoList* history = undo_GetCurrent();
    if (history != nullptr)
        history->InitList(Text(AUXVIEW_TEXT_SECTION_UNDO).c_str(), 1);
    if (ModelList == nullptr || !ModelList->Append(&view))
        return false;
    view.Undo(UNDO_REMOVE, 0);
    view.AlignWithParent(parent);
    view.AutoFrame();
    view.AlignWithParent(parent);
    if (view.Update() == 0)
        return false;
    view.ComputeExtents(17);
    return true;
}

void auxview_FinishSectionView(AuxViewClass& parent, AuxViewClass& view, bool shown, int16_t mode,
                               const Pt3D& xAxis, const Pt3D& yAxis, const std::string& label) {
    if (shown) {
        view.AlignWithParent(parent);
        view.SyncCamera();
        view.ComputeExtents(17);
        auxview_NewSectionMark(parent, view, mode, xAxis, yAxis, label);
        auxview_Activate(&view);
        view.Draw(1);
    }
    if (UndoList* history = undo_GetCurrent(); history != nullptr)
        history->CloseList();
    // After its regeneration the view's display mode is its hidden-line mode, in which
    // its own Draw shows no contents when that mode draws nothing (0, the default); the
    // window's redraw shows the cut curves and hatches in the modes of both drawing passes.
    auxview_Input().RedrawWindow();
}

bool auxview_CommitSectionView(AuxViewClass& parent, AuxViewClass& view, int16_t mode, const Pt3D& xAxis,
                               const Pt3D& yAxis, const std::string& label) {
    const bool shown = auxview_ShowSectionView(parent, view);
    auxview_FinishSectionView(parent, view, shown, mode, xAxis, yAxis, label);
    return shown;
}

namespace {

// One pass: a parent, a cutting line and a placed view with its mark. The view made, or
// null when the pass made nothing (the model and the history then as they were).
AuxViewClass* SectionRound(int16_t mode) {
    std::string label = auxview_NextLabel();
    SetUpBar(mode, label);
    const std::string prompt = Text(AUXVIEW_TEXT_PICK_SECTION_PARENT);
    AuxViewClass* parent = auxview_PickView(prompt.c_str(), AUXVIEW_PICK_SECTION);
    if (parent == nullptr || gLeaveTool != 0)
        return nullptr;
    Pt3D points[2];
    if (!auxview_PickCuttingLine(mode, points))
        return nullptr;
    if (ActiveParent() != nullptr)
        parent = ActiveParent();
    label = BarLabel(label);
    if (!auxview_CuttingLineMeetsModel(*parent, mode, points)) {
        message_Port().MessageBox(1, Text(AUXVIEW_TEXT_CUT_MISSES), Text(AUXVIEW_TEXT_SECTION_UNDO));
        return nullptr;
    }
    Pt3D xAxis, yAxis;
    std::unique_ptr<AuxViewClass> view(auxview_NewSectionView(*parent, mode, points, label, &xAxis, &yAxis));
    if (view == nullptr)
        return nullptr;
    // The view is cut and framed first, so that the view itself, not an empty frame,
    // follows the pointer to its place.
    AuxViewClass* made = view.release();
    const bool shown = auxview_ShowSectionView(*parent, *made);
    auxview_PlaceView(*made, auxview_SectionPlacement(*parent, mode, points), shown);
    if (gLeaveTool != 0) {
        // Left while placing: the view and what it made are taken back.
        if (UndoList* history = undo_GetCurrent(); history != nullptr && history->IsOpen())
            history->AbortOpen();
        auxview_Input().RedrawWindow();
        return nullptr;
    }
    auxview_FinishSectionView(*parent, *made, shown, mode, xAxis, yAxis, label);
    return made;
}

}  // namespace

AuxViewClass* auxview_SectionTool() {
    int16_t mode = std::min<int16_t>(LastSectionSelect, AUXVIEW_CUT_TWO_POINTS);
    AuxViewClass* last = nullptr;
    while (true) {
        if (AuxViewClass* made = SectionRound(mode))
            last = made;
        // A click on one of the mode pictures ends the wait and changes the mode.
        if (gDataEntryBar != nullptr && gDataEntryBar->clickedField <= AUXVIEW_CUT_TWO_POINTS)
            mode = gDataEntryBar->clickedField;
        LastSectionSelect = static_cast<uint8_t>(mode);
        if (input_CheckCancel() != 0)
            break;
    }
    if (gDataEntryBar != nullptr)
        gDataEntryBar->Close();
    Status(5, 0);
    return last;
}
