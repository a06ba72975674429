// Join Curve (see join_tool.h).
#include "modeling/tools/trim/join_tool.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curveclip/trim_join.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/editbar/editbar.h"
#include "modeling/ports/beep_port.h"
#include "modeling/ports/message_port.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/pick_request.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/trim/divide_break.h"
#include "modeling/tools/trim/trim_compute.h"
#include "modeling/tools/trim/trim_state.h"
#include "modeling/undo/hook/undo.h"

namespace {

// The loop in join_Tool sends each pick one of three ways. Two curves go to join_ConnectPicked
// while joinMode is 0 and to join_ReplaceByJoined while it is 1; more than two go to
// join_ConnectAll while it is 0. The connecting paths end in join_MoveEnd, which shifts one end of
// an existing curve, while the replacing path deletes both curves and adds a new one. join_MoveEnd
// and the gap searches record undo data without opening a command, so they must run inside
// trim_OneCommand. joinMode and joinTolerance sit in the shared TrimState, which the control hook
// and the edit bar callback write.
constexpr int kFilterCurves = 1;

// Reads the curve at parameters 0 and 1. The outputs count only when the answer is true: a failure
// at the end may come after start was written.
bool EndPoints(EntData* e, Pt3D* start, Pt3D* end) {
    CurveClass* c = curve_Cast(e);
    return c != nullptr && c->Evaluate(1, 0.0, start, nullptr) != 0 && c->Evaluate(1, 1.0, end, nullptr) != 0;
}

}  // namespace

// Text without a number reads as 0 and passes the test, so it sets the tolerance to 0.
void join_ParseTolerance(const std::string& text) {
    const double value = trim_ReadNumber(text);
    if (value < 0.0) {
        beep_Port().win_Beep();
        return;
    }
    trim_State().joinTolerance = value;
}

// joinMode changes on a new stamp only: with joinLastControl at 3, a stamp of 7 turns the mode on,
// and further calls with 7 do nothing until a call with down 0 and stamp 0 or -1 turns it off.
int16_t join_CtrlHook(int16_t down) {
    TrimState& s = trim_State();
    const int32_t stamp = drawtool_ControlStamp();
    if (down == 0 && (stamp == -1 || stamp == 0)) {
        s.joinMode = 0;
        drawtool_Status(5, 0);
    } else if (stamp != s.joinLastControl) {
        s.joinLastControl = stamp;
        drawtool_Status(4, TRIM_TEXT_JOIN_MODE);
        s.joinMode = 1;
    }
    return 1;
}

int16_t join_MoveEnd(EntData* curve, const Pt3D& point, int16_t end, bool beep) {
    Pt3D s, e;
    if (!EndPoints(curve, &s, &e))
        return 0;
    // This test comes before any drawing or recording, so an end already in place leaves no undo
    // data.
    if (Pt3D_Distance(end == JOIN_START ? s : e, point) < JOIN_TOUCHING)
        return 0;
    // The smaller of the two counts bounds every index below, so a write stays inside the
    // allocated points.
    const int32_t n = std::min(curve->NumDefPts(), curve->AllocatedPts());
    curve->DrawAs(0);
    bool moved = false;
    switch (curve->Type()) {
        case ENT_LINE:
        case ENT_SPLINE:
            if (n < 1)
                break;
            // The points are recorded before the write; afterwards the old end would be lost to
            // undo.
            curve->Undo(UNDO_PTS, 0);
            curve->AccessPts(ENT_PTS_START)[end == JOIN_START ? 0 : n - 1] = point;
            moved = true;
            break;
        case ENT_CIRCLE: {
            curve->Undo(UNDO_MISC_DATA, 0);
            curve->Undo(UNDO_PTS, 0);
            Pt3D target = point;
            moved = curve_Cast(curve)->MoveEndTo(&target, end == JOIN_START ? 1 : 2) != 0;
            break;
        }
        case ENT_CONIC:
            if (n < 2)
                break;
            curve->Undo(UNDO_PTS, 0);
            // A conic keeps its two ends in points 0 and 1, so the end is not at n - 1 as it is
            // for a line or spline.
            curve->AccessPts(ENT_PTS_START)[end == JOIN_START ? 0 : 1] = point;
            moved = true;
            break;
        case ENT_BSPL: {
            curve->Undo(UNDO_PTS, 0);
            Pt3D* p = curve->AccessPts(ENT_PTS_START);
            const uint8_t sub = curve->IsSubType();
            if (sub == BSPL_CONTROL_POINTS && n >= 1) {
                p[end == JOIN_START ? 0 : n - 1] = point;
                moved = true;
            } else if (sub == BSPL_HANDLES && n >= 2) {
                // Each end carries its handle along.
                const int32_t h = n / 2;
                // The first half holds the points and the second half their handles: with n = 8, h
                // is 4, the start pairs point 0 with handle 4 and the end pairs point 3 with
                // handle 7.
                const int32_t at = end == JOIN_START ? 0 : h - 1;
                const int32_t handle = end == JOIN_START ? h : n - 1;
                // The offset is taken before p[at] is overwritten, so the handle keeps its
                // direction and length from the moved end.
                const Pt3D d = p[handle] - p[at];
                p[at] = point;
                p[handle] = point + d;
                moved = true;
            } else if (sub == BSPL_THROUGH_POINTS && n >= 3) {
                // Here the two end handles follow the through points: with n = 6 the points are 0
                // to 3, handle 4 belongs to point 0 and handle 5 to point 3.
                const int32_t at = end == JOIN_START ? 0 : n - 3;
                const int32_t handle = end == JOIN_START ? n - 2 : n - 1;
                const Pt3D d = p[handle] - p[at];
                p[at] = point;
                p[handle] = point + d;
                moved = true;
            }
            break;
        }
        default:
            break;
    }
    // Update's answer decides only whether the status and beep are given; the return value rests
    // on moved alone.
    if (curve->Update() != 0 && moved) {
        const std::string text = IString_Text(TRIM_TEXT_JOIN_TITLE);
        drawtool_Status(1, TRIM_TEXT_JOIN_TITLE);
        if (beep)
            beep_Port().win_Beep();
    }
    curve->DrawAs(1);
    return moved ? 1 : 0;
}

// The first gap in code order wins, not the smallest: with a tolerance of 0.005, start-end at
// 0.004 and end-start at 0.001 give 2.
int16_t join_EndGap(EntData* x, EntData* y, double tolerance) {
    if (curve_Cast(x) == nullptr || curve_Cast(y) == nullptr)
        return 0;
    Pt3D xs, xe, ys, ye;
    if (!EndPoints(x, &xs, &xe) || !EndPoints(y, &ys, &ye))
        return 0;
    // A curve whose own ends touch is closed and has no free end to join.
    if (Pt3D_Distance(xs, xe) < JOIN_TOUCHING || Pt3D_Distance(ys, ye) < JOIN_TOUCHING)
        return 0;
    const double d[4] = {Pt3D_Distance(xs, ys), Pt3D_Distance(xs, ye), Pt3D_Distance(xe, ys),
                         Pt3D_Distance(xe, ye)};
    for (int i = 0; i < 4; ++i)
        if (d[i] > JOIN_TOUCHING && d[i] < tolerance)
            return static_cast<int16_t>(i + 1);
    return 0;
}

bool join_ReplaceByJoined(EntData* a, EntData* b, double tolerance) {
    EntData* joined = nullptr;
    // The joined curve is built before the command opens, so a pair that cannot be joined leaves
    // both curves and the undo list alone.
    if (join_JoinPair(a, b, tolerance, &joined) == 0 || joined == nullptr)
        return false;
    bool added = false;
    trim_OneCommand(TRIM_TEXT_JOIN_UNDO, [&] {
        trim_DeleteRecorded(a);
        trim_DeleteRecorded(b);
        // Reading a after its deletion works because trim_DeleteRecorded only marks it; the
        // attributes must be set before trim_AddRecorded draws the new curve.
        EntData::CopyAttributes(a, joined);
        added = trim_AddRecorded(joined);
        return true;
    });
    // A curve that was not added is in no list and still belongs to this function.
    if (!added)
        delete joined;
    return added;
}

void join_ConnectPicked(EntData* a, EntData* b, const Pt3D& pickA, const Pt3D& pickB, bool beep) {
    Pt3D p = pickA, q = pickB;
    // a gives the target and b moves. The picks swap with their curves, because each parameter
    // below is found from a curve's own pick.
    if (!b->HasPoints() && a->HasPoints()) {
        std::swap(a, b);
        std::swap(p, q);
    }
    if (!b->HasPoints()) {
        message_Port().MessageBox(1, IString_Text(TRIM_TEXT_JOIN_NO_POINTS),
                                  IString_Text(TRIM_TEXT_JOIN_TITLE));
        return;
    }
    CurveClass* ca = curve_Cast(a);
    CurveClass* cb = curve_Cast(b);
    if (ca == nullptr || cb == nullptr)
        return;
    double ta = 0.0, tb = 0.0;
    // The nearer end is judged by parameter, not distance: 0.7 means the end, while 0.3 and
    // exactly 0.5 mean the start.
    ca->ClosestPoint(0, p, nullptr, nullptr, &ta);
    cb->ClosestPoint(0, q, nullptr, nullptr, &tb);
    Pt3D target;
    ca->Evaluate(1, ta > 0.5 ? 1.0 : 0.0, &target, nullptr);
    trim_OneCommand(TRIM_TEXT_JOIN_UNDO,
                    [&] { return join_MoveEnd(b, target, tb > 0.5 ? JOIN_END : JOIN_START, beep) != 0; });
}

namespace {

// Tries to close the gap of one ordered pair; the move when one was made.
bool ClosePair(EntData* x, EntData* y, double tolerance, bool beep, JoinMove* move) {
    // The hashed search also offers a curve to itself, since its own ends lie in the cells it
    // looks in.
    if (x == y)
        return false;
    const int16_t code = join_EndGap(x, y, tolerance);
    if (code == 0 || !x->HasPoints() || !y->HasPoints())
        return false;
    Pt3D xs, xe;
    EndPoints(x, &xs, &xe);
    // Decodes join_EndGap: x stays and y moves. Code 3, for example, is x's end against y's start,
    // so y's start goes to xe.
    const Pt3D point = code <= 2 ? xs : xe;
    const int16_t end = code == 1 || code == 3 ? JOIN_START : JOIN_END;
    if (join_MoveEnd(y, point, end, beep) == 0)
        return false;
    *move = JoinMove{y, end, point};
    return true;
}

// The curves' current ends in cells of the tolerance.
class EndCells {
  public:
    // The cell size must be above 0, as CellOf divides by it; join_CloseGaps returns early for
    // smaller tolerances.
    explicit EndCells(double cell) : cell_(cell) {}
    void Insert(const Pt3D& p, int32_t index) { cells_[Key(p)].push_back(index); }
    // p must be the point the index was inserted with, or the wrong cell is searched. A curve with
    // both ends in one cell loses both entries at once.
    void Remove(const Pt3D& p, int32_t index) {
        auto it = cells_.find(Key(p));
        if (it == cells_.end())
            return;
        auto& v = it->second;
        v.erase(std::remove(v.begin(), v.end(), index), v.end());
    }
    // The indices with an end in the cells around p.
    void Near(const Pt3D& p, std::vector<int32_t>* out) const {
        const Cell c = CellOf(p);
        // Cells are as wide as the tolerance, so two ends closer than that differ by at most one
        // cell per axis. At 0.005, x = 0.0049 is in cell 0 and 0.0051 in cell 1, though they are
        // only 0.0002 apart.
        for (int64_t dz = -1; dz <= 1; ++dz)
            for (int64_t dy = -1; dy <= 1; ++dy)
                for (int64_t dx = -1; dx <= 1; ++dx) {
                    auto it = cells_.find(Pack({c.x + dx, c.y + dy, c.z + dz}));
                    if (it != cells_.end())
                        out->insert(out->end(), it->second.begin(), it->second.end());
                }
    }

  private:
    struct Cell {
        int64_t x, y, z;
    };
    Cell CellOf(const Pt3D& p) const {
        return {static_cast<int64_t>(std::floor(p.x / cell_)), static_cast<int64_t>(std::floor(p.y / cell_)),
                static_cast<int64_t>(std::floor(p.z / cell_))};
    }
    // Two cells may share a key. That only adds candidates, because ClosePair measures the true
    // distances.
    static uint64_t Pack(const Cell& c) {
        uint64_t h = 0xcbf29ce484222325ull;
        for (int64_t v : {c.x, c.y, c.z})
            h = (h ^ static_cast<uint64_t>(v)) * 0x100000001b3ull;
        return h;
    }
    uint64_t Key(const Pt3D& p) const { return Pack(CellOf(p)); }
    double cell_;
    std::unordered_map<uint64_t, std::vector<int32_t>> cells_;
};

}  // namespace

std::vector<JoinMove> join_CloseGapsByScan(const std::vector<EntData*>& curves, double tolerance) {
    std::vector<JoinMove> moves;
    for (EntData* x : curves)
        for (EntData* y : curves) {
            JoinMove move{};
            // Only the first move made gets the beep, since moves is empty just until then.
            if (ClosePair(x, y, tolerance, moves.empty(), &move))
                moves.push_back(move);
        }
    return moves;
}

std::vector<JoinMove> join_CloseGaps(const std::vector<EntData*>& curves, double tolerance) {
    std::vector<JoinMove> moves;
    // The negated test also turns away a NaN tolerance, which would otherwise become the cell
    // size.
    if (!(tolerance > JOIN_TOUCHING))
        return moves;  // no gap lies above 1e-14 and below the tolerance
    const auto n = static_cast<int32_t>(curves.size());
    std::vector<Pt3D> starts(curves.size()), ends(curves.size());
    std::vector<bool> hasEnds(curves.size(), false);
    EndCells cells(tolerance);
    for (int32_t i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        hasEnds[k] = EndPoints(curves[k], &starts[k], &ends[k]);
        if (!hasEnds[k])
            continue;
        cells.Insert(starts[k], i);
        cells.Insert(ends[k], i);
    }
    std::vector<int32_t> near;
    for (int32_t i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (!hasEnds[k])
            continue;
        // Only the curves moved within this row change, each once at its
        // turn, so the candidates found now are all the row can close.
        near.clear();
        cells.Near(starts[k], &near);
        cells.Near(ends[k], &near);
        // Ascending order visits candidates as the plain scan does, and a curve found through
        // several cells is tried once per row.
        std::sort(near.begin(), near.end());
        near.erase(std::unique(near.begin(), near.end()), near.end());
        for (int32_t j : near) {
            const auto m = static_cast<std::size_t>(j);
            JoinMove move{};
            if (!ClosePair(curves[k], curves[m], tolerance, moves.empty(), &move))
                continue;
            moves.push_back(move);
            // The old ends must leave the cells before EndPoints overwrites them, because the cell
            // is found from the stored point. Later rows then search with the new ends.
            cells.Remove(starts[m], j);
            cells.Remove(ends[m], j);
            EndPoints(curves[m], &starts[m], &ends[m]);
            cells.Insert(starts[m], j);
            cells.Insert(ends[m], j);
        }
    }
    return moves;
}

void join_ConnectAll(const PickRequest&, double tolerance) {
    kelList list;
    // The selection is copied before it is cleared; in the other order there would be nothing left
    // to collect.
    selection_Port().CollectSelected(false, &list);
    selection_Port().DeselectAll(true);
    std::vector<EntData*> curves;
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        auto* e = static_cast<EntData*>(list.GetAt(i));
        if (e != nullptr && e->IsVisible() && e->Flags().DeleteState() == ENT_LIVE)
            curves.push_back(e);
    }
    if (curves.size() < 2)
        return;
    trim_OneCommand(TRIM_TEXT_JOIN_UNDO, [&] { return !join_CloseGaps(curves, tolerance).empty(); });
}

void join_Tool() {
    TrimState& s = trim_State();
    const double value = s.joinTolerance;
    const uint8_t kind = EDITBAR_LENGTH;
    EditBar_SetValues(1, {IString_Text(TRIM_TEXT_JOIN_TOLERANCE)}, &value, &kind);
    EditBar_Setup(
        [](const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) -> int16_t {
            if (live == 0)
                join_ParseTolerance(texts[0]);
            return 0;
        },
        false);
    PickRequest request = gSelect != nullptr ? gSelect->SelectionMask : PickRequest();
    SelectFilter::Set(request, kFilterCurves, SELFILTER_ONLY);
    SelectFilter::Set(request, ENT_POINT, SELFILTER_CLEAR);
    request.minimumCount = 2;
    request.shiftHint = 0;
    if (globals != nullptr)
        globals->SetControlKeyHook(join_CtrlHook);
    s.joinMode = 0;
    while (gLeaveTool == 0) {
        drawtool_Status(1, TRIM_TEXT_JOIN_PROMPT);
        if (gSelect == nullptr || !pick_PickEntities(*gSelect, request, false) || gLeaveTool != 0)
            continue;
        const int32_t selected = gSelect->Count();
        // join_ConnectAll clears the selection itself. It runs with the fixed gap, so the
        // tolerance typed in the edit bar affects only the replacing path.
        if (s.joinMode == 0 && selected > 2) {
            join_ConnectAll(request, JOIN_CONNECT_ALL_GAP);
            continue;
        }
        if (selected == 2) {
            const PickResult first = gSelect->Record(0);
            const PickResult second = gSelect->Record(1);
            if (first.entity != nullptr && second.entity != nullptr) {
                if (s.joinMode == 0)
                    join_ConnectPicked(first.entity, second.entity, first.Point(0), second.Point(0), true);
                else
                    join_ReplaceByJoined(first.entity, second.entity, s.joinTolerance);
            }
        }
        selection_Port().DeselectAll(true);
    }
    // The hook and edit bar were installed for this loop and are taken down once it ends.
    if (globals != nullptr)
        globals->SetControlKeyHook(nullptr);
    EditBar_Setup(nullptr, true);
}
