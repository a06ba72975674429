// The Auxiliary tool (see auxview_auxiliary_tool.h).
#include "modeling/tools/auxview/auxview_auxiliary_tool.h"

#include <cmath>
#include <memory>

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
#include "modeling/tools/auxview/auxview_frame_edit.h"
#include "modeling/tools/auxview/auxview_input.h"
#include "modeling/tools/auxview/auxview_labels.h"
#include "modeling/tools/auxview/auxview_palette.h"
#include "modeling/tools/dimensions/dim_defaults.h"
#include "modeling/undo/hook/undo_types.h"
#include "modeling/undo/undolist.h"

namespace {

// Model units. A fold line this short or shorter has no usable direction, as its ends would be
// normalised to a unit vector further on.
constexpr double kNoLength = 0.00001;
// Cosine limit for taking two unit vectors as parallel: acos(0.9999) is about 0.81 degrees, so a
// fold line drawn within that angle of an axis counts as lying on it.
constexpr double kAlongAxis = 0.9999;
constexpr uint32_t kRenameUndoText = 6271;

std::string Text(uint32_t id) {
    return IString_Text(id);
}

// Id 0 means no message: the status text is cleared without looking up a string.
void Status(int16_t kind, uint32_t id) {
    const std::string text = id != 0 ? Text(id) : std::string();
    status_Port().ui_ShowStatus(kind, 0, text.c_str());
}

void Refuse(uint32_t id) {
    message_Port().MessageBox(1, Text(id), Text(AUXVIEW_TEXT_AUX_CAPTION));
}

AuxViewClass* ActiveView() {
    return globals != nullptr ? auxview_Of(globals->ActiveDrawingView) : nullptr;
}

// Maps the camera's origin and its two unit points to world space and subtracts, so the camera's
// position cancels out; normalising then removes its scale.
void ParentAxes(const ViewClass& camera, Pt3D* xAxis, Pt3D* yAxis) {
    const Pt3D o = camera.ViewToWorld(Pt3D(0, 0, 0));
    *xAxis = Pt3D_Unit(camera.ViewToWorld(Pt3D(1, 0, 0)) - o);
    *yAxis = Pt3D_Unit(camera.ViewToWorld(Pt3D(0, 1, 0)) - o);
}

// A null mark, or an entity that is not a dimension, fails the cast and is left alone, so callers
// need not test it first. Pieces 0 and 1 are the two end labels and must stay equal.
void LabelMark(EntData* mark, const std::string& label) {
    auto* dimension = dynamic_cast<DimenClass*>(mark);
    if (dimension == nullptr)
        return;
    dimension->SetPiece(0, label.c_str());
    dimension->SetPiece(1, label.c_str());
    dimension->Update();
}

}  // namespace

// Returns a text id that can go straight to the message box. Ends (0, 0, 0) and (0.000005, 0, 0)
// are refused, since 0.000005 is below the limit.
uint32_t auxview_FoldLineProblem(const Pt3D fold[2]) {
    return (fold[1] - fold[0]).Length() <= kNoLength ? AUXVIEW_TEXT_FOLD_NO_LENGTH : 0;
}

// One instance for the whole run, shared by the tool loop, the bar callback and the functions that
// make the view and its mark. The label must be set before those are called; lastView is a plain
// pointer that owns nothing.
AuxAuxiliaryState& auxview_AuxiliaryState() {
    static AuxAuxiliaryState state;
    return state;
}

AuxViewClass* auxview_NewAuxiliaryView(const Pt3D fold[2]) {
    AuxViewClass* parent = ActiveView();
    if (parent == nullptr || parent->Camera() == nullptr)
        return nullptr;
    AuxViewClass* copy = parent->CloneAs(Matrix3D(), AUXVIEW_AUXILIARY);
    if (copy == nullptr)
        return nullptr;
    // The copy starts with no links of its own. This has to come before the parent link is added
    // below, or that link would go too.
    link_RemoveAll(copy, 0, 0);
    copy->Settings().hiddenLineOption = 1;
    std::vector<Pt3D> pts;
    for (int i = 0; i < 2 && i < copy->NumDefPts(); ++i)
        pts.push_back(*copy->AccessPts(i));
    // Pads a copy that has fewer than two points, so that the fold line always lands at indexes 2
    // and 3, where the mark looks for it.
    pts.resize(2);
    pts.push_back(fold[0]);
    pts.push_back(fold[1]);
    copy->SetPtsArray(std::move(pts));
    link_Add(parent, copy, LINK_AUXVIEW_PARENT, 0, LINK_STATE_NORMAL);
    copy->SetLabel(auxview_AuxiliaryState().label.c_str());
    return copy;
}

Pt3D auxview_FoldDirection(AuxViewClass& parent, const Pt3D fold[2]) {
    const ViewClass* camera = parent.Camera();
    if (camera == nullptr)
        return Pt3D(0, 0, 0);
    const Pt3D along = Pt3D_Unit(fold[1] - fold[0]);
    // The cross product is perpendicular to both the fold line and the line of sight, so it lies
    // in the parent's view plane. A fold along (0.707, 0.707, 0) seen along (0, 0, -1) gives
    // (-0.707, 0.707, 0).
    const Pt3D across = Pt3D_Unit(along ^ camera->ViewDirection());
    // The origin is transformed along with the vector, so that subtracting it leaves a pure
    // direction in view coordinates, free of the camera's offset.
    Pt3D p[2] = {across, Pt3D(0, 0, 0)};
    camera->WorldToViewPoints(2, p);
    Pt3D r = Pt3D_Unit(p[0] - p[1]);
    Pt3D xAxis, yAxis;
    ParentAxes(*camera, &xAxis, &yAxis);
    // The absolute value makes the order in which the ends were drawn irrelevant. Here the result
    // names the axis the fold line lies on, unlike the general case, which gives the direction
    // across it.
    if (std::fabs(along * xAxis) > kAlongAxis)
        r = Pt3D(1, 0, 0);
    if (std::fabs(along * yAxis) > kAlongAxis)
        r = Pt3D(0, 1, 0);
    return r;
}

DimenClass* auxview_NewAuxiliaryMark(AuxViewClass& parent, AuxViewClass& view) {
    if (view.NumDefPts() < 4 || parent.Camera() == nullptr)
        return nullptr;
    auto mark = std::make_unique<SectionDimen>(DefaultDimStyle, DIM_KIND_SECTION_LAST);
    dimtool_PrepareNewDim(*mark);
    const Pt3D a = *view.AccessPts(2), b = *view.AccessPts(3);
    const Pt3D middle = (a + b) * 0.5, fold = b - a;
    // The mark is twice as long as the fold line. Ends (0, 0, 0) and (10, 0, 0) give the middle
    // (5, 0, 0) and the points (-5, 0, 0), (5, 0, 0) and (15, 0, 0).
    mark->SetPtsArray({middle - fold, middle, middle + fold});
    Pt3D xAxis, yAxis;
    ParentAxes(*parent.Camera(), &xAxis, &yAxis);
    mark->SetPlane(xAxis, yAxis);
    const std::string& label = auxview_AuxiliaryState().label;
    mark->SetPiece(0, label.c_str());
    mark->SetPiece(1, label.c_str());
    mark->Style.AutoText = 0;
    // Until the append succeeds the unique_ptr owns the mark, so a refusal frees it on return;
    // ownership is released only afterwards.
    if (ModelList == nullptr || !ModelList->Append(mark.get()))
        return nullptr;
    DimenClass* made = mark.release();
    link_Add(made, &view, LINK_AUXVIEW_DIMENSION, 0, LINK_STATE_NORMAL);
    // Drawn by the parent through its camera, in whose model space it lies.
    auxview_AddToView(parent, made);
    made->Update();
    made->DrawAs(1);
    made->Undo(UNDO_REMOVE, 0);
    return made;
}

void auxview_DiscardView(AuxViewClass* view) {
    if (view == nullptr)
        return;
    // The generated entities are found through the view's links, so they are collected before
    // those links are removed.
    kelList made;
    view->CollectChildren(LINK_AUXVIEW_CHILD, &made);
    view->CollectChildren(LINK_AUXVIEW_COPY, &made);
    link_RemoveAll(view, 0, 0);
    for (int32_t i = 0; i < made.GetCount(); ++i) {
        auto* e = static_cast<EntData*>(made.GetAt(i));
        link_RemoveAll(e, 0, 0);
        if (ModelList != nullptr)
            ModelList->RemoveEntity(e);
        delete e;
    }
    if (ModelList != nullptr)
        ModelList->RemoveEntity(view);
    delete view;
}

void auxview_AuxBarSetup() {
    const uint8_t kinds[1] = {EDITBAR_TEXT};
    const double values[1] = {0.0};
    // The caption comes first, then the field's text; the number is only a filler for a text
    // field. The callback gets the field's text back as texts[0].
    EditBar_SetValues(1, {Text(AUXVIEW_TEXT_AUX_LABEL), auxview_AuxiliaryState().label}, values, kinds);
    EditBar_Setup(auxview_AuxBarChanged, true);
}

int16_t auxview_AuxBarChanged(const EditBarTexts& texts, const uint8_t* /*kinds*/, int16_t /*changedField*/,
                              int16_t live) {
    AuxAuxiliaryState& state = auxview_AuxiliaryState();
    state.label = texts[0];
    AuxViewClass* view = state.lastView;
    // While live is not 0 only the remembered label changes, and the next view made will use it. A
    // last view that is marked deleted is not renamed.
    if (live != 0 || view == nullptr || view->Flags().deleteState != 0)
        return 0;
    EntData* mark = auxview_ViewMark(*view);
    UndoList* history = undo_GetCurrent();
    if (history != nullptr)
        history->InitList(Text(kRenameUndoText).c_str(), 1);
    // Both records are taken before the label changes, so they hold the old name, and one command
    // covers the view and its mark.
    view->Undo(UNDO_MISC_DATA, 0);
    if (mark != nullptr)
        mark->Undo(UNDO_MISC_DATA, 0);
    view->SetLabel(state.label.c_str());
    LabelMark(mark, state.label);
    if (history != nullptr)
        history->CloseList();
    auxview_Input().RedrawWindow();
    return 0;
}

void auxview_AuxiliaryTool() {
    AuxAuxiliaryState& state = auxview_AuxiliaryState();
    state.label = auxview_NextLabel();
    // Until this run has made a view, typing in the bar only sets the label of the next one.
    state.lastView = nullptr;
    auxview_AuxBarSetup();
    while (gLeaveTool == 0) {
        AuxViewClass* parent =
            auxview_PickView(Text(AUXVIEW_TEXT_PICK_AUX_VIEW).c_str(), AUXVIEW_PICK_AUXILIARY);
        // None: the pointer went to another window or the user left; the next pass asks
        // again until the tool is left.
        if (parent == nullptr)
            continue;
        Status(1, AUXVIEW_TEXT_FOLD_LINE);
        InputEvent record(2, 2);
        record.input_TrackPointsCount(INPUT_TRACK_MIN);
        if (gLeaveTool != 0)
            break;
        if (record.NumPts < 2 || record.Pts == nullptr)
            continue;
        const Pt3D fold[2] = {record.Pts[0], record.Pts[1]};
        if (const uint32_t problem = auxview_FoldLineProblem(fold); problem != 0) {
            Refuse(problem);
            continue;
        }
        AuxViewClass* view = auxview_NewAuxiliaryView(fold);
        if (view == nullptr)
            continue;
        // A view that cannot be projected never reaches the model: it leaves the parent's
        // links and memory with what it made.
        if (!view->Regenerate(false)) {
            auxview_DiscardView(view);
            Refuse(AUXVIEW_TEXT_AUX_FAILED);
            continue;
        }
        view->AlignWithParent(*parent);
        const Pt3D direction = auxview_FoldDirection(*parent, fold);
        view->AutoFrame();
        view->SyncCamera();

        // The view joins the model before it is placed, so that the view itself follows
        // the pointer to its place.
        UndoList* history = undo_GetCurrent();
        if (history != nullptr)
            history->InitList(Text(AUXVIEW_TEXT_AUX_UNDO).c_str(), 1);
        // The undo command is already open here, so this exit must close it as well.
        if (ModelList == nullptr || !ModelList->Append(view)) {
            auxview_DiscardView(view);
            if (history != nullptr)
                history->CloseList();
            continue;
        }
        view->Undo(UNDO_REMOVE, 0);
        auxview_PlaceView(*view, direction, true);
        view->SetShowLabel(1);
        view->SetShowScale(1);
        // Placing has moved the view, so its alignment, frame and camera are worked out again from
        // the new position.
        view->AlignWithParent(*parent);
        view->AutoFrame();
        view->Settings().autoFrame = 1;
        view->SyncCamera();
        view->ComputeExtents(17);
        const int16_t mode = view->Settings().drawMode;
        if (mode >= 17 && mode <= 19)
            view->Update();
        // Reads the fold points from the view and the label from the shared state, so it must run
        // before the label moves on to the next one. A mark that cannot be made does not undo the
        // view.
        auxview_NewAuxiliaryMark(*parent, *view);
        auxview_Activate(view);
        auxview_Input().RedrawWindow();
        state.lastView = view;
        state.label = auxview_NextLabel();
        auxview_AuxBarSetup();
        if (history != nullptr)
            history->CloseList();
    }
    Status(5, 0);
    // Detaches the bar's callback, so that later typing no longer reaches this tool.
    EditBar_Setup(nullptr, true);
}
