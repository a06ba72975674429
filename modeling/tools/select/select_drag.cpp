// Dragging, copy-dragging and nudging the selection (see select_drag.h).
#include "modeling/tools/select/select_drag.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/base/msglog.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/model/extents.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_host.h"
#include "modeling/input/input_services.h"
#include "modeling/input/input_track.h"
#include "modeling/input/input_wait.h"
#include "modeling/ports/status_port.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/snap/scdata.h"
#include "modeling/tools/select/select_tool.h"
#include "modeling/tools/select/select_tool_services.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undolist.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/windows/winevents.h"
#include "modeling/windows/wintable.h"
#include "modeling/xform/instances/instances.h"
#include "modeling/xform/xform_apply.h"

namespace {

// The removal flags that make undoing a command delete the entity it created.
constexpr int32_t kNewEntityFlags = 18;
// Subtypes with their own undo records.
constexpr uint8_t kSurfaceActiveSubtype = 10;
constexpr uint8_t kSolidMiscSubtype = 16;
constexpr uint8_t kSurfaceMarkedSubtype = 225;
constexpr uint8_t kSurfaceXformSubtype = 57;
// The display-flag bits of an entity whose drawing may reach past its extents.
constexpr uint8_t kDrawsPastExtents = 2 | 4;

// The command the running move opened: its history and the counter before
// it, so that the move takes back its own command and nothing else.
UndoList* g_moveHistory = nullptr;
// The offset from the start of the command's first step to the last step:
// the command's transform.
Pt3D g_moveTotal;

bool IsLive(const EntData* entity) {
    return entity != nullptr && entity->Flags().DeleteState() == ENT_LIVE;
}

Matrix3D Translation(const Pt3D& offset) {
    Matrix3D matrix;
    matrix.Translate(offset.x, offset.y, offset.z);
    matrix.SetOriginPoint(offset);
    matrix.SetType(MATRIX3D_TRANSLATION);
    return matrix;
}

// The open command of the running move, or null when it opened none (or
// someone else's command is open).
UndoList* OwnOpenCommand() {
    UndoList* history = undo_GetCurrent();
    if (history == nullptr || history != g_moveHistory || !history->IsOpen())
        return nullptr;
    return history;
}

struct ScreenRect {
    int16_t left = 0, top = 0, right = 0, bottom = 0;
};

// Screen rectangle of the list, widened by 4 pixels; the whole view when an
// entity draws past its extents. False without a current view.
bool ListScreenRect(kelList& list, ScreenRect* rect) {
    if (gCurView == nullptr)
        return false;
    bool any = false;
    Pt3D lo, hi;
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        auto* entity = static_cast<EntData*>(list.GetAt(i));
        if (entity == nullptr)
            continue;
        // A drawing view takes what it shows along, drawn through its own camera: the
        // whole window is shown again.
        if ((entity->Flags().displayOptions & kDrawsPastExtents) != 0 || entity->Type() == ENT_AUXVIEW) {
            const ViewData& d = (gWindowView != nullptr ? gWindowView : gCurView)->Data();
            *rect = ScreenRect{d.sMinX, d.sMinY, d.sMaxX, d.sMaxY};
            return true;
        }
        if (!EntData::EnsureExtents(entity) || ExtentsCache::IsEmpty(entity->Extents()->worldMin))
            continue;
        const ExtentsCache& box = *entity->Extents();
        if (!any) {
            lo = box.worldMin;
            hi = box.worldMax;
            any = true;
            continue;
        }
        lo = Pt3D(std::min(lo.x, box.worldMin.x), std::min(lo.y, box.worldMin.y),
                  std::min(lo.z, box.worldMin.z));
        hi = Pt3D(std::max(hi.x, box.worldMax.x), std::max(hi.y, box.worldMax.y),
                  std::max(hi.z, box.worldMax.z));
    }
    if (!any)
        return false;
    int16_t left = INT16_MAX, top = INT16_MAX, right = INT16_MIN, bottom = INT16_MIN;
    for (int corner = 0; corner < 8; ++corner) {
        const double x = (corner & 1) != 0 ? hi.x : lo.x;
        const double y = (corner & 2) != 0 ? hi.y : lo.y;
        const double z = (corner & 4) != 0 ? hi.z : lo.z;
        int16_t sx = 0, sy = 0;
        gCurView->WorldToScreen(x, y, z, &sx, &sy);
        left = std::min(left, sx);
        right = std::max(right, sx);
        top = std::min(top, sy);
        bottom = std::max(bottom, sy);
    }
    *rect = ScreenRect{static_cast<int16_t>(left - 4), static_cast<int16_t>(top - 4),
                       static_cast<int16_t>(right + 4), static_cast<int16_t>(bottom + 4)};
    return true;
}

// The old and new places of the moved list shown again.
void InvalidateMoved(kelList& list, bool hadOld, const ScreenRect& old) {
    const int16_t window = globals != nullptr ? globals->CurDrawWindow : -1;
    if (window < 0)
        return;
    if (gSCData != nullptr)
        gSCData->Reset(2);
    if (hadOld)
        win_InvalidateRect(window, old.left, old.top, old.right, old.bottom);
    ScreenRect now;
    if (ListScreenRect(list, &now))
        win_InvalidateRect(window, now.left, now.top, now.right, now.bottom);
}

std::string Text(uint32_t id) {
    return IString_Text(id);
}

int32_t CopyModeOf(const EntData& entity) {
    const PrefsPort& prefs = prefs_Port();
    if (entity.Type() == ENT_SOLID)
        return prefs.SolidDragCopyMode();
    if (entity.Type() == ENT_ASURF)
        return prefs.SurfaceDragCopyMode();
    return SELECT_COPY_PLAIN;
}

void Deselect(EntData* entity) {
    if (gSelect != nullptr)
        gSelect->DeselectEntity(entity, 1, true, false);
    else
        entity->Flags().SetSelected(0);
}

void SelectCopy(EntData* copy) {
    if (gSelect != nullptr)
        gSelect->Select(copy, false, 1, false);
    else
        copy->Flags().SetSelected(1);
}

// Takes an entity into the model list; false (and the entity deleted) when
// the list refused it.
bool AppendToModel(EntData* entity) {
    if (ModelList != nullptr && ModelList->Append(entity))
        return true;
    delete entity;
    return false;
}

}  // namespace

void entlist_ClearPickMarks() {
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        if (EntData* entity = e->GetEntity(); entity != nullptr)
            entity->Flags().pickMark = 0;
    }
}

int16_t entlist_FollowsSelected(EntData* entity) {
    if (entity == nullptr || entity->Flags().pickMark != 0)
        return 0;
    if (entity->Type() != ENT_ASURF && entity->Type() != ENT_SOLID)
        return 0;
    // The visited mark keeps a cycle of links from recursing for ever and
    // makes the walk linear over a long chain.
    entity->Flags().pickMark = 1;
    EntData* parent = nullptr;
    for (int n = 1; link_FindParent(entity->LinkHead(), 255, n, &parent); ++n) {
        if (parent == nullptr)
            continue;
        if (parent->IsVisible() && parent->Flags().IsSelected() != 0)
            return 1;
        if (selecttool_Services().GroupChildSelected(*parent))
            return 1;
        if (entlist_FollowsSelected(parent) != 0)
            return 1;
    }
    return 0;
}

void entlist_CollectMovable(kelList& list) {
    entlist_ClearPickMarks();
    const bool copying = entlist_SelectState().copyDown != 0;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (!IsLive(entity) || !entity->IsVisible())
            continue;
        if (entity->Flags().IsSelected() == 0 && entity->PointMarks().empty())
            continue;
        if (copying) {
            list.Add(entity);
            continue;
        }
        if (entlist_CheckDriven(entity, true) != 0) {
            list.RemoveAll(0);
            return;
        }
        if (entlist_FollowsSelected(entity) == 0)
            list.Add(entity);
    }
}

bool entlist_CheckConstrained(kelList& list) {
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        auto* entity = static_cast<EntData*>(list.GetAt(i));
        EntData* child = nullptr;
        if (entity != nullptr && entity->Category() == 1 &&
            link_FindChild(entity->LinkHead(), LINK_CONSTRAINTS, 1, &child) && child != nullptr)
            return true;
    }
    return false;
}

void entlist_DragSelection(const Pt3D& press) {
    AppSettings* settings = globals;
    // A Shift change during the drag has no effect.
    if (settings != nullptr)
        settings->SetShiftKeyHook(nullptr);
    kelList list;
    entlist_CollectMovable(list);
    if (list.GetCount() > 0) {
        if (entlist_CheckConstrained(list))
            selecttool_Services().DragConstrained(list, press);
        else
            entlist_DragLoop(list, press);
    }
    if (settings != nullptr)
        settings->SetShiftKeyHook(&entlist_OnShiftKey);
}

void entlist_DragLoop(kelList& list, const Pt3D& press) {
    int16_t undo = SELECT_UNDO_MOVE;
    kelList copies;
    if (gSelect != nullptr)
        gSelect->BeginEndUpdate(SEL_UPDATE_BEGIN);
    // The drag mode of the cursor state: it snaps to what does not move.
    const uint8_t savedFilter = gSCData != nullptr ? gSCData->classFilter : 0;
    if (gSCData != nullptr)
        gSCData->classFilter = 1;
    Pt3D last = press;
    g_moveHistory = nullptr;
    for (;;) {
        if (gLeaveTool != 0)
            break;
        int16_t button = 0;
        uint8_t key = INPUT_KEY_NONE;
        Pt3D current = last;
        input_GetOnePoint(0, &button, &key, &current);
        (void)button;
        if (entlist_SelectState().copyDown != 0 && copies.GetCount() == 0) {
            entlist_CopyDragList(list, copies);
            undo = SELECT_UNDO_COPY;
        }
        // The button state the event left, read without taking another
        // message: the release ends the drag where the last move put it.
        if (gLeaveTool != 0 || win_EventState().ButtonState == 0)
            break;
        const Pt3D step = current - last;
        if (std::fabs(step.x) <= SELECT_STEP_EPSILON && std::fabs(step.y) <= SELECT_STEP_EPSILON &&
            std::fabs(step.z) <= SELECT_STEP_EPSILON)
            continue;
        entlist_MoveList(copies.GetCount() > 0 ? copies : list, &undo, false, current, last);
        last = current;
        entlist_SetExtentsStale(1);
    }
    entlist_AfterSelect();
    entlist_AfterMove(copies.GetCount() > 0 ? copies : list);
    // The drag is over: a note it showed ("Dragging copies...") gives way to the prompt.
    if (copies.GetCount() > 0)
        status_Port().ui_ShowStatus(5, 0, "");
    if (gSCData != nullptr) {
        gSCData->classFilter = savedFilter;
        gSCData->Reset(1);
    }
    if (gSelect != nullptr)
        gSelect->BeginEndUpdate(SEL_UPDATE_END);
}

bool entlist_MoveNeedsConfirm(double distance, double diagonal) {
    const PrefsPort& prefs = prefs_Port();
    if (!prefs.ConfirmMove())
        return false;
    double minimum = prefs.MinLength();
    const int16_t unit = UNIT_GetDocumentUnit();
    if (unit != 1)
        minimum = UNIT_FromDisplay(minimum, unit);
    return static_cast<double>(prefs.MovePercent()) / 100.0 * diagonal < distance && distance > minimum;
}

void entlist_MoveList(kelList& list, int16_t* undo, bool quiet, const Pt3D& to, const Pt3D& from) {
    const int16_t state = undo != nullptr ? *undo : SELECT_UNDO_NONE;
    UndoList* history = undo_GetCurrent();
    if (state != SELECT_UNDO_NONE && history != nullptr) {
        // A copy started in the middle of a drag: what moved so far is its own
        // command, and the copies start the next.
        if (OwnOpenCommand() != nullptr)
            history->CloseList();
        history->InitList(Text(SELECT_TEXT_MOVE_UNDO).c_str(), 1);
        g_moveHistory = history;
        g_moveTotal = Pt3D();
        if (state == SELECT_UNDO_COPY) {
            for (int32_t i = 0; i < list.GetCount(); ++i) {
                auto* entity = static_cast<EntData*>(list.GetAt(i));
                if (entity != nullptr && entity->Flags().IsSelected() != 0)
                    entity->Undo(UNDO_REMOVE, kNewEntityFlags);
            }
        }
    }
    const Pt3D offset = to - from;
    const Matrix3D step = Translation(offset);

    SelectToolState& st = entlist_SelectState();
    st.moveWarnPending = entlist_MoveNeedsConfirm(offset.Length(), xform_ListDiagonal(list)) ? 1 : 0;
    g_moveTotal += offset;
    if (OwnOpenCommand() != nullptr)
        undo_SaveXformMatrix(Translation(g_moveTotal));

    for (int32_t i = 0; i < list.GetCount(); ++i) {
        auto* entity = static_cast<EntData*>(list.GetAt(i));
        if (entity == nullptr)
            continue;
        if (state != SELECT_UNDO_NONE && !quiet && gSCData != nullptr)
            SCData::FreeSnapCache(entity);
        const uint8_t selected = entity->Flags().IsSelected();
        entity->Flags().SetSelected(0);
        if (!quiet)
            entlist_XorDraw(entity);
        EntData* moved = entity;
        inst_MakeTransformed(entity, &moved, step, true, true, 0);
        if (moved == nullptr)
            moved = entity;
        if (state != SELECT_UNDO_NONE)
            entlist_RecordMoveUndo(moved);
        if (moved == entity) {
            entity->Transform(1, step);
        } else {
            if (entity->Type() == ENT_ASURF)
                xform_MoveRenderLinks(entity, moved);
            list.SetAt(i, moved);
        }
        moved->Flags().SetSelected(selected);
        if (!quiet)
            entlist_XorDraw(moved);
    }
    if (undo != nullptr)
        *undo = SELECT_UNDO_NONE;
}

void entlist_RecordMoveUndo(EntData* entity) {
    if (entity == nullptr)
        return;
    const uint8_t subtype = entity->IsSubType();
    switch (entity->Category()) {
        case ENT_SURF:
            if (subtype == kSurfaceActiveSubtype)
                entity->Undo(UNDO_MISC_DATA, 0);
            [[fallthrough]];
        case ENT_SOLID:
            if (entity->Type() == ENT_SOLID && subtype == INST_SOLID_SUBTYPE)
                undo_SaveXform(entity);
            else if (entity->Type() == ENT_SOLID && subtype == kSolidMiscSubtype)
                entity->Undo(UNDO_MISC_DATA, 0);
            else if (!entity->HasPoints())
                undo_SaveXform(entity);
            else
                entity->Undo(UNDO_PTS, 0);
            return;
        case ENT_ASURF:
            if (subtype == kSurfaceMarkedSubtype)
                entity->PointMarks().empty() ? (void)undo_SaveXform(entity) : (void)entity->Undo(UNDO_PTS, 0);
            else if (subtype == INST_SURFACE_SUBTYPE || subtype == kSurfaceXformSubtype ||
                     !entity->HasPoints())
                undo_SaveXform(entity);
            else
                entity->Undo(UNDO_PTS, 0);
            return;
        case ENT_GROUP:
            undo_SaveXform(entity);
            return;
        case ENT_DIMENSION:
            entity->Undo(UNDO_MISC_DATA, 0);
            return;
        default:
            entity->Undo(UNDO_PTS, 0);
            return;
    }
}

void entlist_XorDraw(EntData* entity) {
    if (entity == nullptr)
        return;
    // The exclusive-or drawing mode shows the entity's area again through
    // the redraw pipeline, so the picture after the drag is the model's.
    entity->DrawAs(5);
}

void entlist_CopyPlain(EntData* entity, kelList& copies) {
    EntData* copy = entity->Clone(Matrix3D());
    Deselect(entity);
    if (copy == nullptr)
        return;
    selecttool_Services().CopyAttributes(*entity, *copy);
    selecttool_Services().PassRenderProps(*entity, *copy);
    if (!AppendToModel(copy))
        return;
    copies.Add(copy);
    SelectCopy(copy);
}

void entlist_CopyAsInstance(EntData* entity, kelList& copies) {
    EntData* instance = nullptr;
    if (inst_MakeInstance(entity, &instance, Matrix3D()) == 0 || instance == nullptr || instance == entity)
        return;
    if (!AppendToModel(instance))
        return;
    copies.Add(instance);
    selecttool_Services().PassRenderProps(*entity, *instance);
    SelectCopy(instance);
}

void entlist_CopyDragList(kelList& list, kelList& copies) {
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        auto* entity = static_cast<EntData*>(list.GetAt(i));
        if (entity == nullptr)
            continue;
        if (entity->Flags().IsSelected() == 0) {
            // Taken for its point marks: it moves, it is never copied.
            copies.Add(entity);
            continue;
        }
        const int32_t mode = CopyModeOf(*entity);
        if (mode == SELECT_COPY_PLAIN || mode == SELECT_COPY_PLAIN_TOO) {
            entlist_CopyPlain(entity, copies);
        } else if (mode == SELECT_COPY_INSTANCE) {
            entlist_CopyAsInstance(entity, copies);
            Deselect(entity);
        } else {
            LOGGER_Error("CopyDragList: undefined CopyMode", "modeling/cad_entities/core/entlist", __LINE__);
            Deselect(entity);
        }
    }
}

void entlist_AfterMove(kelList& list) {
    SelectToolState& st = entlist_SelectState();
    if (UndoList* history = OwnOpenCommand(); history != nullptr) {
        // Regeneration and the question run while the move's command is still
        // open: what regeneration changes is recorded in it, and a failure or
        // a refusal abandons exactly this command.
        bool keep = gLeaveTool != 0 || xform_RegenerateDependents(&list, 0);
        if (keep && gLeaveTool == 0 && st.moveWarnPending != 0)
            keep = msgbox_Run(Text(XFORM_TEXT_CONFIRM_MOVE).c_str(), Text(XFORM_TEXT_CONFIRM_TITLE).c_str(),
                              MSGBOX_YES_NO) != 0;
        if (keep)
            history->CloseList();
        else
            history->AbortOpen();
    }
    g_moveHistory = nullptr;
    st.moveWarnPending = 0;
    win2d_SetPenStyle(1, 1, 1);
}

int16_t entlist_NudgeList(kelList& list, uint8_t key) {
    const double distance = prefs_Port().NudgeDistance();
    if (key == SELECT_KEY_NONE || distance == 0.0 || ActivePlane == nullptr)
        return 0;
    const bool shift = globals != nullptr && globals->KeyState(KEY_SHIFT_STATE) != 0;
    const double d = shift ? distance * 10.0 : distance;
    // Drawing views move on the sheet, whose plane is the world's x and y whatever work
    // plane the active view brought with it.
    bool views = list.GetCount() > 0;
    for (int32_t i = 0; i < list.GetCount() && views; ++i) {
        const auto* entity = static_cast<const EntData*>(list.GetAt(i));
        views = entity != nullptr && entity->Type() == ENT_AUXVIEW;
    }
    const Pt3D xAxis = views ? Pt3D(1, 0, 0) : ActivePlane->GetXAxis();
    const Pt3D yAxis = views ? Pt3D(0, 1, 0) : ActivePlane->GetYAxis();
    Pt3D axis;
    double length = 0.0;
    switch (key) {
        case INPUT_KEY_UP:
            axis = yAxis;
            length = d;
            break;
        case INPUT_KEY_DOWN:
            axis = yAxis;
            length = -d;
            break;
        case INPUT_KEY_LEFT:
            axis = xAxis;
            length = -d;
            break;
        case INPUT_KEY_RIGHT:
            axis = xAxis;
            length = d;
            break;
        default:
            return 0;
    }
    const double norm = axis.Length();
    if (norm <= 0.0)
        return 0;
    const Pt3D offset = axis * (length / norm);
    int16_t undo = SELECT_UNDO_MOVE;
    g_moveHistory = nullptr;
    entlist_MoveList(list, &undo, true, offset, Pt3D());
    return 1;
}

void entlist_Nudge(uint8_t key) {
    kelList list;
    entlist_CollectMovable(list);
    // With nothing selected the drawing view picked on the sheet (the active one) moves.
    if (list.GetCount() == 0 && globals != nullptr && IsLive(globals->ActiveDrawingView) &&
        globals->ActiveDrawingView->IsVisible())
        list.Add(globals->ActiveDrawingView);
    if (list.GetCount() == 0)
        return;
    ScreenRect old;
    const bool hadOld = ListScreenRect(list, &old);
    if (entlist_NudgeList(list, key) != 0) {
        InvalidateMoved(list, hadOld, old);
        entlist_AfterMove(list);
    }
}
