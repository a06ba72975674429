// Dragging a dimension's text during a tool's input (see dimtool_drag.h).
#include "modeling/tools/dimensions/dimtool_drag.h"

#include <algorithm>
#include <cmath>

#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/display/view/view.h"
#include "modeling/input/input_cursor.h"
#include "modeling/input/input_event.h"
#include "modeling/math/matrix3d.h"
#include "modeling/math/outline.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/dimensions/dimtool_state.h"
#include "modeling/tools/dimensions/dimtool_value.h"
#include "modeling/undo/hook/undo_types.h"
#include "modeling/undo/undolist.h"
#include "modeling/windows/winevents.h"

namespace {

// Lets a dimension's text be dragged while a tool is waiting for input. dimtool_TrackTextDrag
// watches the cursor as long as it rests on the text and hands over to dimtool_DragText when a
// button is pressed there. That follows the button, moving the text through MoveText and gathering
// the whole drag in one undo list. Both loops also end when gLeaveTool is set.
bool InTextBox(const Pt3D& point, DimenClass& dimension) {
    Pt3D box[5];
    if (dimension.GetTextBox(0, box) == 0)
        return false;
    const Pt3D normal = dimension.Style.PlaneNormal;
    return GEOM_PointInPolygon(point, &normal, box, 4);
}

bool OverText(const Pt3D& point, DimenClass& dimension) {
    // dimtool_IsOverText tests only the value piece's screen rectangle. The box in the dimension
    // plane is the second chance, for instance when there is no value piece.
    return dimtool_IsOverText(point, dimension, 0) != 0 || InTextBox(point, dimension);
}

}  // namespace

int16_t dimtool_IsOverText(const Pt3D& point, DimenClass& dimension, int16_t) {
    TextClass* piece = dimension.GetPiece(DIM_PIECE_VALUE);
    if (piece == nullptr || gCurView == nullptr)
        return 0;
    Pt3D lo, hi;
    piece->GetExtents(0, &lo, &hi);
    // Written as a negated test, this rejects inverted extents and also NaN, for which each
    // comparison is false.
    if (!(lo.x <= hi.x && lo.y <= hi.y))
        return 0;
    int16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0, px = 0, py = 0;
    gCurView->PointToScreen(lo, &x0, &y0);
    gCurView->PointToScreen(hi, &x1, &y1);
    gCurView->PointToScreen(point, &px, &py);
    // The corners can swap order on the screen, where y may run downwards: lo at y 300 and hi at y
    // 280 must give the range 280 to 300.
    return px >= std::min(x0, x1) && px <= std::max(x0, x1) && py >= std::min(y0, y1) &&
                   py <= std::max(y0, y1)
               ? 1
               : 0;
}

namespace {

// Moves the text by the vector: erased where it was, drawn highlighted where it goes.
void MoveText(DimenClass& dimension, const Pt3D& delta) {
    dimension.DrawAs(-2);
    if (dim_IsLinearKind(dimension.Kind()) && dimension.PointMarks().empty() && dimension.NumDefPts() == 3) {
        // A linear dimension moves its text point and re-places its dimension
        // line itself; the full regeneration waits for the release.
        Matrix3D move;
        move.Translate(delta.x, delta.y, delta.z);
        dimension.Transform(1, move);
    } else {
        // Other dimensions shift definition point 2, if they have one, and are regenerated in full
        // at every step.
        if (Pt3D* p = dimension.AccessPts(2))
            *p += delta;
        dimension.Update();
    }
    dimension.Flags().SetSelected(1);
    dimension.DrawAs(2);
}

bool IsZero(const Pt3D& v) {
    return std::fabs(v.x) < 1e-9 && std::fabs(v.y) < 1e-9 && std::fabs(v.z) < 1e-9;
}

}  // namespace

void dimtool_DragText(DimenClass& dimension) {
    UndoList* history = undo_GetCurrent();
    const std::string name = dimtool_Text(DIMTOOL_UNDO_DRAG);
    // Without a history, or when InitList refuses, the text still moves but nothing is recorded.
    // The flag guards the later uses of history.
    const bool open = history != nullptr && history->InitList(name.c_str(), 1) != 0;
    if (open)
        dimension.Undo(UNDO_MISC_DATA, 0);
    InputEvent events(1, 1);
    Pt3D start, last;
    bool first = true;
    bool moved = false;
    // The screen shows the text at most once a tick: moves that come faster
    // are gathered into the next one, and the last is always shown.
    int64_t shownTick = -1;
    while (gLeaveTool == 0) {
        Pt3D at;
        const int16_t button = events.NextEvent(&at);
        // The first event only sets the origin, so the text does not jump to the cursor when the
        // drag begins.
        if (first) {
            start = last = at;
            first = false;
        }
        // Leaves before the position is stored, so the text ends at the last event that still had
        // the button down.
        if (button == 0)
            break;
        last = at;
        const Pt3D delta = at - start;
        const int64_t tick = win_GetTicks();
        // A skipped move leaves start unchanged, so its distance is not lost: with start at x 0,
        // moves to 2 and 5 in an already shown tick are skipped, and 6 in the next tick moves the
        // text by 6.
        if (IsZero(delta) || tick == shownTick)
            continue;
        MoveText(dimension, delta);
        shownTick = tick;
        start = at;
        moved = true;
    }
    // Catches up with what the last skipped moves left over.
    if (!IsZero(last - start)) {
        MoveText(dimension, last - start);
        moved = true;
    }
    // The full regeneration that MoveText postpones for linear dimensions.
    dimension.Update();
    dimension.DrawAs(1);
    if (open) {
        // A press without movement leaves no undo command. A drag that returns to its starting
        // place still counts as moved.
        if (moved)
            history->CloseList();
        else
            history->AbortOpen();
    }
}

int16_t dimtool_TrackTextDrag(DimenClass* dimension, const Pt3D& point) {
    if (dimension == nullptr || dimension->NumDefPts() < 2 || !dimtool_IsLive(dimension))
        return 0;
    if (!OverText(point, *dimension))
        return 0;
    const int16_t before = input_StoredCursor();
    win_SetCursorShape(DIMTOOL_CURSOR_TEXT);
    bool dragged = false;
    InputEvent events(1, 1);
    Pt3D at = point;
    while (gLeaveTool == 0) {
        const int16_t button = events.NextEvent(&at);
        // The cursor shape can change while events are handled, so it is set again whenever it
        // differs.
        if (input_StoredCursor() != DIMTOOL_CURSOR_TEXT)
            win_SetCursorShape(DIMTOOL_CURSOR_TEXT);
        // Tested before the button, so a press that lands off the text ends the tracking and
        // starts no drag.
        if (!OverText(at, *dimension))
            break;
        if (button != 0) {
            dimtool_DragText(*dimension);
            dragged = true;
            break;
        }
    }
    // Every way out of the loop comes through here, so the tool gets its own cursor back.
    win_SetCursorShape(before);
    return dragged ? 1 : 0;
}
