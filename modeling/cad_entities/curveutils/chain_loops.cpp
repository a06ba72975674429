// Closure tests, loop building and gap closing (see chain_loops.h).
#include "modeling/cad_entities/curveutils/chain_loops.h"

#include <cmath>
#include <unordered_set>
#include <vector>

#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/curveutils/curve_chains.h"
#include "modeling/cad_entities/curveutils/curveutils_internal.h"
#include "modeling/cad_entities/curveutils/curveutils_services.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/entity/selection_port.h"

namespace {

// Half-width of the open-end square and the reach of its ticks, in pixels.
constexpr int kMarkHalf = 4;
constexpr int kTickReach = 8;

// Compares the ends axis by axis instead of by distance, so a gap of 0.0000008 in x, y and z at
// once still counts as closed. A curve that passes needs no neighbour in CheckClosed.
bool SelfClosed(const CurveEnds& e) {
    return std::abs(e.start.x - e.end.x) < CHAIN_SELF_CLOSED &&
           std::abs(e.start.y - e.end.y) < CHAIN_SELF_CLOSED &&
           std::abs(e.start.z - e.end.z) < CHAIN_SELF_CLOSED;
}

// Where the closure test reports: the closed list, screen marks, marker points.
struct ClosureReport {
    kelList* closed = nullptr;
    bool draw = false;
    // A marker list takes precedence over both other outputs: open ends become point entities
    // instead of screen marks, and closed curves are not listed.
    kelList* markers = nullptr;  // set: the marked variant

    void OpenEnd(const Pt3D& p) const {
        if (markers != nullptr)
            markers->Add(chain_MakeEndMarker(p));
        else if (draw)
            chain_DrawOpenEnd(p);
    }
    void Closed(EntData* e) const {
        if (closed != nullptr && markers == nullptr)
            closed->Add(e);
    }
};

// Works in two modes. A lone entry is judged by the distance between its own ends; a larger set is
// judged by whether each curve end has a partner on another curve. Groups recurse with their
// members as a set of their own. An empty set, or a single entry that is not a curve, counts as
// closed.
bool CheckClosed(const std::vector<EntData*>& entries, const ClosureReport& report) {
    if (entries.size() == 1) {
        EntData* e = entries[0];
        CurveClass* curve = curveutil_AsCurve(e);
        if (curve == nullptr)
            return true;
        const CurveEnds ends = curveutil_Ends(*curve);
        // The lone-curve limit is looser than the self-closing test used in larger sets. An arc
        // whose ends lie 0.00008 apart is closed here, but beside other curves each of its ends
        // would need a neighbour.
        if (Pt3D_Distance(ends.start, ends.end) >= CHAIN_CLOSED_TOLERANCE) {
            if (report.markers != nullptr) {
                report.OpenEnd(ends.end);
                report.OpenEnd(ends.start);
            }
            return false;
        }
        report.Closed(e);
        return true;
    }
    // Every curve end of the set, hashed: item 2i is entry i's start, 2i + 1 its end.
    std::vector<CurveEnds> ends(entries.size());
    EndGrid grid(CHAIN_END_TOLERANCE, 2 * entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        if (CurveClass* c = curveutil_AsCurve(entries[i])) {
            ends[i] = curveutil_Ends(*c);
            // Entries that are not curves are left out of the grid, so their default ends can
            // never serve as a partner.
            grid.Add(ends[i].start, static_cast<int32_t>(2 * i));
            grid.Add(ends[i].end, static_cast<int32_t>(2 * i + 1));
        }
    }
    // Halving the item number gives back the entry: items 6 and 7 both belong to entry 3.
    // Comparing it with self keeps a curve's own ends, which always lie at the searched point,
    // from counting as a match.
    auto matched = [&](const Pt3D& p, size_t self) {
        bool found = false;
        grid.Near(p, CHAIN_END_TOLERANCE,
                  [&](int32_t item, const Pt3D&) { found = found || static_cast<size_t>(item / 2) != self; });
        return found;
    };
    bool allClosed = true;
    for (size_t i = 0; i < entries.size(); ++i) {
        EntData* e = entries[i];
        if (curveutil_AsCurve(e) != nullptr) {
            const bool self = SelfClosed(ends[i]);
            const bool startOk = self || matched(ends[i].start, i);
            const bool endOk = self || matched(ends[i].end, i);
            if (startOk && endOk) {
                report.Closed(e);
                continue;
            }
            allClosed = false;
            // The mark is only set here, never cleared, so a caller that reads marks afterwards
            // must have reset them before the test.
            curveutil_Mark(*e) = 1;
            if (!endOk)
                report.OpenEnd(ends[i].end);
            if (!startOk)
                report.OpenEnd(ends[i].start);
        } else if (e != nullptr && e->Type() == ENT_GROUP) {
            kelList members;
            if (curveutil_Services().group_CollectSortedMembers(e, &members)) {
                ClosureReport inner = report;
                // Members inherit drawing and markers but not the closed list, so a group's curves
                // are not reported as separate closed entries. The recursive call builds its own
                // grid, which means a member cannot be matched by a curve outside its group.
                inner.closed = nullptr;
                if (!CheckClosed(curveutil_Entries(&members), inner))
                    allClosed = false;
            }
        } else if (e != nullptr) {
            report.Closed(e);
        }
    }
    return allClosed;
}

// The end of a curve gap closing moves.
void MoveEnd(EntData* curve, bool end, const Pt3D& to, EntData* predecessor, bool predecessorEnd) {
    // Types without a case return before Update, since nothing on them was changed.
    switch (curve->Type()) {
        case ENT_LINE: {
            const int32_t i = end ? curve->NumDefPts() - 1 : 0;
            curve->SetPts(i, to.x, to.y, to.z);
            break;
        }
        case ENT_BSPL: {
            // With fewer than three definition points the end index turns negative, and the check
            // below then leaves the spline's points as they are.
            const int32_t i = end ? curve->NumDefPts() - 3 : 0;
            if (i >= 0)
                curve->SetPts(i, to.x, to.y, to.z);
            break;
        }
        case ENT_CIRCLE: {
            auto* circle = static_cast<CircleClass*>(curve);
            if (!end) {
                circle->SetStartPoint(to);
            } else if (curve->IsSubType(CIRCLE_ARC_CENTER_ENDS) || curve->IsSubType(CIRCLE_ARC_ANGLES)) {
                // These arcs keep their end on the circle: a line before them moves
                // its end onto the arc's end point instead.
                if (predecessor->Type() == ENT_LINE && curve->NumDefPts() > 2) {
                    const Pt3D p2 = curve->RefPts(2);
                    const int32_t k = predecessorEnd ? predecessor->NumDefPts() - 1 : 0;
                    predecessor->SetPts(k, p2.x, p2.y, p2.z);
                    // The predecessor needs its own update because the one after the switch covers
                    // only the current curve.
                    predecessor->Update();
                } else if (curve->NumDefPts() > 2) {
                    curve->SetPts(2, to.x, to.y, to.z);
                }
            } else {
                circle->SetEndPoint(to);
            }
            break;
        }
        default:
            return;
    }
    curve->Update();
}

}  // namespace

bool chain_IsClosed(kelList* curves, kelList* markers) {
    return markers == nullptr ? chain_CheckClosed(curves, nullptr, false)
                              : chain_CheckClosedMarked(curves, markers);
}

bool chain_CheckClosed(kelList* curves, kelList* closed, bool drawOpenEnds) {
    ClosureReport report;
    report.closed = closed;
    report.draw = drawOpenEnds;
    return CheckClosed(curveutil_Entries(curves), report);
}

bool chain_CheckClosedMarked(kelList* curves, kelList* markers) {
    ClosureReport report;
    report.markers = markers;
    return CheckClosed(curveutil_Entries(curves), report);
}

void chain_BuildLoops(kelList* curves, kelList* chains, int16_t* chainCount, bool closeGaps, kelList* open) {
    if (chains == nullptr || chainCount == nullptr)
        return;
    // Only curves enter the sort; groups and other entities in the input are ignored. Marks are
    // cleared first because the closure test writes them along the way.
    std::vector<EntData*> pending;
    for (EntData* e : curveutil_Entries(curves)) {
        if (curveutil_AsCurve(e) != nullptr) {
            curveutil_Mark(*e) = 0;
            pending.push_back(e);
        }
    }
    std::unordered_set<EntData*> chained;
    const double tolerance = closeGaps ? CHAIN_GAP_TOLERANCE : CHAIN_CLOSED_TOLERANCE;
    while (!pending.empty()) {
        curveutil_Services().SpinBusy();
        // Makes sure a list exists at index *chainCount: with a count of 2 the lists grow to 3 and
        // index 2 is filled. A run that stays open does not advance the count, so its emptied list
        // is used again by the next run and one may be left over past the final count.
        while (chains->GetCount() <= *chainCount)
            chains->Add(new kelList());
        auto* chain = static_cast<kelList*>(chains->GetAt(*chainCount));
        kelList in, run;
        curveutil_GrowByDoubling(&in);
        curveutil_GrowByDoubling(&run);
        curveutil_GrowByDoubling(chain);
        for (EntData* e : pending)
            in.Add(e);
        curve_SortChain(&in, &run, tolerance, 1);
        // The gaps must be closed before the closure test. Sorting accepts ends up to 0.01 apart,
        // while the test matches them within 0.00005, so a run with a gap of 0.004 would otherwise
        // be judged open.
        if (closeGaps)
            chain_CloseGaps(&run);
        const std::vector<EntData*> members = curveutil_Entries(&run);
        // A run is a chain only when it closes; otherwise its curves are open.
        chain->RemoveAll();
        const bool closes = chain_CheckClosed(&run, chain, false);
        std::unordered_set<EntData*> taken(members.begin(), members.end());
        if (closes) {
            ++*chainCount;
            for (EntData* e : members)
                chained.insert(e);
        } else {
            // The test adds each matched curve as it goes, so even a failed run can leave some of
            // its curves in the chain list.
            chain->RemoveAll();
            for (EntData* e : members)
                if (open != nullptr)
                    open->Add(e);
        }
        // Open runs leave the pending set along with closed ones; otherwise the next round would
        // meet the same curves again.
        std::vector<EntData*> rest;
        rest.reserve(pending.size());
        for (EntData* e : pending)
            if (taken.count(e) == 0)
                rest.push_back(e);
        pending.swap(rest);
    }
    // The closure test uses mark 1 for open curves, the opposite of what callers of this function
    // receive, so the marks are all rewritten at the end from the chained set.
    for (EntData* e : curveutil_Entries(curves)) {
        if (curveutil_AsCurve(e) != nullptr)
            curveutil_Mark(*e) = chained.count(e) != 0 ? 1 : 0;
    }
}

void chain_CloseGaps(kelList* chain) {
    // One entry that is not a curve makes the function return before anything is moved, which also
    // lets the loop below use the curve pointers without a null test.
    std::vector<EntData*> curves = curveutil_Entries(chain);
    for (EntData* e : curves) {
        if (curveutil_AsCurve(e) == nullptr)
            return;
    }
    const size_t n = curves.size();
    if (n < 2)
        return;
    // Each curve after the first against the one before it, then the first against the last.
    for (size_t k = 1; k <= n; ++k) {
        // With three curves the pairs (current, predecessor) are (1, 0), (2, 1) and (0, 2). The
        // ends are read afresh on each turn because the previous turn may have moved them.
        EntData* cur = curves[k % n];
        EntData* pred = curves[k - 1];
        const CurveEnds c = curveutil_Ends(*curveutil_AsCurve(cur));
        const CurveEnds p = curveutil_Ends(*curveutil_AsCurve(pred));
        struct Pair {
            double gap;
            bool predEnd, curEnd;
            Pt3D to;
        };
        const Pair pairs[4] = {{Pt3D_Distance(p.start, c.start), false, false, p.start},
                               {Pt3D_Distance(p.start, c.end), false, true, p.start},
                               {Pt3D_Distance(p.end, c.start), true, false, p.end},
                               {Pt3D_Distance(p.end, c.end), true, true, p.end}};
        // The strict comparison keeps the earlier pair on a tie. A nearest gap of exactly zero
        // needs no move, and one of 0.01 or more is left open: ends at x = 1 and x = 1.004 are
        // joined, ends at 1 and 1.02 are not.
        const Pair* best = &pairs[0];
        for (const Pair& q : pairs)
            if (q.gap < best->gap)
                best = &q;
        if (best->gap > 0.0 && best->gap < CHAIN_GAP_TOLERANCE)
            MoveEnd(cur, best->curEnd, best->to, pred, best->predEnd);
    }
}

void chain_SortAll(kelList* in, kelList* out) {
    curve_SortChain(in, out, CHAIN_SORT_ALL_TOLERANCE, 0);
}

void chain_CollectSelected(kelList* out) {
    if (out == nullptr)
        return;
    kelList selected;
    selection_Port().CollectSelected(true, &selected);
    for (EntData* e : curveutil_Entries(&selected))
        if (curveutil_AsCurve(e) != nullptr)
            out->Add(e);
}

void chain_DrawOpenEnd(const Pt3D& point) {
    EntServices& s = ent_Services();
    s.win2d_SetPenStyle(0, 1, 0);
    s.win2d_SetColor(Color8());
    int32_t x = 0, y = 0;
    s.ViewToScreen(s.WorldToView(point), &x, &y);
    // The frame spans 8 pixels, and each tick runs from its edge, 4 pixels out from the centre, to
    // 8 pixels out.
    s.win2d_FrameRect({x - kMarkHalf, y - kMarkHalf, x + kMarkHalf, y + kMarkHalf});
    s.win2d_DrawLine(x, y - kMarkHalf, x, y - kTickReach);
    s.win2d_DrawLine(x + kMarkHalf, y, x + kTickReach, y);
    s.win2d_DrawLine(x, y + kMarkHalf, x, y + kTickReach);
    s.win2d_DrawLine(x - kMarkHalf, y, x - kTickReach, y);
}

PointClass* chain_MakeEndMarker(const Pt3D& point) {
    auto* marker = new PointClass(point);
    marker->Pen().SetArrowStartStyle(POINT_STYLE_CROSS);
    marker->Update();
    marker->Draw(1);
    return marker;
}
