// Chains of curves (see curve_chains.h).
#include "modeling/cad_entities/curveutils/curve_chains.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curveutils/curveutils_internal.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/entservices.h"

namespace {

// Turns an unordered list of curves into end-to-end runs, either within a given list or by walking
// the model. The sorting and growing routines copy the list, hash both ends of each curve under
// item numbers that encode the entry index, then repeatedly take the smallest untaken index near
// the current end. Sorting leaves curve directions alone, while orienting and growing call Reverse
// on the entities themselves. Collecting uses no hash: it rescans the model for each step, with
// the output list serving as the record of what has been visited.
constexpr int32_t kNone = std::numeric_limits<int32_t>::max();

// The ends of every entry, hashed: item 2i is entry i's start, 2i + 1 its end.
struct ChainEnds {
    // Stays parallel to the curve vector passed in, so an index found through the grid is valid
    // here and in the caller's entry list.
    std::vector<CurveEnds> ends;
    EndGrid grid;

    // `cell` is the largest distance the grid will be searched with, so callers pass the greatest
    // of their tolerances.
    ChainEnds(const std::vector<CurveClass*>& curves, double cell) : grid(cell, 2 * curves.size()) {
        ends.reserve(curves.size());
        for (size_t i = 0; i < curves.size(); ++i) {
            ends.push_back(curveutil_Ends(*curves[i]));
            grid.Add(ends.back().start, static_cast<int32_t>(2 * i));
            grid.Add(ends.back().end, static_cast<int32_t>(2 * i + 1));
        }
    }
    // The smallest entry index, other than `self` and not taken, with an end closer
    // than `within` to p.
    int32_t FirstNear(const Pt3D& p, double within, int32_t self, const std::vector<char>& taken) const {
        // The lowest index wins, not the nearest end, so the answer does not depend on the order
        // in which the grid reports its items. With items 11 and 6 in reach, entries 5 and 3
        // compete and 3 is returned. kNone is the largest int32_t, so it loses every std::min.
        int32_t best = kNone;
        grid.Near(p, within, [&](int32_t item, const Pt3D&) {
            const int32_t entry = item / 2;
            if (entry != self && !taken[entry])
                best = std::min(best, entry);
        });
        return best;
    }
};

// The curves of the entries, or an empty vector when one of them is not a curve.
std::vector<CurveClass*> CurvesOf(const std::vector<EntData*>& entries) {
    // All or nothing: skipping a non-curve would shift the later indices, and the caller uses them
    // to address the entry list as well.
    std::vector<CurveClass*> curves;
    curves.reserve(entries.size());
    for (EntData* e : entries) {
        CurveClass* c = curveutil_AsCurve(e);
        if (c == nullptr)
            return {};
        curves.push_back(c);
    }
    return curves;
}

// The index of the chain start among hashed curves (see curve_ChainStart); -1 when
// no curve touches exactly one other. The hash must answer CURVE_CHAIN_TOLERANCE.
int32_t ChainStartIndex(const ChainEnds& hashed) {
    for (size_t i = 0; i < hashed.ends.size(); ++i) {
        // `first` holds the one neighbour seen so far and `more` records a second, different one.
        // For a list of middle, left and right curve, entry 0 touches 1 and 2 and is passed over;
        // entry 1 touches only 0 and is the start. Two curves that meet at both ends still count
        // as one neighbour each, so entry 0 is returned.
        int32_t first = -1;
        bool more = false;
        for (const Pt3D& p : {hashed.ends[i].start, hashed.ends[i].end}) {
            hashed.grid.Near(p, CURVE_CHAIN_TOLERANCE, [&](int32_t item, const Pt3D&) {
                // Both items of a curve map to the same index, so its own ends and a neighbour met
                // twice are ignored.
                const int32_t k = item / 2;
                if (k == static_cast<int32_t>(i) || k == first)
                    return;
                if (first < 0)
                    first = k;
                else
                    more = true;
            });
        }
        if (first >= 0 && !more)
            return static_cast<int32_t>(i);
    }
    return -1;
}

}  // namespace

void curveutil_GrowByDoubling(kelList* list) {
    if (list != nullptr)
        list->SetGrowStep(-1);
}

// Callers loop over this snapshot, so appending to a kelList meanwhile does not disturb them. A
// null list gives an empty vector.
std::vector<EntData*> curveutil_Entries(const kelList* list) {
    std::vector<EntData*> out;
    if (list == nullptr)
        return out;
    out.reserve(list->GetCount());
    for (int32_t i = 0; i < list->GetCount(); ++i)
        out.push_back(static_cast<EntData*>(list->GetAt(i)));
    return out;
}

int16_t curve_SortChain(kelList* in, kelList* out, double tolerance, int16_t connectedOnly) {
    const std::vector<EntData*> entries = curveutil_Entries(in);
    if (entries.empty() || out == nullptr)
        return 0;
    // A lone entry is passed on without checking that it is a curve.
    if (entries.size() == 1) {
        out->Add(entries[0]);
        return 1;
    }
    const std::vector<CurveClass*> curves = CurvesOf(entries);
    // The entries are not empty here, so an empty result can only mean that one of them is not a
    // curve.
    if (curves.empty()) {
        for (EntData* e : entries)
            out->Add(e);
        return 1;
    }
    curveutil_GrowByDoubling(out);
    // One hash answers both the chain start's tolerance and the sorting's.
    const ChainEnds hashed(curves, std::max(tolerance, CURVE_CHAIN_TOLERANCE));
    std::vector<char> taken(curves.size(), 0);
    // In a closed loop each curve touches two others, the index is -1, and the walk begins at
    // entry 0.
    int32_t last = std::max(ChainStartIndex(hashed), 0);
    taken[last] = 1;
    out->Add(entries[last]);
    for (;;) {
        // Both ends are searched because the curves keep their direction and either end may be the
        // free one. The neighbour the walk came from is already taken, so it cannot be chosen
        // again.
        const int32_t a = hashed.FirstNear(hashed.ends[last].start, tolerance, last, taken);
        const int32_t b = hashed.FirstNear(hashed.ends[last].end, tolerance, last, taken);
        // With a = kNone and b = 4 the result is 4; kNone remains only when neither end has an
        // untaken neighbour. The walk never returns to an earlier curve, so side branches are left
        // over.
        const int32_t next = std::min(a, b);
        if (next == kNone)
            break;
        taken[next] = 1;
        out->Add(entries[next]);
        last = next;
    }
    if (!connectedOnly) {
        for (size_t i = 0; i < entries.size(); ++i) {
            if (!taken[i])
                out->Add(entries[i]);
        }
    }
    return 1;
}

int16_t curve_EndsTouch(const Pt3D p[4], double tolerance) {
    return Pt3D_Distance(p[0], p[2]) < tolerance || Pt3D_Distance(p[0], p[3]) < tolerance ||
                   Pt3D_Distance(p[1], p[2]) < tolerance || Pt3D_Distance(p[1], p[3]) < tolerance
               ? 1
               : 0;
}

EntData* curve_ChainStart(kelList* list) {
    const std::vector<EntData*> entries = curveutil_Entries(list);
    if (entries.empty())
        return nullptr;
    std::vector<CurveClass*> curves;
    // Non-curves are skipped here instead of ending the search, so this parallel vector is needed
    // to map a curve index back to its entry.
    std::vector<EntData*> curveEntries;
    for (EntData* e : entries) {
        if (CurveClass* c = curveutil_AsCurve(e)) {
            curves.push_back(c);
            curveEntries.push_back(e);
        }
    }
    if (curves.empty())
        return entries[0];
    const int32_t start = ChainStartIndex(ChainEnds(curves, CURVE_CHAIN_TOLERANCE));
    return start < 0 ? entries[0] : curveEntries[start];
}

void curve_EndDistances(CurveClass& a, CurveClass& b, double out[4]) {
    const CurveEnds ea = curveutil_Ends(a);
    const CurveEnds eb = curveutil_Ends(b);
    out[0] = Pt3D_Distance(ea.start, eb.start);
    out[1] = Pt3D_Distance(ea.end, eb.start);
    out[2] = Pt3D_Distance(ea.start, eb.end);
    out[3] = Pt3D_Distance(ea.end, eb.end);
}

int16_t curve_OrientChain(kelList* list, double tolerance) {
    std::vector<CurveClass*> curves;
    for (EntData* e : curveutil_Entries(list)) {
        if (CurveClass* c = curveutil_AsCurve(e))
            curves.push_back(c);
    }
    if (curves.size() < 2)
        return 0;
    double d[4];
    curve_EndDistances(*curves[0], *curves[1], d);
    // d[0] and d[2] are the distances from the first curve's start to the two ends of the second.
    // If a runs (0,0,0) to (1,0,0) and b starts at (0,0,0), d[0] is 0 and a is reversed to finish
    // where b begins.
    if (d[0] < tolerance || d[2] < tolerance)
        curves[0]->Reverse(int16_t{0});
    for (size_t i = 1; i < curves.size(); ++i) {
        Pt3D end, start;
        // Evaluated anew in each pass, since the previous curve may just have been reversed; the
        // loop must therefore run in list order.
        curves[i - 1]->Evaluate(1, 1.0, &end, nullptr);
        curves[i]->Evaluate(1, 0.0, &start, nullptr);
        if (Pt3D_Distance(end, start) > tolerance)
            curves[i]->Reverse(int16_t{0});
    }
    return 1;
}

int16_t curve_GrowChain(kelList* in, kelList* out, double tolerance) {
    const std::vector<EntData*> entries = curveutil_Entries(in);
    if (entries.empty() || out == nullptr)
        return 0;
    out->Add(entries[0]);
    if (entries.size() == 1)
        return 1;
    CurveClass* first = curveutil_AsCurve(entries[0]);
    if (first == nullptr)
        return 1;
    // Non-curve and null entries take no part: they count as taken from the start.
    std::vector<CurveClass*> curves(entries.size(), nullptr);
    std::vector<char> taken(entries.size(), 1);
    curveutil_GrowByDoubling(out);
    EndGrid grid(tolerance, 2 * entries.size());
    std::vector<CurveEnds> ends(entries.size());
    for (size_t i = 1; i < entries.size(); ++i) {
        curves[i] = curveutil_AsCurve(entries[i]);
        if (curves[i] == nullptr)
            continue;
        taken[i] = 0;
        // Read before any reversal, so these stay the original ends for the whole walk.
        ends[i] = curveutil_Ends(*curves[i]);
        grid.Add(ends[i].start, static_cast<int32_t>(2 * i));
        grid.Add(ends[i].end, static_cast<int32_t>(2 * i + 1));
    }
    // Entry 0 is never reversed, and its `taken` flag keeps its initial 1, so a chain that closes
    // does not add it twice.
    Pt3D chainEnd = curveutil_Ends(*first).end;
    for (;;) {
        int32_t next = kNone;
        grid.Near(chainEnd, tolerance, [&](int32_t item, const Pt3D&) {
            if (!taken[item / 2])
                next = std::min(next, item / 2);
        });
        if (next == kNone)
            break;
        taken[next] = 1;
        // When both ends are in reach the start is preferred and the curve keeps its direction.
        if (Pt3D_Distance(chainEnd, ends[next].start) < tolerance) {
            chainEnd = ends[next].end;
        } else {
            // After the reversal the curve finishes at its cached start. With the chain's end at
            // (1,0,0) and a curve from (2,0,0) to (1,0,0), the curve is turned and the chain goes
            // on from (2,0,0).
            curves[next]->Reverse(int16_t{0});
            chainEnd = ends[next].start;
        }
        out->Add(entries[next]);
    }
    return 1;
}

int16_t curve_EndsMeet(EntData* a, EntData* b) {
    CurveClass* ca = curveutil_AsCurveOrPoint(a);
    CurveClass* cb = curveutil_AsCurveOrPoint(b);
    if (ca == nullptr || cb == nullptr)
        return 0;
    const CurveEnds ea = curveutil_Ends(*ca);
    const CurveEnds eb = curveutil_Ends(*cb);
    const Pt3D p[4] = {ea.start, ea.end, eb.start, eb.end};
    return curve_EndsTouch(p, CURVE_ENDS_MEET_TOLERANCE);
}

int16_t curve_IsNotInList(const kelList* list, const EntData* entity) {
    return list != nullptr && list->Find(entity) ? 0 : 1;
}

EntData* curve_NextConnected(EntData* curve, const kelList* list) {
    const int32_t view = ent_Services().ActiveDrawingViewId();
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* c = e->GetEntity();
        // The flag, view and list tests come first, so ends are compared only for curves that
        // could be accepted.
        if (c == nullptr || c == curve || curveutil_AsCurve(c) == nullptr || !c->IsVisible() ||
            c->Flags().ownerViewId != view || !curve_IsNotInList(list, c))
            continue;
        if (curve_EndsMeet(c, curve))
            return c;
    }
    return nullptr;
}

int16_t curve_CollectChain(EntData* curve, kelList* list) {
    if (curve == nullptr || list == nullptr)
        return 1;
    // The curve must be in the list before the search, which excludes listed entities. Each step
    // adds its find, so no curve is visited twice and the loop ends even on a closed chain.
    list->Add(curve);
    for (EntData* last = curve; (last = curve_NextConnected(last, list)) != nullptr;)
        list->Add(last);
    return 1;
}
