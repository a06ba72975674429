// Extrude Curve and Revolve Curve (see curvetool_sweep.h).
#include "modeling/tools/curves/curvetool_sweep.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_map>

#include "modeling/base/istring.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/circle_construct.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/input/input_cursor.h"
#include "modeling/input/input_event.h"
#include "modeling/math/matrix3d.h"
#include "modeling/ports/beep_port.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/pick_request.h"
#include "modeling/selection/pick_result.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/curves/curvetool_state.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undolist.h"

namespace {

// Sweeps picked curves along a vector or around an axis, leaving the sources in place. Both tools
// loop until the user leaves: pick curves, take two points, then build clones and joining lines or
// arcs, all of which pass through AddRecorded so that they land in the open undo command. The
// extrusion also keeps its sources, base point and command in the shared state, so that a vector
// typed on the bar can replace the last result. For the revolution, typed values only set up the
// next pass.
constexpr int kFilterCurves = 1;
constexpr int16_t kCursorPoints = 87;
constexpr int16_t kCursorDefault = 38;
constexpr int16_t kLengthField = 3;
constexpr double kSame = DRAWTOOL_SAME_POINT;

bool Same(const Pt3D& a, const Pt3D& b) {
    return drawtool_SamePoint(a, b);
}

// "%lf" of a field: 0 when the text holds no number.
double Read(const std::string& text) {
    double value = 0.0;
    // Leading digits are enough, so "12abc" reads as 12; an infinity or a NaN that sscanf accepts
    // becomes 0 like plain text.
    if (std::sscanf(text.c_str(), "%lf", &value) != 1 || !std::isfinite(value))
        return 0.0;
    return value;
}

void ShowExtrudeBar() {
    const CurveToolState& s = crvutil_State();
    const double values[4] = {s.extrudeDx, s.extrudeDy, s.extrudeDz, s.extrudeLength};
    const uint8_t kinds[4] = {EDITBAR_VECTOR_X, EDITBAR_VECTOR_X + 1, EDITBAR_VECTOR_X + 2, EDITBAR_LENGTH};
    EditBar_SetValues(4,
                      {IString_Text(CRVUTIL_TEXT_DX), IString_Text(CRVUTIL_TEXT_DY),
                       IString_Text(CRVUTIL_TEXT_DZ), IString_Text(CRVUTIL_TEXT_LENGTH)},
                      values, kinds);
    EditBar_SetActiveField(kLengthField);
}

// The request of both tools: curves and groups, no points, one pick ends it.
PickRequest CurveRequest() {
    PickRequest request = gSelect != nullptr ? gSelect->SelectionMask : PickRequest();
    SelectFilter::Set(request, kFilterCurves, SELFILTER_ONLY);
    SelectFilter::Set(request, ENT_POINT, SELFILTER_CLEAR);
    SelectFilter::Set(request, ENT_GROUP, SELFILTER_SET);
    request.minimumCount = 1;
    return request;
}

// The curves of the picked entities, in pick order.
std::vector<EntData*> PickedCurves() {
    std::vector<EntData*> curves;
    if (gSelect == nullptr)
        return curves;
    for (int32_t i = 0; i < gSelect->Count(); ++i)
        crvutil_CollectCurves(gSelect->Record(i).entity, &curves);
    return curves;
}

// The rubber band of an axis or an extrusion vector: a line from the first point.
int16_t RubberLine(InputEvent* record, Pt3D point, int16_t phase) {
    if (record == nullptr || record->NumPts <= 0 || record->Pts == nullptr)
        return 1;
    // The first call finds no line and makes one; the record then carries it from call to call
    // until TwoPoints deletes it.
    auto* line = dynamic_cast<LineClass*>(record->FeedbackEnt);
    if (line == nullptr) {
        line = new (std::nothrow) LineClass();
        if (line == nullptr)
            return 0;
        record->FeedbackEnt = line;
    } else if (phase != INPUT_PHASE_REDRAW) {
        // This call needs the line's old ends, so it comes before AssignPts moves them.
        line->DrawAs(-2);
    }
    const Pt3D ends[2] = {record->Pts[0], point};
    line->AssignPts(ends, 2);
    line->DrawAs(2);
    return 1;
}

// Two points with the rubber band; false when the tool was left or fewer came.
bool TwoPoints(Pt3D* a, Pt3D* b) {
    InputEvent record(2, 2);
    record.Feedback = RubberLine;
    record.input_TrackPoints(INPUT_TRACK_MIN);
    // The feedback line is removed before the result is examined, so it is freed whether two
    // points came or the tool was left.
    if (record.FeedbackEnt != nullptr) {
        record.FeedbackEnt->DrawAs(-2);
        delete record.FeedbackEnt;
        record.FeedbackEnt = nullptr;
    }
    if (gLeaveTool != 0 || record.NumPts < 2)
        return false;
    *a = record.RefPts(0);
    *b = record.RefPts(1);
    return true;
}

// Appends a new entity, updates it, records it as created into the open
// command (when one is open) and draws it; false (the caller still owns it)
// when the model refuses it.
bool AddRecorded(EntData* entity) {
    if (entity == nullptr || ModelList == nullptr || !ModelList->Append(entity))
        return false;
    entity->Update();
    UndoList* history = undo_GetCurrent();
    // Without an open command the entity still joins the model, only without an undo record, so
    // callers open their command first.
    if (history != nullptr && history->IsOpen())
        entity->Undo(UNDO_REMOVE, 0);
    entity->DrawAs(1);
    return true;
}

// A clone of the curve under the matrix, free of its group, appended and recorded.
EntData* AddClone(const EntData* curve, const Matrix3D& matrix) {
    EntData* copy = curve->Clone(matrix);
    if (copy == nullptr)
        return nullptr;
    copy->SetGroupDraw(0);
    // A refused copy still belongs to this method, so it is deleted here and the caller sees null.
    if (!AddRecorded(copy)) {
        delete copy;
        return nullptr;
    }
    return copy;
}

// The pairs' starts in cells twice the tolerance across: a start within the
// tolerance of a point lies in the point's cell or in the neighbour on the side
// of the cell's half the point lies in, so eight cells hold every candidate.
class PairCells {
  public:
    explicit PairCells(std::size_t expected) { cells_.reserve(expected); }
    void Insert(const Pt3D& p, int32_t index) {
        const Cell c = CellOf(p);
        cells_[Key(c.at[0], c.at[1], c.at[2])].push_back(index);
    }
    template <typename Fn>
    bool Any(const Pt3D& p, Fn match) const {
        const Cell c = CellOf(p);
        for (int k = 0; k < 8; ++k) {
            const int64_t x = c.at[0] + ((k & 1) ? c.side[0] : 0);
            const int64_t y = c.at[1] + ((k & 2) ? c.side[1] : 0);
            const int64_t z = c.at[2] + ((k & 4) ? c.side[2] : 0);
            // Two different cells may share a key, which costs only extra comparisons, since match
            // tests the points themselves.
            auto it = cells_.find(Key(x, y, z));
            if (it == cells_.end())
                continue;
            for (int32_t i : it->second)
                if (match(i))
                    return true;
        }
        return false;
    }

  private:
    // At this width the tolerance is half a cell, so the reach around a point touches at most two
    // cells on each axis. A narrower cell would break the eight-cell search.
    static constexpr double kCell = 2.0 * kSame;
    struct Cell {
        int64_t at[3];
        int64_t side[3];  // -1 or 1: the neighbour nearer the point
    };
    static Cell CellOf(const Pt3D& p) {
        Cell c{};
        const double v[3] = {p.x / kCell, p.y / kCell, p.z / kCell};
        for (int i = 0; i < 3; ++i) {
            // Floor, not truncation, keeps cells equally wide across zero. A scaled coordinate of
            // 3.2 lies in cell 3 with side -1, since its reach 2.7 to 3.7 touches cell 2; -0.3
            // lies in cell -1 with side 1, since its reach -0.8 to 0.2 touches cell 0.
            const double f = std::floor(v[i]);
            c.at[i] = static_cast<int64_t>(f);
            c.side[i] = v[i] - f < 0.5 ? -1 : 1;
        }
        return c;
    }
    // Folds the three indices in turn into one number; the unsigned arithmetic wraps by
    // definition, so large or negative indices are fine.
    static uint64_t Key(int64_t x, int64_t y, int64_t z) {
        uint64_t h = 0xcbf29ce484222325ull;
        for (int64_t v : {x, y, z})
            h = (h ^ static_cast<uint64_t>(v)) * 0x100000001b3ull;
        return h;
    }
    std::unordered_map<uint64_t, std::vector<int32_t>> cells_;
};

}  // namespace

// Keeps the index of each pair that matches no earlier pair, comparing every pair with all before
// it, dropped ones included. With starts A, B and C in a row 0.8 of the tolerance apart and equal
// ends, B falls to A and C falls to B, although C is 1.6 from A. Direction counts: (p, q) and (q,
// p) are different pairs.
std::vector<int32_t> crvutil_DistinctPairsByScan(const std::vector<PointPair>& pairs) {
    std::vector<int32_t> kept;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        bool seen = false;
        for (std::size_t j = 0; j < i && !seen; ++j)
            seen = Same(pairs[j].first, pairs[i].first) && Same(pairs[j].second, pairs[i].second);
        if (!seen)
            kept.push_back(static_cast<int32_t>(i));
    }
    return kept;
}

// Gives the scan's result without its quadratic comparing when the starts are spread out: only
// pairs whose start lies in a nearby cell are tested, and then on both points.
std::vector<int32_t> crvutil_DistinctPairs(const std::vector<PointPair>& pairs) {
    std::vector<int32_t> kept;
    PairCells cells(pairs.size());
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const PointPair& p = pairs[i];
        // Every earlier pair is in the cells, kept or not, as the scan compares with all.
        const bool seen = cells.Any(p.first, [&](int32_t j) {
            const PointPair& q = pairs[static_cast<std::size_t>(j)];
            return Same(q.first, p.first) && Same(q.second, p.second);
        });
        // Inserted after the search; the other way round each pair would find itself and nothing
        // would be kept.
        cells.Insert(p.first, static_cast<int32_t>(i));
        if (!seen)
            kept.push_back(static_cast<int32_t>(i));
    }
    return kept;
}

// Clones each curve moved by target - base and joins old and new ends with lines, in one undo
// command. False means that there were no curves or the vector was too short, and nothing was
// touched. True does not promise new entities, since non-curves and refused copies are skipped.
bool crvutil_Extrude(const std::vector<EntData*>& curves, const Pt3D& base, const Pt3D& target,
                     const char* undoName) {
    if (curves.empty())
        return false;
    const Pt3D v = target - base;
    if ((v).Length() < DRAWTOOL_ZERO_VECTOR)
        return false;
    UndoList* history = undo_GetCurrent();
    // Must be read before InitList, as Remember later uses it to tell this command from older
    // ones.
    const uint32_t before = history != nullptr ? history->Counter() : 0;
    const std::string name =
        undoName != nullptr ? std::string(undoName) : IString_Text(CRVUTIL_TEXT_EXTRUDE_UNDO);
    bool open = false;
    if (history != nullptr)
        open = history->InitList(name.c_str(), 1) != 0;
    Matrix3D move;
    move.Translate(v.x, v.y, v.z);
    std::vector<PointPair> pairs;
    bool first = true;
    for (EntData* curve : curves) {
        CurveClass* source = curve_Cast(curve);
        if (source == nullptr)
            continue;
        EntData* copy = AddClone(curve, move);
        if (copy == nullptr)
            continue;
        // The flag falls only after a successful copy, so if the first curve fails, the next copy
        // made takes this role.
        if (first)
            EditBar_SetEntity(copy);
        else
            selection_Port().Select(copy, false, 1, false);
        first = false;
        CurveClass* moved = curve_Cast(copy);
        // Both ends are gathered for all curves before a line is drawn, because neighbours share
        // corners: the four sides of a rectangle give eight pairs, of which four remain. A closed
        // curve starts and ends at one point and so gets one line.
        for (double t : {0.0, 1.0}) {
            Pt3D p, q;
            if (source->Evaluate(1, t, &p, nullptr) != 0 && moved != nullptr &&
                moved->Evaluate(1, t, &q, nullptr) != 0)
                pairs.emplace_back(p, q);
        }
    }
    for (int32_t i : crvutil_DistinctPairs(pairs)) {
        const PointPair& pq = pairs[static_cast<std::size_t>(i)];
        auto* line = new (std::nothrow) LineClass(&pq.first, &pq.second);
        if (line == nullptr)
            continue;
        if (!AddRecorded(line)) {
            delete line;
            continue;
        }
        selection_Port().Select(line, false, 1, false);
    }
    // Closes only a list that this call opened.
    if (open)
        history->CloseList();
    // Comes after CloseList, because Remember forgets a command whose list is still open.
    crvutil_State().extrudeCommand.Remember(history, before);
    win_SetCursorShape(kCursorDefault);
    return true;
}

// Stores the typed values and, once the entry is final, extrudes the remembered curves again from
// the same base point. A live call stops after storing.
int16_t crvutil_ExtrudeBarApply(const EditBarTexts& texts, const uint8_t*, int16_t field, int16_t live) {
    CurveToolState& s = crvutil_State();
    const double dx = Read(texts[0]), dy = Read(texts[1]), dz = Read(texts[2]);
    double length = Read(texts[3]);
    // A typed component makes the length follow, so 3, 4, 0 gives 5; a typed length is kept and
    // scales the vector further down.
    if (field != kLengthField)
        length = std::sqrt(dx * dx + dy * dy + dz * dz);
    s.extrudeDx = dx;
    s.extrudeDy = dy;
    s.extrudeDz = dz;
    s.extrudeLength = length;
    if (live != 0)
        return 0;
    const Pt3D v(dx, dy, dz);
    // A zero vector has no direction to scale and would divide by zero below, so it ends here with
    // a beep.
    if ((dx == 0.0 && dy == 0.0 && dz == 0.0) || (field == kLengthField && length == 0.0) ||
        (v).Length() < DRAWTOOL_ZERO_VECTOR) {
        beep_Port().win_Beep();
        return 0;
    }
    std::vector<EntData*> curves;
    // The remembered sources are not owned and may have been deleted since the extrusion, so dead
    // ones are left out.
    for (EntData* e : s.extrudeList)
        if (crvutil_IsLive(e))
            curves.push_back(e);
    if (curves.empty()) {
        s.extrudeList.clear();
    } else {
        // Only the tool's own extrusion is taken back, and only while nothing
        // came after it; otherwise the typed vector makes a fresh extrusion.
        const bool redo = s.extrudeCommand.OnTop();
        // The old copies and lines must go before the new ones are made, or both extrusions would
        // stay in the model.
        if (redo)
            undo_GetCurrent()->PerformUndo(1);
        Pt3D vector = v;
        // The components give the direction and the typed length the size: (3, 4, 0) with length
        // 10 becomes (6, 8, 0). A length of -5 turns it round to (-3, -4, 0), and the bar then
        // shows 5.
        if (field == kLengthField)
            vector = v * (length / (v).Length());
        s.extrudeTarget = s.extrudeBase + vector;
        s.extrudeDx = vector.x;
        s.extrudeDy = vector.y;
        s.extrudeDz = vector.z;
        s.extrudeLength = (vector).Length();
        const std::string name = IString_Text(CRVUTIL_TEXT_EXTRUDE_REDO);
        crvutil_Extrude(curves, s.extrudeBase, s.extrudeTarget, name.c_str());
    }
    ShowExtrudeBar();
    return 0;
}

void crvutil_ExtrudeTool() {
    CurveToolState& s = crvutil_State();
    s.extrudeLength =
        std::sqrt(s.extrudeDx * s.extrudeDx + s.extrudeDy * s.extrudeDy + s.extrudeDz * s.extrudeDz);
    ShowExtrudeBar();
    EditBar_Setup(crvutil_ExtrudeBarApply, false);
    PickRequest request = CurveRequest();
    // What is selected when the tool starts is taken; later passes pick anew
    // (the copies a pass leaves selected are not extruded again unasked).
    request.startFromSelection = 1;
    // Until a first extrusion is made in this run, the list stays empty and a typed vector only
    // fills the bar.
    s.extrudeList.clear();
    while (gLeaveTool == 0) {
        drawtool_Status(1, CRVUTIL_TEXT_EXTRUDE_PICK);
        const bool picked = gSelect != nullptr && pick_PickEntities(*gSelect, request, false);
        request.startFromSelection = 0;
        if (!picked || gLeaveTool != 0 || gSelect->Count() == 0)
            continue;
        win_SetCursorShape(kCursorPoints);
        drawtool_Status(1, CRVUTIL_TEXT_EXTRUDE_POINTS);
        Pt3D base, target;
        // Read while the selection still stands, because DeselectAll below empties it.
        const std::vector<EntData*> curves = PickedCurves();
        if (TwoPoints(&base, &target)) {
            selection_Port().DeselectAll(true);
            s.extrudeBase = base;
            s.extrudeTarget = target;
            // Stored before the extrusion so that the bar handler can repeat it with another
            // vector.
            s.extrudeList = curves;
            if (!crvutil_Extrude(curves, base, target, nullptr))
                beep_Port().win_Beep();
            const Pt3D v = target - base;
            s.extrudeLength = (v).Length();
            s.extrudeDx = v.x;
            s.extrudeDy = v.y;
            s.extrudeDz = v.z;
            ShowExtrudeBar();
        } else {
            selection_Port().DeselectAll(true);
        }
        win_SetCursorShape(kCursorDefault);
    }
    // The pointers are dropped with the tool, as the curves may be gone by its next start.
    s.extrudeList.clear();
    EditBar_Setup(nullptr, true);
}

// Turns a chain of clones about the axis and draws an arc from each curve end that is off the
// axis. It opens no undo command, so the caller must have one open for the results to be recorded.
// Returns the number of clones and arcs made; 0 for a non-curve or a too short axis.
int crvutil_Revolve(EntData* curve, const Pt3D& a0, const Pt3D& a1, double angle, int copies) {
    CurveClass* source = curve_Cast(curve);
    const Pt3D axis = a1 - a0;
    const double axisLength = (axis).Length();
    if (source == nullptr || axisLength < CRVUTIL_MIN_AXIS)
        return 0;
    const Pt3D unit = axis * (1.0 / axisLength);
    int made = 0;
    // With no copies wanted the division by copies is avoided, and the arcs are still drawn.
    if (copies > 0) {
        Matrix3D step;
        // AxisRotation turns clockwise seen from the tip: the negative angle
        // turns the copies counterclockwise, as the arcs run.
        Matrix3D::AxisRotation(&step, a0, unit, -angle / copies);
        const EntData* previous = curve;
        for (int i = 0; i < copies; ++i) {
            // Each clone starts from the one before, so a single step matrix serves all: 180
            // degrees in 4 copies puts them at 45, 90, 135 and 180. A failed clone ends the chain,
            // since the next would have nothing to start from.
            EntData* copy = AddClone(previous, step);
            if (copy == nullptr)
                break;
            ++made;
            previous = copy;
        }
    }
    for (double t : {0.0, 1.0}) {
        Pt3D e;
        if (source->Evaluate(1, t, &e, nullptr) == 0)
            continue;
        // The product of the two vectors is the end's distance along the axis. For an axis along Z
        // through the origin, the end (3, 4, 7) has its foot at (0, 0, 7), so its arc has radius
        // 5.
        const Pt3D foot = a0 + unit * ((e - a0) * unit);
        // An end on the axis stays where it is: no arc of radius 0.
        if (Pt3D_Distance(e, foot) < CRVUTIL_MIN_ARC_RADIUS)
            continue;
        const Pt3D points[2] = {foot, e};
        CircleClass* arc =
            circle_ArcFromCenterAndStart(points, unit, e - foot, angle, curve->Flags().displayMode);
        if (arc == nullptr)
            continue;
        if (!AddRecorded(arc)) {
            delete arc;
            continue;
        }
        ++made;
    }
    return made;
}

// Takes over count and angle for the next revolution and changes nothing in the model. Unlike the
// extrusion's handler it ignores live calls entirely. A refused entry beeps and keeps both old
// values.
int16_t crvutil_RevolveBarApply(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) {
    if (live != 0)
        return 0;
    const double count = Read(texts[0]);
    const double angle = Read(texts[1]);
    CurveToolState& s = crvutil_State();
    if (count > 0.0 && angle != 0.0) {
        // A count beyond the range is held at its end rather than wrapped.
        const double held = std::clamp(std::trunc(count), static_cast<double>(CRVUTIL_REVOLVE_MIN),
                                       static_cast<double>(CRVUTIL_REVOLVE_MAX));
        s.revolveCount = static_cast<int16_t>(held);
        s.revolveAngle = angle;
    } else {
        beep_Port().win_Beep();
    }
    return 0;
}

void crvutil_RevolveTool() {
    CurveToolState& s = crvutil_State();
    const double values[2] = {static_cast<double>(s.revolveCount), s.revolveAngle};
    const uint8_t kinds[2] = {EDITBAR_WHOLE, EDITBAR_ANGLE};
    EditBar_SetValues(2, {IString_Text(CRVUTIL_TEXT_COUNT), IString_Text(CRVUTIL_TEXT_ANGLE)}, values, kinds);
    EditBar_Setup(crvutil_RevolveBarApply, false);
    PickRequest request = CurveRequest();
    request.startFromSelection = 1;
    while (gLeaveTool == 0) {
        drawtool_Status(1, CRVUTIL_TEXT_REVOLVE_PICK);
        const bool picked = gSelect != nullptr && pick_PickEntities(*gSelect, request, false);
        // Each pass may start from the selection because the pass before it ended with
        // DeselectAll, so finished curves are not taken again.
        request.startFromSelection = 1;
        if (picked && gLeaveTool == 0 && gSelect->Count() > 0) {
            drawtool_Status(1, CRVUTIL_TEXT_REVOLVE_AXIS);
            const std::vector<EntData*> curves = PickedCurves();
            Pt3D a0, a1;
            if (TwoPoints(&a0, &a1) && Pt3D_Distance(a0, a1) > CRVUTIL_MIN_AXIS) {
                const int count = std::clamp<int>(s.revolveCount, CRVUTIL_REVOLVE_MIN, CRVUTIL_REVOLVE_MAX);
                // Opened once outside the loop, so that the clones and arcs of all picked curves
                // share one command.
                DrawCommand command(CRVUTIL_TEXT_REVOLVE_UNDO);
                // The count includes the source curve, so a count of 5 asks for 4 copies and a
                // count of 1 gives arcs alone.
                for (EntData* curve : curves)
                    crvutil_Revolve(curve, a0, a1, s.revolveAngle, count - 1);
                command.Keep();
            }
        }
        // Runs after a failed pick or a too short axis as well, so that the next pass starts with
        // nothing selected.
        selection_Port().DeselectAll(true);
    }
    EditBar_Setup(nullptr, true);
}
