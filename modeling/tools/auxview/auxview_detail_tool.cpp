// The Detail tool (see auxview_detail_tool.h): the pass, the circle feedback, the detail
// view and its mark, and the bar.
#include "modeling/tools/auxview/auxview_detail_tool.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <locale>
#include <memory>
#include <sstream>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/dimensions/dim_style.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/cad_entities/views/auxview_display.h"
#include "modeling/display/view/view.h"
#include "modeling/drafting/patterns/pattern_table.h"
#include "modeling/input/input_event.h"
#include "modeling/ports/beep_port.h"
#include "modeling/ports/message_port.h"
#include "modeling/ports/status_port.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/auxview/auxview_frame_edit.h"
#include "modeling/tools/auxview/auxview_input.h"
#include "modeling/tools/auxview/auxview_labels.h"
#include "modeling/tools/auxview/auxview_palette.h"
#include "modeling/tools/dimensions/dim_defaults.h"
#include "modeling/undo/hook/undo_types.h"
#include "modeling/undo/undolist.h"

namespace {

constexpr double kSamePoint = 0.00001;
constexpr double kNoRadius = 1e-6;
constexpr int kCirclePoints = 50;
constexpr double kMarkPatternScale = 0.2;
constexpr uint32_t kScaleUndoText = 6270;

// The radius of the circle the feedback drew last; -1 when none is on the screen.
double g_lastRadius = -1.0;
// The centre of that circle (model point) and the camera it was drawn through.
Pt3D g_lastCentre;

std::string Text(uint32_t id) {
    return IString_Text(id);
}

void Status(int16_t kind, uint32_t id) {
    const std::string text = id != 0 ? Text(id) : std::string();
    status_Port().ui_ShowStatus(kind, 0, text.c_str());
}

void Refuse(uint32_t id) {
    message_Port().MessageBox(1, Text(id), Text(AUXVIEW_TEXT_DETAIL_CAPTION));
}

// The view that point input works through: the active drawing view's camera.
ViewClass* InputView() {
    return gCurView != nullptr ? gCurView : gWindowView;
}

// Two unit vectors across the viewing direction.
void PlaneAxes(const ViewClass& view, Pt3D* u, Pt3D* v) {
    const Pt3D n = Pt3D_Unit(view.ViewDirection());
    const Pt3D seed = std::fabs(n.z) < 0.9 ? Pt3D(0, 0, 1) : Pt3D(1, 0, 0);
    *u = Pt3D_Unit(seed ^ n);
    *v = n ^ *u;
}

// The circle of 50 points about the centre across the current view's direction, drawn in
// XOR on the overlay: drawing it twice takes it away.
void XorCircle(const Pt3D& centre, double radius) {
    EntServices& s = ent_Services();
    ViewClass* view = InputView();
    if (!s.HasDrawWindow() || view == nullptr)
        return;
    Pt3D u, v;
    PlaneAxes(*view, &u, &v);
    s.ActivateDrawWindow();
    s.win2d_SetOverlay(true);
    s.win2d_SetColor(auxview_DrawPort().ForegroundColor());
    s.win2d_SetPenStyle(2, 1, 2);
    int16_t px = 0, py = 0;
    for (int i = 0; i <= kCirclePoints; ++i) {
        const double a = 2 * M_PI * (i % kCirclePoints) / kCirclePoints;
        const Pt3D p = centre + u * (radius * std::cos(a)) + v * (radius * std::sin(a));
        int16_t x = 0, y = 0;
        view->PointToScreen(p, &x, &y);
        if (i > 0)
            s.win2d_DrawLine(px, py, x, y);
        px = x, py = y;
    }
    s.win2d_SetPenStyle(1, 1, 1);
    s.win2d_SetOverlay(false);
}

void EraseCircle() {
    if (g_lastRadius == -1.0)
        return;
    XorCircle(g_lastCentre, g_lastRadius);
    g_lastRadius = -1.0;
}

AuxViewClass* ActiveView() {
    return globals != nullptr ? auxview_Of(globals->ActiveDrawingView) : nullptr;
}

// Whether the centre shows inside the parent's frame on the sheet.
bool InsideFrame(AuxViewClass& parent, const Pt3D& centre) {
    ViewClass* camera = parent.Camera();
    AuxScreenRect r;
    if (camera == nullptr || gWindowView == nullptr || !auxview_FrameScreenRect(parent, *gWindowView, &r))
        return false;
    double x = 0, y = 0;
    camera->WorldToScreenD(centre, &x, &y);
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

// The screen square of the detail's region: the circle's radius times the detail scale
// on each side of its centre, through the parent's camera.
void DetailScreenRect(AuxViewClass& parent, const Pt3D points[2], int16_t* left, int16_t* top, int16_t* right,
                      int16_t* bottom) {
    ViewClass& camera = *parent.Camera();
    Pt3D p[2] = {points[0], points[1]};
    camera.WorldToViewPoints(2, p);
    p[0].z = p[1].z = 0;
    const double half = (p[1] - p[0]).Length() * auxview_DetailState().scale;
    camera.ViewToScreen(p[0].x - half, p[0].y + half, 0, left, top);
    camera.ViewToScreen(p[0].x + half, p[0].y - half, 0, right, bottom);
    if (*left > *right)
        std::swap(*left, *right);
    if (*top > *bottom)
        std::swap(*top, *bottom);
}

// The detail's window in the parent camera's plane: the screen square enlarged by the
// detail view's scale about its centre.
void SetDetailWindow(int16_t left, int16_t top, int16_t right, int16_t bottom, AuxViewClass& parent,
                     AuxViewClass& view) {
    ViewClass& camera = *parent.Camera();
    double l = 0, t = 0, r = 0, b = 0, z = 0;
    camera.ScreenToView(left, top, &l, &t, &z);
    camera.ScreenToView(right, bottom, &r, &b, &z);
    const double s = view.GetScale();
    const double w = r - l, h = t - b, cx = (l + r) / 2, cy = (t + b) / 2;
    AuxViewSettings& set = view.Settings();
    set.frameMinX = cx - s * w / 2;
    set.frameMaxX = cx + s * w / 2;
    set.frameMinY = cy - s * h / 2;
    set.frameMaxY = cy + s * h / 2;
}

// The frame on the sheet: the same square about the same place, at the view's scale.
void SetDetailFrame(int16_t left, int16_t top, int16_t right, int16_t bottom, AuxViewClass& view, Pt3D* c0,
                    Pt3D* c1) {
    ViewClass& window = *gWindowView;
    double l = 0, t = 0, r = 0, b = 0, z = 0;
    window.ScreenToView(left, top, &l, &t, &z);
    window.ScreenToView(right, bottom, &r, &b, &z);
    const double s = view.GetScale();
    const double w = r - l, h = t - b, cx = (l + r) / 2, cy = (t + b) / 2;
    double x = 0, y = 0, wz = 0;
    window.ViewToWorld(cx - s * w / 2, cy + s * h / 2, 0, &x, &y, &wz);
    *c0 = Pt3D(x, y, wz);
    window.ViewToWorld(cx + s * w / 2, cy - s * h / 2, 0, &x, &y, &wz);
    *c1 = Pt3D(x, y, wz);
}

// The parent camera's x and y axes as unit world vectors.
void ParentAxes(AuxViewClass& parent, Pt3D* xAxis, Pt3D* yAxis) {
    const ViewClass& camera = *parent.Camera();
    const Pt3D o = camera.ViewToWorld(Pt3D(0, 0, 0));
    *xAxis = Pt3D_Unit(camera.ViewToWorld(Pt3D(1, 0, 0)) - o);
    *yAxis = Pt3D_Unit(camera.ViewToWorld(Pt3D(0, 1, 0)) - o);
}

// The pen of the mark and the view: the view tool's dash pattern at scale 0.2.
void ViewToolPen(EntData& e) {
    const int16_t pattern = pattern_ViewToolPattern();
    if (pattern >= 0)
        e.Pen().SetPattern(pattern);
    e.Pen().SetPatScale(kMarkPatternScale);
}

bool ParseScale(const std::string& text, double* out) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double v = 0;
    in >> v;
    if (in.fail())
        return false;
    *out = v;
    return true;
}

}  // namespace

uint32_t auxview_DetailCircleProblem(AuxViewClass& parent, const Pt3D points[2]) {
    if ((points[1] - points[0]).Length() <= kSamePoint)
        return AUXVIEW_TEXT_DETAIL_NO_RADIUS;
    if (!InsideFrame(parent, points[0]))
        return AUXVIEW_TEXT_DETAIL_OUTSIDE;
    return 0;
}

int16_t auxview_DetailFeedback(InputEvent* record, Pt3D point, int16_t phase) {
    if (record == nullptr)
        return 0;
    if (record->NumPts <= 0 || record->Pts == nullptr)
        return 1;
    if (phase == INPUT_PHASE_PRESS && record->NumPts == 1)
        Status(1, AUXVIEW_TEXT_DETAIL_CIRCLE_POINT);
    if (phase == INPUT_PHASE_REDRAW)
        g_lastRadius = -1.0;  // the redraw took the old circle away
    const Pt3D first = record->Pts[0];
    ViewClass* view = InputView();
    if (view == nullptr || (point - first).Length() <= kSamePoint)
        return 1;
    Pt3D p[2] = {first, point};
    view->WorldToViewPoints(2, p);
    p[0].z = p[1].z = 0;
    const double radius = (p[1] - p[0]).Length();
    if (radius <= kNoRadius || radius == g_lastRadius)
        return 1;
    EraseCircle();
    XorCircle(first, radius);
    g_lastRadius = radius;
    g_lastCentre = first;
    return 1;
}

AuxDetailState& auxview_DetailState() {
    static AuxDetailState state;
    return state;
}

DimenClass* auxview_NewDetailMark(const Pt3D points[2], AuxViewClass& parent, AuxViewClass& view) {
    auto mark = std::make_unique<DetailDimen>(DefaultDimStyle);
    mark->SetPtsArray({points[0], points[1]});
    ViewToolPen(*mark);
    ViewToolPen(view);
    dimtool_PrepareNewDim(*mark);
    Pt3D xAxis, yAxis;
    ParentAxes(parent, &xAxis, &yAxis);
    mark->SetPlane(xAxis, yAxis);
    mark->SetPiece(0, auxview_DetailState().label.c_str());
    // The label is the text: no measured value replaces it.
    mark->Style.AutoText = 0;
    mark->Update();
    if (ModelList == nullptr || !ModelList->Append(mark.get()))
        return nullptr;
    DimenClass* made = mark.release();
    link_Add(made, &view, LINK_AUXVIEW_DIMENSION, 0, LINK_STATE_NORMAL);
    // Drawn by the parent through its camera, in whose model space it lies.
    auxview_AddToView(parent, made);
    made->DrawAs(1);
    made->Undo(UNDO_REMOVE, 0);
    return made;
}

AuxViewClass* auxview_NewDetailView(const Pt3D points[2]) {
    AuxViewClass* parent = ActiveView();
    if (parent == nullptr || parent->Camera() == nullptr || gWindowView == nullptr)
        return nullptr;
    std::unique_ptr<AuxViewClass> copy(parent->CloneAs(Matrix3D(), AUXVIEW_DETAIL));
    if (copy == nullptr || copy->Camera() == nullptr)
        return nullptr;
    copy->SetScale(auxview_DetailState().scale * parent->GetScale());
    int16_t left = 0, top = 0, right = 0, bottom = 0;
    DetailScreenRect(*parent, points, &left, &top, &right, &bottom);
    AuxViewSettings& s = copy->Settings();
    if (s.drawMode == 6 || s.drawMode == 4)
        s.drawMode = 7;
    SetDetailWindow(left, top, right, bottom, *parent, *copy);
    Pt3D c0, c1;
    SetDetailFrame(left, top, right, bottom, *copy, &c0, &c1);
    copy->SetPtsArray({c0, c1, points[0], points[1]});
    copy->SetLabel(auxview_DetailState().label.c_str());
    copy->SetShowLabel(1);
    copy->SetShowScale(1);
    copy->SyncCamera();
    AuxViewClass* view = copy.release();
    link_Add(parent, view, LINK_AUXVIEW_PARENT, 0, LINK_STATE_NORMAL);
    auxview_NewDetailMark(points, *parent, *view);
    return view;
}

void auxview_DetailBarSetup() {
    AuxDetailState& state = auxview_DetailState();
    const uint8_t kinds[2] = {EDITBAR_TEXT, EDITBAR_NUMBER};
    const double values[2] = {0.0, state.scale};
    EditBar_SetValues(2, {Text(AUXVIEW_TEXT_LABEL), Text(AUXVIEW_TEXT_DETAIL_SCALE), state.label}, values,
                      kinds);
    EditBar_Setup(auxview_DetailBarChanged, true);
}

int16_t auxview_DetailBarChanged(const EditBarTexts& texts, const uint8_t* /*kinds*/, int16_t changedField,
                                 int16_t live) {
    AuxDetailState& state = auxview_DetailState();
    state.label = texts[0];
    double scale = 0;
    if (!ParseScale(texts[1], &scale) || !(scale > 0)) {
        // The refused value goes; the bar shows the scale that stays.
        beep_Port().win_Beep();
        EditBar_SetFieldValue(1, state.scale);
        return 0;
    }
    state.scale = scale;
    if (live != 0)
        return 0;
    AuxViewClass* view = state.lastView;
    if (view == nullptr || view->Flags().deleteState != 0)
        return 0;
    EntData* mark = auxview_ViewMark(*view);
    UndoList* history = undo_GetCurrent();
    if (history != nullptr)
        history->InitList(Text(kScaleUndoText).c_str(), 1);
    view->Undo(UNDO_MISC_DATA, 0);
    if (mark != nullptr)
        mark->Undo(UNDO_MISC_DATA, 0);
    view->DrawAs(0);
    view->SetScale(scale);
    view->Update();
    view->DrawAs(1);
    // The label field shows the next view's label once a view was made: only a label the
    // user typed renames the last view, a typed scale leaves its name.
    if (changedField == 0) {
        view->SetLabel(state.label.c_str());
        if (auto* dimension = dynamic_cast<DimenClass*>(mark)) {
            dimension->SetPiece(0, state.label.c_str());
            dimension->Update();
        }
    }
    if (history != nullptr)
        history->CloseList();
    auxview_Input().RedrawWindow();
    return 0;
}

void auxview_DetailTool() {
    AuxDetailState& state = auxview_DetailState();
    state.lastView = nullptr;
    state.label = auxview_NextLabel();
    auxview_DetailBarSetup();
    while (gLeaveTool == 0) {
        g_lastRadius = -1.0;
        AuxViewClass* parent =
            auxview_PickView(Text(AUXVIEW_TEXT_PICK_DETAIL_VIEW).c_str(), AUXVIEW_PICK_DETAIL);
        // None: the pointer went to another window or the user left; the next pass asks
        // again until the tool is left.
        if (parent == nullptr)
            continue;
        Status(1, AUXVIEW_TEXT_DETAIL_CENTRE);
        InputEvent record(2, 2);
        record.Feedback = auxview_DetailFeedback;
        record.input_TrackPointsCount(INPUT_TRACK_MIN);
        EraseCircle();
        if (gLeaveTool != 0)
            break;
        ViewClass* view = InputView();
        if (record.NumPts < 2 || record.Pts == nullptr || view == nullptr)
            continue;
        // The point on the circle comes into the plane through the centre across the view.
        Pt3D points[2] = {record.Pts[0], record.Pts[1]};
        const Pt3D n = Pt3D_Unit(view->ViewDirection());
        points[1] = points[1] - n * ((points[1] - points[0]) * n);
        if (const uint32_t problem = auxview_DetailCircleProblem(*parent, points); problem != 0) {
            Refuse(problem);
            continue;
        }
        UndoList* history = undo_GetCurrent();
        if (history != nullptr)
            history->InitList(Text(AUXVIEW_TEXT_DETAIL_UNDO).c_str(), 1);
        AuxViewClass* detail = auxview_NewDetailView(points);
        if (detail == nullptr) {
            if (history != nullptr)
                history->CloseList();
            continue;
        }
        // Recorded before anything it shows is made: an undo takes the view with its
        // generated curves.
        if (ModelList == nullptr || !ModelList->Append(detail)) {
            link_RemoveAll(detail, 0, 0);
            delete detail;
            if (history != nullptr)
                history->CloseList();
            continue;
        }
        detail->Undo(UNDO_REMOVE, 0);
        const bool updated = detail->Update() != 0;
        detail->AutoFrame();
        detail->SyncCamera();
        auxview_PlaceView(*detail, Pt3D(0, 0, 0));
        if (updated) {
            auxview_Activate(detail);
            detail->Draw(1);
            state.lastView = detail;
            state.label = auxview_NextLabel();
            auxview_DetailBarSetup();
        }
        if (history != nullptr)
            history->CloseList();
        auxview_Input().RedrawWindow();
    }
    Status(5, 0);
    EditBar_Setup(nullptr, true);
}
