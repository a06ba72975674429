// Operations on a drawing view (see auxview_ops.h).
#include "modeling/tools/auxview/auxview_ops.h"

#include <array>
#include <cmath>
#include <memory>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/display/view/view.h"
#include "modeling/tools/auxview/auxview_frame_edit.h"
#include "modeling/tools/auxview/auxview_input.h"
#include "modeling/tools/auxview/changeview.h"
#include "modeling/tools/auxview/changeview_dialog.h"
#include "modeling/undo/undolist.h"

namespace {

constexpr uint32_t kPropertiesText = 6284;
constexpr uint32_t kOrientationText = 6285;
constexpr uint32_t kDeleteText = 6286;
constexpr uint32_t kAlignText = 6287;
constexpr uint32_t kCentreText = 6288;
constexpr uint32_t kFitFrameText = 6289;
constexpr uint32_t kScaleText = 6290;
constexpr uint32_t kExplodeText = 6291;
constexpr double kScaleToFitFactor = 0.85;
constexpr uint32_t kInViewSurfaceBit = 0x08000000u;
// The dialog's codes for the stored mode 7: auxview_PropsOf shows it as 36, and Stored turns both
// 35 and 36 back into 7.
constexpr int32_t kShownSeven = 36;
constexpr int32_t kShownSevenAlt = 35;
// Edge pen 255 is shown in the dialog as 1, and a 1 coming back from the dialog is stored as 255.
constexpr uint8_t kNoPen = 255;
// Cosine limit: a sight line within about 0.26 degrees of the z axis counts as parallel to it.
constexpr double kParallelSight = 0.99999;

// Has to run before a dialog mode is compared with the settings; otherwise an untouched 36 would
// look like a change from 7.
int32_t Stored(int32_t mode) {
    return mode == kShownSeven || mode == kShownSevenAlt ? 7 : mode;
}

bool Among(int32_t m, std::initializer_list<int32_t> set) {
    for (int32_t v : set) {
        if (v == m)
            return true;
    }
    return false;
}

// One undo command for a scope.
class UndoCommand {
  public:
    // The list is remembered, so the destructor closes the same one that was opened here, on early
    // returns too.
    explicit UndoCommand(const std::string& name) : history_(undo_GetCurrent()) {
        if (history_ != nullptr)
            history_->InitList(name.c_str(), 1);
    }
    ~UndoCommand() {
        if (history_ != nullptr)
            history_->CloseList();
    }
    UndoCommand(const UndoCommand&) = delete;
    UndoCommand& operator=(const UndoCommand&) = delete;

  private:
    UndoList* history_;
};

// One undo step recording the view's data before a change.
class ViewUndoStep {
  public:
    // The command opens before the view records itself, so the record falls inside it. The old
    // state is complete once the constructor returns, which is why some callers close the step at
    // once in a block of its own and change the view afterwards.
    ViewUndoStep(AuxViewClass& view, const std::string& name) : history_(undo_GetCurrent()) {
        if (history_ != nullptr)
            history_->InitList(name.c_str(), 1);
        view.Undo(UNDO_MISC_DATA, 0);
    }
    ~ViewUndoStep() {
        if (history_ != nullptr)
            history_->CloseList();
    }
    ViewUndoStep(const ViewUndoStep&) = delete;
    ViewUndoStep& operator=(const ViewUndoStep&) = delete;

  private:
    UndoList* history_;
};

// Decides in auxview_PasteIntoView whether an entity is linked or cloned.
bool IsBody(const EntData& e) {
    return e.Type() == ENT_SOLID || e.Type() == ENT_ASURF;
}

// Deleted entities are passed over, so the id of a deleted one gives null, as an unknown id does.
EntData* FindLive(int32_t id) {
    for (EntListElement* el = EntListClass::GetHead(ModelList); el != nullptr; el = el->Next()) {
        EntData* e = el->GetEntity();
        if (e != nullptr && e->GetId() == id && e->Flags().deleteState == 0)
            return e;
    }
    return nullptr;
}

// After the camera turned: regenerated with its update flag cleared, centred unless it
// shows a shaded picture.
void Returned(AuxViewClass& view) {
    AuxViewSettings& s = view.Settings();
    // The flag stays cleared through the fit as well and gets its old value back only at the end.
    const uint8_t keep = s.updateFlag;
    s.updateFlag = 0;
    view.Update();
    if (s.drawMode != 18)
        view.FitFrame(false);
    s.updateFlag = keep;
}

// Corners moved in the dialog: the window follows them and they become the view's
// corner points, back in world through the window's own view.
void MoveFrame(AuxViewClass& view, const AuxViewProps& edited, bool* changed) {
    // The values are compared with a fresh reading of the view, not with its settings, because the
    // dialog's corners are in the window's view coordinates.
    const AuxViewProps shown = auxview_PropsOf(view);
    if (!edited.hasFrame || !shown.hasFrame || gWindowView == nullptr)
        return;
    const std::array<double, 4>& was = shown.frame;
    const std::array<double, 4>& now = edited.frame;
    bool moved = false;
    for (size_t i = 0; i < now.size(); ++i)
        moved = moved || !std::isfinite(now[i]) || std::abs(now[i] - was[i]) > 1e-9;
    if (!moved)
        return;
    // One value that is not finite drops the whole frame edit, before any corner or limit is
    // touched.
    for (double v : now) {
        if (!std::isfinite(v))
            return;
    }
    AuxViewSettings& s = view.Settings();
    *changed = true;
    // A frame set by hand ends automatic framing.
    s.autoFrame = 0;
    // The array holds the x of both corners, then the y of both. Corner 0 is the upper left, so
    // index 2 goes to the largest y and index 3 to the smallest. Differences are added because the
    // limits are in another coordinate system: a right edge moved from 40 to 45 adds 5 to
    // frameMaxX.
    s.frameMinX += now[0] - was[0];
    s.frameMaxX += now[1] - was[1];
    s.frameMinY += now[3] - was[3];
    s.frameMaxY += now[2] - was[2];
    Pt3D* pts = view.AccessPts(ENT_PTS_START);
    // Each corner keeps its depth in the window's view.
    Pt3D depth[2] = {pts[0], pts[1]};
    // Converted in place; only the resulting z values are used, as the depth of the new corners.
    gWindowView->WorldToViewPoints(2, depth);
    pts[0] = gWindowView->PerspectiveToWorld(Pt3D(now[0], now[2], depth[0].z));
    pts[1] = gWindowView->PerspectiveToWorld(Pt3D(now[1], now[3], depth[1].z));
    // Last, when limits and corner points agree again.
    view.SyncCamera();
}

}  // namespace

AuxViewProps auxview_PropsOf(const AuxViewClass& view) {
    const AuxViewSettings& s = view.Settings();
    AuxViewProps p;
    char buffer[256];
    const char* name = const_cast<AuxViewClass&>(view).GetName(buffer, sizeof buffer);
    // A null name is shown as empty text.
    p.name = name != nullptr ? name : "";
    p.scale = s.scale;
    p.opaque = s.opaque;
    p.showFrame = s.showFrame;
    p.showLabel = s.showLabel;
    p.showScale = s.showScale;
    // Shown multiplied by the view's scale: a stored 0.5 at scale 2 appears as 1.
    // auxview_ApplyProps divides it again.
    p.hiddenPatternScale = s.hiddenPatternScale * s.scale;
    p.sectionOptionA = s.sectionOptionA;
    p.sectionOptionB = s.sectionOptionB;
    p.hiddenLineOption = s.hiddenLineOption;
    p.regenHold = static_cast<int16_t>(s.regenHold);
    p.hiddenLineParameter = static_cast<int16_t>(s.hiddenLineParameter);
    p.drawMode = s.drawMode == 7 ? kShownSeven : s.drawMode;
    p.shadeMode = s.shadeMode == 7 ? kShownSeven : s.shadeMode;
    p.hiddenLineMode = s.hiddenLineMode;
    for (size_t i = 0; i < p.edgePens.size(); ++i)
        p.edgePens[i] = s.edgePens[i] == kNoPen ? 1 : s.edgePens[i];
    // Without a window view or two corner points the frame is left unset, and MoveFrame then
    // ignores it.
    if (gWindowView != nullptr && view.NumDefPts() >= 2) {
        const Pt3D* pts = view.AccessPts(ENT_PTS_START);
        Pt3D corners[2] = {pts[0], pts[1]};
        gWindowView->WorldToViewPoints(2, corners);
        p.frame = {corners[0].x, corners[1].x, corners[0].y, corners[1].y};
        p.hasFrame = true;
    }
    return p;
}

// s refers to the live settings, so each value must be compared before it is overwritten. The
// edits only collect whether a regeneration is needed and of which sort; a single Update at the
// end does the work.
AuxViewPropsResult auxview_ApplyProps(AuxViewClass& view, const AuxViewProps& edited) {
    AuxViewSettings& s = view.Settings();
    AuxViewPropsResult result;
    // Recorded before the first write, even if nothing turns out to differ.
    ViewUndoStep step(view, IString_Text(kPropertiesText));
    bool changed = false;
    // These switches are stored without asking for a regeneration.
    s.opaque = edited.opaque != 0 ? 1 : 0;
    s.showFrame = edited.showFrame != 0 ? 1 : 0;
    s.showLabel = edited.showLabel != 0 ? 1 : 0;
    s.showScale = edited.showScale != 0 ? 1 : 0;
    const uint8_t kind = view.Flags().subType;
    // Section views do not take a name from the dialog, and only for them is option A looked at.
    if (kind != AUXVIEW_SECTION && kind != AUXVIEW_ALIGNED_SECTION)
        view.SetName(edited.name.c_str());
    else if (edited.sectionOptionA != s.sectionOptionA) {
        s.sectionOptionA = edited.sectionOptionA;
        changed = true;
    }
    if (edited.sectionOptionB != s.sectionOptionB) {
        s.sectionOptionB = edited.sectionOptionB;
        changed = true;
    }
    if (edited.hiddenLineOption != s.hiddenLineOption) {
        s.hiddenLineOption = edited.hiddenLineOption;
        changed = true;
    }
    // The hold is remembered apart: on its own it regenerates nothing, but it does not
    // cancel the other edits of the same dialog.
    if (static_cast<int16_t>(s.regenHold) != edited.regenHold) {
        s.regenHold = edited.regenHold;
    }
    const int32_t draw = Stored(edited.drawMode);
    if (draw != s.drawMode) {
        // Modes 2 to 6 can replace one another without a regeneration: 3 to 5 only stores the new
        // mode, while 3 to 7 regenerates.
        changed = changed || !(Among(draw, {2, 3, 4, 5, 6}) && Among(s.drawMode, {2, 3, 4, 5, 6}));
        s.drawMode = static_cast<int16_t>(draw);
        result.fullUpdate = false;
    }
    if (edited.hiddenLineMode != s.hiddenLineMode) {
        // The same rule with a smaller group: changes among 2, 3 and 5 do not regenerate.
        changed = changed || !(Among(edited.hiddenLineMode, {2, 3, 5}) && Among(s.hiddenLineMode, {2, 3, 5}));
        s.hiddenLineMode = static_cast<int16_t>(edited.hiddenLineMode);
        result.fullUpdate = false;
    }
    const int32_t shade = Stored(edited.shadeMode);
    if (shade != s.shadeMode) {
        changed = true;
        s.shadeMode = static_cast<int16_t>(shade);
        result.fullUpdate = false;
    }
    if (static_cast<int16_t>(s.hiddenLineParameter) != edited.hiddenLineParameter) {
        s.hiddenLineParameter = edited.hiddenLineParameter;
        changed = true;
    }
    // A scale of zero or less keeps the current one, which also keeps the division below away from
    // zero. The pattern scale is divided by the new scale: 1 entered together with scale 4 is
    // stored as 0.25.
    const double newScale = edited.scale > 0 ? edited.scale : s.scale;
    if (std::abs(edited.hiddenPatternScale / newScale - s.hiddenPatternScale) > 1e-12)
        view.SetHiddenPatternScale(edited.hiddenPatternScale / newScale);
    // Runs before the new scale is set, so the frame differences are taken with the view still at
    // its old scale.
    MoveFrame(view, edited, &changed);
    for (size_t i = 0; i < edited.edgePens.size(); ++i) {
        // 1 from the dialog becomes 255 before the comparison, so an untouched pen stored as 255
        // does not count as a change.
        const uint8_t pen = edited.edgePens[i] == 1 ? kNoPen : static_cast<uint8_t>(edited.edgePens[i]);
        if (pen != s.edgePens[i]) {
            s.edgePens[i] = pen;
            changed = true;
            result.fullUpdate = false;
        }
    }
    if (std::abs(newScale - s.scale) > 1e-12) {
        view.SetScale(newScale);
        changed = true;
    }
    if (changed) {
        // When a mode or pen changed, the update runs with the flag cleared; the old value is put
        // back right after it.
        const uint8_t keep = s.updateFlag;
        if (!result.fullUpdate)
            s.updateFlag = 0;
        view.Update();
        s.updateFlag = keep;
        result.updated = true;
    }
    return result;
}

bool auxview_ChangeOrientationTo(AuxViewClass& view, int16_t index) {
    if (view.Flags().subType == AUXVIEW_AUXILIARY || view.Camera() == nullptr)
        return false;
    // Tried on a copy first, so that an index giving no orientation records nothing.
    ViewClass trial;
    trial.Data() = view.Camera()->Data();
    std::string name;
    if (!ChangeView_Apply(trial, index, &name))
        return false;
    ViewUndoStep step(view, IString_Text(kOrientationText));
    // The same index again, now on the real camera and after the old one was recorded.
    ChangeView_Apply(*view.Camera(), index, &name);
    // An orientation without a name leaves the view's name as it is.
    if (!name.empty())
        view.SetName(name.c_str());
    Returned(view);
    return true;
}

bool auxview_ChangeOrientationByProperties(AuxViewClass& view) {
    ViewClass* camera = view.Camera();
    if (view.Flags().subType == AUXVIEW_AUXILIARY || camera == nullptr)
        return false;
    // The dialog works directly on the view's camera, so this copy is needed to take its changes
    // back on cancel.
    const ViewData before = camera->Data();
    if (!auxview_Input().RunViewPropertiesDialog(*camera)) {
        camera->Data() = before;
        return false;
    }
    // Recorded as it was before the dialog, then given the dialog's camera.
    const ViewData after = camera->Data();
    camera->Data() = before;
    ViewUndoStep step(view, IString_Text(kOrientationText));
    camera->Data() = after;
    Pt3D sight = after.normal;
    sight.Normalize();
    // The up direction must not be parallel to the sight line. Sight (1, 0, 0) takes world z as
    // up; sight (0, 0, -1) takes y instead.
    const Pt3D up = std::abs(sight.z) > kParallelSight ? Pt3D(0, 1, 0) : Pt3D(0, 0, 1);
    camera->SetEyeAndTarget(after.eye, after.reference, up);
    Returned(view);
    return true;
}

int auxview_PasteIntoView(AuxViewClass& view, EntListClass& clip, const Matrix3D& transform) {
    kelList before;
    // Read before anything is added, to know at the end whether the view started out empty.
    view.CollectShown(&before);
    int taken = 0;
    for (EntListElement* el = clip.GetHead(); el != nullptr; el = el->Next()) {
        EntData* source = el->GetEntity();
        if (source == nullptr)
            continue;
        if (IsBody(*source)) {
            // A body is shown, never copied: the model's own one joins a model view.
            EntData* model = FindLive(source->GetId());
            // The body was deleted from the model since it was copied, so there is nothing to
            // show.
            if (model == nullptr)
                continue;
            // A body counts as taken for other kinds of view too, although only a model view gets
            // a link to it.
            ++taken;
            if (view.Flags().subType == AUXVIEW_MODEL)
                link_Add(model, &view, LINK_AUXVIEW_PARENT, 0, 2);
            continue;
        }
        std::unique_ptr<EntData> copy(source->Clone(transform));
        // The unique_ptr frees the clone when the list refuses it; release comes only after the
        // list has taken it.
        if (copy == nullptr || ModelList == nullptr || !ModelList->Append(copy.get()))
            continue;
        EntData* c = copy.release();
        c->SetLayer(view.GetLayer(), nullptr);
        link_Add(&view, c, LINK_AUXVIEW_COPY, 0, 1);
        {
            // Recorded as a model entity, then handed to the view.
            EntData* active = globals != nullptr ? globals->ActiveDrawingView : nullptr;
            // The active view is set aside only while the entity is recorded and comes back right
            // after.
            if (globals != nullptr)
                globals->ActiveDrawingView = nullptr;
            c->Undo(UNDO_REMOVE, 0);
            if (globals != nullptr)
                globals->ActiveDrawingView = active;
        }
        c->Flags().ownerViewId = view.GetId();
        ++taken;
    }
    // One regeneration covers all the pasted entities; if none was taken, the view is not touched.
    if (taken > 0) {
        view.Update();
        // Only a view that showed nothing before is fitted, so pasting into a filled view does not
        // shift its contents.
        if (before.GetCount() == 0)
            view.FitFrame(false);
    }
    return taken;
}

// ---- the view menu's items ----

void auxview_EditProperties(AuxViewClass& view) {
    // The dialog edits this separate set of values, so cancelling leaves the view unchanged.
    AuxViewProps values = auxview_PropsOf(view);
    if (!auxview_Input().RunPropertiesDialog(&values, view.Flags().subType))
        return;
    auxview_ApplyProps(view, values);
    auxview_Input().RedrawWindow();
}

void auxview_DeleteViewAndContents(AuxViewClass& view) {
    {
        // View and linked contents are deleted inside one command, making a single undo step. The
        // block ends before the window's views are reset, so the command is closed by then.
        UndoCommand command(IString_Text(kDeleteText));
        auxview_SetActive(view, false);
        view.Undo(UNDO_FLAG, UNDO_FLAG_DELETE);
        link_DeleteLinked(&view, 1, 0);
    }
    view_SetViews(gWindowView, gWindowView);
    if (globals != nullptr)
        globals->ActiveDrawingView = nullptr;
    auxview_Input().RedrawWindow();
}

void auxview_AlignWithView(AuxViewClass& view) {
    AuxViewClass* other = auxview_Input().PickView();
    // No pick, or the view itself picked, leaves no undo step behind.
    if (other == nullptr || other == &view)
        return;
    { ViewUndoStep step(view, IString_Text(kAlignText)); }
    view.AlignWithParent(*other);
    view.SyncCamera();
    if (view.Settings().autoFrame != 0) {
        // The label setting is kept across the automatic framing, so aligning does not change
        // whether the label shows.
        const int16_t label = view.Settings().showLabel;
        view.AutoFrame();
        view.Settings().showLabel = label;
        view.ComputeExtents(17);
    }
    auxview_Input().RedrawWindow();
}

void auxview_CentreContents(AuxViewClass& view) {
    { ViewUndoStep step(view, IString_Text(kCentreText)); }
    // The old settings were recorded in the block above, which has already closed its step.
    view.FitFrame(false);
    auxview_Input().RedrawWindow();
}

void auxview_ChangeOrientation(AuxViewClass& view) {
    if (view.Flags().subType == AUXVIEW_AUXILIARY || view.Camera() == nullptr)
        return;
    const int16_t preselect = ChangeView_CodeToIndex(static_cast<int16_t>(view.Camera()->Flags().subType));
    int16_t index = -1;
    if (!auxview_Input().RunChangeViewDialog(preselect, &index))
        return;
    // Tested before the check for negative values, because the result for the properties button is
    // itself negative.
    if (index == CHANGEVIEW_RESULT_PROPERTIES) {
        if (auxview_ChangeOrientationByProperties(view))
            auxview_Input().RedrawWindow();
        return;
    }
    if (index < 0)
        return;
    // The redraw follows even when the index gives no orientation and the view stays as it was.
    auxview_ChangeOrientationTo(view, index);
    auxview_Input().RedrawWindow();
}

void auxview_AutoFrameView(AuxViewClass& view) {
    { ViewUndoStep step(view, IString_Text(kFitFrameText)); }
    view.AutoFrame();
    view.ComputeExtents(17);
    // In these draw modes the picture is regenerated for the new frame, as after a frame drag in
    // auxview_EditFrame.
    const int16_t m = view.Settings().drawMode;
    if (m >= 17 && m <= 19)
        view.Update();
    auxview_Input().RedrawWindow();
}

void auxview_ScaleToFitView(AuxViewClass& view) {
    { ViewUndoStep step(view, IString_Text(kScaleText)); }
    view.ScaleToFit(kScaleToFitFactor);
    view.ComputeExtents(17);
    auxview_Input().RedrawWindow();
}

void auxview_Explode(AuxViewClass& view) {
    if (ModelList == nullptr)
        return;
    {
        UndoCommand command(IString_Text(kExplodeText));
        // Cleared first, so that the entities below are recorded with no active view, as
        // auxview_PasteIntoView does for its copies.
        if (globals != nullptr)
            globals->ActiveDrawingView = nullptr;
        kelList flat;
        view.FlattenToList(&flat, false);
        for (int32_t i = 0; i < flat.GetCount(); ++i) {
            auto* e = static_cast<EntData*>(flat.GetAt(i));
            // Owner 0 means the entity no longer belongs to a view.
            e->Flags().ownerViewId = 0;
            e->Flags().ClearBits(kInViewSurfaceBit);
            if (auto* dim = dynamic_cast<DimenClass*>(e)) {
                // Passes the view's scale on for the line width, since the dimension now leaves
                // the view.
                dim->ScaleLineWidth(1.0, view.GetScale());
                for (int p = 0; p < DIM_PIECE_COUNT; ++p) {
                    // The text pieces carry an owner id of their own, so clearing the dimension's
                    // is not enough. Pieces that do not exist are skipped.
                    if (TextClass* piece = dim->GetPiece(p))
                        piece->Flags().ownerViewId = 0;
                }
            }
            if (!ModelList->Append(e)) {
                // Until the model list accepts an entity it belongs to this loop, so a refused one
                // is freed here.
                delete e;
                continue;
            }
            e->Undo(UNDO_REMOVE, 0);
        }
        auxview_SetActive(view, false);
        view_SetViews(gWindowView, gWindowView);
        kelList children;
        // Collected before the view is flagged as deleted; the children are then flagged within
        // the same undo command.
        view.CollectChildren(LINK_AUXVIEW_CHILD, &children);
        view.Undo(UNDO_FLAG, UNDO_FLAG_DELETE);
        for (int32_t i = 0; i < children.GetCount(); ++i)
            static_cast<EntData*>(children.GetAt(i))->Undo(UNDO_FLAG, UNDO_FLAG_DELETE);
    }
    // Entities have just joined the model list, so the stored model box no longer holds.
    if (globals != nullptr)
        globals->ModelBoxValid = 0;
    auxview_Input().RedrawWindow();
}

// The numbers follow the order of the menu texts in auxview_ViewMenu. 0 from a dismissed menu and
// unknown numbers do nothing; after items 2 and 7 the view is flagged as deleted.
void auxview_RunMenuItem(AuxViewClass& view, int16_t item) {
    switch (item) {
        case 1:
            auxview_EditProperties(view);
            break;
        case 2:
            auxview_DeleteViewAndContents(view);
            break;
        case 3:
            auxview_AlignWithView(view);
            break;
        case 4:
            auxview_CentreContents(view);
            break;
        case 5:
            auxview_ChangeOrientation(view);
            break;
        case 6:
            auxview_AutoFrameView(view);
            break;
        case 7:
            auxview_Explode(view);
            break;
        case 8:
            auxview_ScaleToFitView(view);
            break;
        default:
            break;
    }
}
