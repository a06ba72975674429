// The picked edges and their loop orientation (see edge_loops.h).
#include "modeling/tools/blends/edge_loops.h"

#include <array>
#include <cmath>
#include <unordered_map>

#include "modeling/base/msglog.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/selection/selection.h"
#include "platform/kernel/bodies/body.h"
#include "platform/kernel/geometry/fingerprint.h"

namespace {

// Collects the ids of the picked edges, taking a picked face as all its edges, and decides which
// edges count as reversed so that neighbours run head to tail round their face loops. The edges of
// each face touched are first put in loop order by their end points. Faces are then taken in order
// of how many picked edges they newly cover, and each loop is walked, turning edges that run
// against it. All faces share one table of edge ends, and an edge once walked is fixed, so later
// faces must agree with it or are left out.
bool Coincide(const Pt3D& a, const Pt3D& b) {
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz) < SOLTOOL_LOOP_TOLERANCE;
}

double Distance(const Pt3D& a, const Pt3D& b) {
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Only logs; the code goes on after a failed check, so callers still have to handle the failing
// case themselves. The file and line passed are those of this helper, so the text is what tells
// the checks apart.
void Check(bool holds, const char* text) {
    if (!holds)
        LOGGER_Error(text, __FILE__, __LINE__);
}

// Null for anything that is not a solid, a null entity included, and for a solid without a body.
// The pointer is borrowed from the solid and must not outlive its body.
const tvk::Body* BodyOf(EntData* solid) {
    auto* s = dynamic_cast<SolidClass*>(solid);
    return s != nullptr && s->Body() ? s->Body().get() : nullptr;
}

// The end points of the raw edges of one face in a grid of cells twice the
// coincidence tolerance wide: every end within the tolerance of a point lies
// in the point's cell or one of its 26 neighbours.
class EndGrid {
  public:
    // An edge is added once for each end, so a closed edge has its index in the same cell twice.
    void Add(const Pt3D& p, int index) { cells_[Key(Cell(p.x), Cell(p.y), Cell(p.z))].push_back(index); }
    template <typename F>
    void Near(const Pt3D& p, F&& visit) const {
        // Gives candidates, not matches: an index can come more than once, and its point can lie
        // farther off than the tolerance, so the visitor must measure for itself.
        const int64_t cx = Cell(p.x), cy = Cell(p.y), cz = Cell(p.z);
        for (int64_t dx = -1; dx <= 1; ++dx)
            for (int64_t dy = -1; dy <= 1; ++dy)
                for (int64_t dz = -1; dz <= 1; ++dz) {
                    const auto it = cells_.find(Key(cx + dx, cy + dy, cz + dz));
                    if (it != cells_.end())
                        for (int index : it->second)
                            visit(index);
                }
    }

  private:
    static constexpr double kCell = 2.0 * SOLTOOL_LOOP_TOLERANCE;
    // Rounding down keeps the cells equally wide across zero: a quotient of -0.4 gives cell -1 and
    // 0.4 gives cell 0, where a plain cast would give 0 for both.
    static int64_t Cell(double v) { return static_cast<int64_t>(std::floor(v / kCell)); }
    static uint64_t Key(int64_t x, int64_t y, int64_t z) {
        // Mixes the three cell numbers; different cells sharing a key only cost a distance test.
        uint64_t h = static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull;
        h ^= static_cast<uint64_t>(y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
        h ^= static_cast<uint64_t>(z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
        return h;
    }
    std::unordered_map<uint64_t, std::vector<int>> cells_;
};

}  // namespace

void soltool_GatherPickedEdges(EntData* solid, EdgeIdSet* edges) {
    if (edges == nullptr)
        return;
    // Emptied before the other tests, so the caller never sees ids from an earlier gathering, even
    // when there is no selection.
    edges->clear();
    if (gSelect == nullptr || solid == nullptr)
        return;
    const tvk::Body* body = BodyOf(solid);
    const int32_t count = gSelect->Count();
    for (int32_t i = 0; i < count; ++i) {
        const PickResult& item = gSelect->Record(i);
        // Picks on other solids are passed over, as their ids mean nothing in this body.
        if (item.entity != solid || item.ids.empty())
            continue;
        if (item.kind == PICK_KIND_EDGE) {
            edges->insert(item.FirstId());
        } else if (item.kind == PICK_KIND_FACE && body != nullptr) {
            const int face = body->findFace(item.FirstId());
            if (face < 0)
                continue;
            for (int edge : body->faceEdges(face)) {
                // An edge without an id could not be named in a record, so it is left out. The set
                // takes care of an edge shared by two picked faces.
                const tvk::Id id = body->edgeId(edge);
                if (id != tvk::kNoId)
                    edges->insert(id);
            }
        }
    }
}

// The smallest of the four end to end distances, so two edges that meet score about 0 whichever
// way each one runs.
double soltool_EdgeEndGap(const EdgeEndInfo& a, const EdgeEndInfo& b) {
    return std::min(std::min(Distance(a.start, b.start), Distance(a.start, b.end)),
                    std::min(Distance(a.end, b.start), Distance(a.end, b.end)));
}

// Swaps the ends and flips the flag together, so the flag always tells whether the ends are in
// swapped order. Two calls restore the record.
void soltool_ReverseEdgeEnd(EdgeEndInfo* record) {
    std::swap(record->start, record->end);
    record->reversed = !record->reversed;
}

bool soltool_LoopDisagrees(const std::vector<int32_t>& loop, const EdgeIdSet& fixedEdges,
                           const EdgeEndMap& records, size_t index) {
    const size_t n = loop.size();
    // Every id in the loop must have a record, since the lookups below throw for a missing one.
    if (n == 0 || index >= n)
        return false;
    auto next = [n](size_t i) { return i + 1 < n ? i + 1 : 0; };
    const EdgeEndInfo& a = records.at(loop[index]);
    const EdgeEndInfo& b = records.at(loop[next(index)]);
    // A closed edge starts where it ends, so its direction cannot be read from its ends and it is
    // taken to agree.
    if (Coincide(a.start, a.end))
        return false;
    // A runs forward in loop order when its end meets B.
    const bool bEnd = Coincide(a.end, b.start) || Coincide(a.end, b.end);
    const bool bStartStart = Coincide(a.start, b.start), bStartEnd = Coincide(a.start, b.end);
    Check(bEnd != (bStartStart || bStartEnd), "bEnd != (bStartStart||bStartEnd)");
    size_t prev = index;
    // Walks once round the loop with `prev` one step behind. A fixed edge runs forward when its
    // start meets the edge before it. If the edge at `index` runs P0 to P1 and meets P1-P2, it is
    // forward; a fixed edge running P3 to P2 after that is backward, so the two disagree.
    for (size_t i = next(index); i != index; prev = i, i = next(i)) {
        if (fixedEdges.count(loop[i]) == 0)
            continue;
        const EdgeEndInfo& p = records.at(loop[prev]);
        const EdgeEndInfo& c = records.at(loop[i]);
        const bool bStart = Coincide(c.start, p.start) || Coincide(c.start, p.end);
        const bool bEndEnd = Coincide(c.end, p.end), bEndStart = Coincide(c.end, p.start);
        Check(bStart != (bEndEnd || bEndStart), "bStart != (bEndEnd || bStartEnd)");
        if (bStart != bEnd)
            return true;
    }
    return false;
}

bool soltool_CheckFixedLoop(const std::vector<int32_t>& loop, const EdgeIdSet& fixedEdges,
                            const EdgeEndMap& records) {
    // The first fixed edge serves as the reference for all the others, so one pass is enough to
    // find a contradiction. A loop without fixed edges has nothing to contradict.
    for (size_t i = 0; i < loop.size(); ++i)
        if (fixedEdges.count(loop[i]) != 0)
            return soltool_LoopDisagrees(loop, fixedEdges, records, i);
    return false;
}

std::vector<int32_t> soltool_OrderLoop(const std::vector<int32_t>& raw, const EdgeEndMap& records) {
    std::vector<int32_t> ordered;
    const size_t n = raw.size();
    if (n == 0)
        return ordered;
    // Points into `records`, which must not change while the loop is being ordered.
    std::vector<const EdgeEndInfo*> info(n);
    EndGrid grid;
    for (size_t i = 0; i < n; ++i) {
        info[i] = &records.at(raw[i]);
        grid.Add(info[i]->start, static_cast<int>(i));
        grid.Add(info[i]->end, static_cast<int>(i));
    }
    std::vector<char> visited(n, 0);
    // The edges not yet placed, lowest index first, for the full search used when no end meets.
    std::set<int> open;
    for (size_t i = 1; i < n; ++i)
        open.insert(static_cast<int>(i));
    visited[0] = 1;
    ordered.reserve(n);
    ordered.push_back(raw[0]);
    size_t last = 0;
    // Chains from the first raw edge by nearest ends. For A(P0-P1), B(P2-P3), C(P1-P2), D(P3-P0),
    // both C and D touch A with gap 0; C comes first in the list and wins, then B, then D, giving
    // A, C, B, D.
    for (size_t step = 1; step < n; ++step) {
        int best = -1;
        double bestGap = 1e12;
        // The nearest edge whose ends meet the last one's; among equal gaps the
        // one first in the raw list, as the full search would choose.
        auto consider = [&](int index) {
            // The grid keeps the edges already placed, the last one included, so they are filtered
            // out here.
            if (visited[static_cast<size_t>(index)] != 0)
                return;
            const double gap = soltool_EdgeEndGap(*info[last], *info[static_cast<size_t>(index)]);
            // The tie rule is spelled out because the grid visits cells in an order unrelated to
            // the raw list.
            if (gap < bestGap || (gap == bestGap && index < best)) {
                bestGap = gap;
                best = index;
            }
        };
        // Both ends are searched, because the edges are not yet turned and the next one may touch
        // either.
        grid.Near(info[last]->start, consider);
        grid.Near(info[last]->end, consider);
        // A candidate from a neighbouring cell can still be beyond the tolerance, so the gap is
        // tested as well.
        if (best < 0 || bestGap >= SOLTOOL_LOOP_TOLERANCE) {
            // No end meets: the next loop of the face starts at the nearest edge.
            best = -1;
            bestGap = 1e12;
            // Goes upward through the indices with a strict comparison, so equal gaps again go to
            // the edge first in the raw list.
            for (int index : open) {
                const double gap = soltool_EdgeEndGap(*info[last], *info[static_cast<size_t>(index)]);
                if (gap < bestGap) {
                    bestGap = gap;
                    best = index;
                }
            }
        }
        Check(best != -1, "iNearestEdgeId != -1");
        if (best < 0)
            break;
        visited[static_cast<size_t>(best)] = 1;
        open.erase(best);
        ordered.push_back(raw[static_cast<size_t>(best)]);
        last = static_cast<size_t>(best);
    }
    // Fails only when the search above stopped early; the shortened order is returned all the
    // same.
    Check(ordered.size() == n, "countEdges == faceInf.m_aEdgesID.size()");
    return ordered;
}

int16_t soltool_OrientEdgeLoops(EntData* solid, const EdgeIdSet& edges, EdgeReversedMap* result) {
    const tvk::Body* body = BodyOf(solid);
    if (body == nullptr) {
        // Without a body no direction can be found, so all edges are reported as not reversed.
        // That is a full answer for fewer than two edges (1) and a failure for more (0).
        if (result != nullptr)
            for (int32_t e : edges)
                (*result)[e] = false;
        return edges.size() < 2 ? 1 : 0;
    }
    return soltool_OrientEdgeLoops(*body, edges, result);
}

int16_t soltool_OrientEdgeLoops(const tvk::Body& body, const EdgeIdSet& input, EdgeReversedMap* result) {
    if (result == nullptr)
        return 0;
    const EdgeIdSet edges = input;
    // Positions by id, looked up once for the whole run.
    std::unordered_map<int32_t, int> edgeAt, faceAt;
    // Counts down so that, should an id occur twice, the lowest position is written last and
    // stays.
    for (int i = body.edgeCount(); i-- > 0;)
        edgeAt[body.edgeId(i)] = i;
    for (int i = body.faceCount(); i-- > 0;)
        faceAt[body.faceId(i)] = i;
    auto faceIdsOf = [&](int edge, int32_t* f1, int32_t* f2) {
        const std::vector<int> faces = body.edgeFaces(edge);
        *f1 = faces.size() > 0 ? body.faceId(faces[0]) : -1;
        *f2 = faces.size() > 1 ? body.faceId(faces[1]) : -1;
        // True only for an edge between two faces; the ids are filled in either way, with -1 for a
        // missing face.
        return faces.size() >= 2;
    };

    EdgeIdSet faceSet;
    for (int32_t e : edges) {
        (*result)[e] = false;
        // An id that is not in the body keeps its entry as not reversed and adds no face.
        const auto at = edgeAt.find(e);
        if (at == edgeAt.end())
            continue;
        int32_t f1 = -1, f2 = -1;
        faceIdsOf(at->second, &f1, &f2);
        if (f1 != -1)
            faceSet.insert(f1);
        if (f2 != -1)
            faceSet.insert(f2);
    }
    // Direction only has meaning between edges, so a single one stays not reversed.
    if (result->size() < 2)
        return 1;

    // One record per edge, shared by its faces: when one face turns an edge, the next face sees it
    // turned.
    EdgeEndMap records;
    std::map<int32_t, FaceLoopInfo> loops;
    for (int32_t f : faceSet) {
        const auto fat = faceAt.find(f);
        if (fat == faceAt.end())
            continue;
        std::vector<int32_t> raw;
        // All edges of the face are recorded, not just the picked ones, because the unpicked ones
        // carry the direction from one picked edge to the next.
        for (int edge : body.faceEdges(fat->second)) {
            const int32_t id = body.edgeId(edge);
            if (records.find(id) == records.end()) {
                EdgeEndInfo info;
                Check(faceIdsOf(edge, &info.face1, &info.face2), "bOK");
                Check(info.face1 == f || info.face2 == f, " face1 == faceID || face2 == faceID ");
                // The ends are the edge's start and end vertices (the points at its
                // parameters 0 and 1); an edge without them is evaluated.
                const std::array<int, 2> v = body.edgeVertices(edge);
                tvk::EdgeEnds ends;
                if (v[0] >= 0 && v[1] >= 0) {
                    ends.start = body.vertexPoint(v[0]);
                    ends.end = body.vertexPoint(v[1]);
                } else if (!tvk::edgeEnds(body, edge, ends)) {
                    Check(false, "bOK2 && bOK");
                    // One edge without ends spoils the whole answer, so every entry is set back to
                    // false and 0 is returned.
                    for (auto& entry : *result)
                        entry.second = false;
                    return 0;
                }
                info.start = Pt3D(ends.start.x, ends.start.y, ends.start.z);
                info.end = Pt3D(ends.end.x, ends.end.y, ends.end.z);
                records[id] = info;
            }
            raw.push_back(id);
        }
        Check(!raw.empty(), "countEdges");
        // A face without edges has no loop to orient.
        if (raw.empty())
            continue;
        loops[f].m_aEdgesID = soltool_OrderLoop(raw, records);
    }

    // Greedy cover: the face with most uncovered picked edges first, the lowest id on a tie.
    std::vector<int32_t> order;
    EdgeIdSet used, covered;
    // Each round covers at least one more picked edge, so the loop ends. If faces 5 and 9 both
    // have three uncovered edges, 5 is taken; 9 is taken later only if some of its edges are still
    // uncovered.
    for (;;) {
        int32_t bestFace = -1;
        size_t bestCount = 0;
        for (const auto& [face, loop] : loops) {
            if (used.count(face) != 0)
                continue;
            size_t count = 0;
            for (int32_t e : loop.m_aEdgesID)
                if (edges.count(e) != 0 && covered.count(e) == 0)
                    ++count;
            if (count > bestCount) {
                bestCount = count;
                bestFace = face;
            }
        }
        // No face left adds an uncovered edge, so the remaining faces are not needed.
        if (bestFace == -1)
            break;
        used.insert(bestFace);
        for (int32_t e : loops[bestFace].m_aEdgesID)
            if (edges.count(e) != 0)
                covered.insert(e);
        order.push_back(bestFace);
    }

    // Edges whose direction is settled. Faces taken later are matched to them, which makes the
    // order of the faces matter: those with the most picked edges decide first.
    EdgeIdSet fixedEdges;
    for (int32_t face : order) {
        const std::vector<int32_t>& loop = loops[face].m_aEdgesID;
        // Fixed edges that already disagree round this loop cannot be satisfied without undoing
        // another face, so the face is passed over and its edges keep their present direction.
        if (loop.empty() || soltool_CheckFixedLoop(loop, fixedEdges, records))
            continue;
        const int32_t firstEdge = loop[0];
        // Sets the direction of the whole walk: the first edge is turned to match the fixed ones,
        // and the rest follow from it.
        if (soltool_LoopDisagrees(loop, fixedEdges, records, 0)) {
            Check(fixedEdges.count(firstEdge) == 0, "FixedEdges.count( firstEdge ) == 0");
            soltool_ReverseEdgeEnd(&records[firstEdge]);
        }
        fixedEdges.insert(firstEdge);
        for (size_t t = 1; t < loop.size(); ++t) {
            const EdgeEndInfo& prev = records[loop[t - 1]];
            EdgeEndInfo& cur = records[loop[t]];
            const bool bStartStart = Coincide(prev.start, cur.start);
            const bool bStartEnd = Coincide(prev.start, cur.end);
            const bool bEndStart = Coincide(prev.end, cur.start);
            const bool bEndEnd = Coincide(prev.end, cur.end);
            // Two starts or two ends meeting means the edges run against each other. With the
            // previous edge P0 to P1 and this one P2 to P1, the ends meet, so this one is turned
            // to run P1 to P2. Where no ends meet, at the start of another loop, the edge is left
            // as it is.
            if (bStartStart || bEndEnd) {
                Check(!bEndStart && !bStartEnd, "!bEndStart && !bStartEnd");
                Check(bStartStart != bEndEnd, "bStartStart != bEndEnd");
                Check(fixedEdges.count(loop[t]) == 0, "FixedEdges.count( faceInfo->m_aEdgesID[t] ) == 0");
                soltool_ReverseEdgeEnd(&cur);
            }
            fixedEdges.insert(loop[t]);
        }
    }

    // Copies the flags for the entries in the result only; the unpicked edges that helped in the
    // walk are not reported, and an edge without a record is not reversed.
    for (auto& [edge, reversed] : *result) {
        const auto it = records.find(edge);
        reversed = it != records.end() && it->second.reversed;
    }
    return 1;
}
