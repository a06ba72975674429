// The section and intersection holders, the section of a facet mesh by a plane,
// and the matching of old result curves to new ones (see section_holders.h).
#include "modeling/cad_entities/surfaces/geometry/section_holders.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <new>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "modeling/acis/curves/extend.h"
#include "modeling/acis/mesh/facets.h"
#include "modeling/acis/surfaces/face_services.h"
#include "modeling/acis/surfaces/imprint.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/curveutils/curve_intersect.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/facelist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/planes/plane.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/math/dpt3d.h"

namespace {

// The most points one kernel query can hand back; larger answers are asked again
// with twice the room until everything fits.
constexpr int kFirstRoom = 128;
constexpr int kMostRoom = 32767;

EntData* Parent(ASurfClass& holder, uint8_t link, int n) {
    EntData* parent = nullptr;
    return link_FindParent(holder.LinkHead(), link, n, &parent) ? parent : nullptr;
}

// The holder's children of the link type in link order, in one walk of its list
// (link_FindChild's n-th child walks from the head every time).
std::vector<EntData*> Children(EntData& holder, uint8_t link) {
    std::vector<EntData*> out;
    for (LinkRecord* r = holder.LinkHead(); r != nullptr; r = r->next)
        if (r->role == LINK_ROLE_PARENT && r->type == link && r->other != nullptr)
            out.push_back(r->other);
    return out;
}

// Links the holder to each new result, the holder's records appended in one walk
// of its list with ids counted on from the largest in use: a holder of ten
// thousand section curves is linked in linear time, where one link_Add per curve
// walks the whole list twice.
void LinkNewResults(EntData& holder, const std::vector<EntData*>& results, uint8_t link) {
    LinkRecord** tail = &holder.LinkHead();
    int32_t largest = 0;
    for (; *tail != nullptr; tail = &(*tail)->next)
        largest = std::max<int32_t>(largest, (*tail)->id);
    for (EntData* e : results) {
        if (largest >= INT16_MAX) {
            // The ids ran out: the smallest free one, found the slow way.
            link_Add(&holder, e, link, 0, LINK_STATE_NORMAL);
            while (*tail != nullptr)
                tail = &(*tail)->next;
            continue;
        }
        LinkRecord* onHolder = link_NewRecord();
        LinkRecord* onResult = link_NewRecord();
        if (onHolder == nullptr || onResult == nullptr) {
            link_FreeRecord(onHolder);
            link_FreeRecord(onResult);
            continue;
        }
        const auto id = static_cast<int16_t>(++largest);
        for (LinkRecord* r : {onHolder, onResult}) {
            r->type = link;
            r->state = LINK_STATE_NORMAL;
            r->id = id;
        }
        onHolder->role = LINK_ROLE_PARENT;
        onResult->role = LINK_ROLE_CHILD;
        link_SetRecordTarget(e, onHolder);
        link_SetRecordTarget(&holder, onResult);
        *tail = onHolder;
        tail = &onHolder->next;
        link_AppendRecord(e, onResult);
    }
}

std::vector<EntData*> Entities(const kelList& list) {
    std::vector<EntData*> out;
    out.reserve(static_cast<size_t>(list.GetCount()));
    for (int32_t i = 0; i < list.GetCount(); ++i)
        if (auto* e = static_cast<EntData*>(list.GetAt(i)))
            out.push_back(e);
    return out;
}

void Invalidate(EntData* e) {
    if (e != nullptr && e->IsVisible())
        e->DrawAs(5);
}

void AppendToModel(EntData* e) {
    if (ModelList != nullptr && e != nullptr && e->OwningList() == nullptr)
        ModelList->Append(e);
}

// ---- matching curves by geometry ----

struct Signature {
    Pt3D start, middle, end;
    bool ok = false;
};

Signature SignatureOf(EntData* entity) {
    Signature s;
    auto* curve = dynamic_cast<CurveClass*>(entity);
    if (curve == nullptr)
        return s;
    s.ok = curve->Evaluate(1, 0.0, &s.start, nullptr) != 0 &&
           curve->Evaluate(1, 0.5, &s.middle, nullptr) != 0 && curve->Evaluate(1, 1.0, &s.end, nullptr) != 0;
    return s;
}

bool Near(const Pt3D& a, const Pt3D& b) {
    return std::fabs(a.x - b.x) <= SURF_MATCH_TOLERANCE && std::fabs(a.y - b.y) <= SURF_MATCH_TOLERANCE &&
           std::fabs(a.z - b.z) <= SURF_MATCH_TOLERANCE;
}

bool SameCurve(const Signature& a, const Signature& b) {
    if (!Near(a.middle, b.middle))
        return false;
    return (Near(a.start, b.start) && Near(a.end, b.end)) || (Near(a.start, b.end) && Near(a.end, b.start));
}

// Cells four tolerances wide: a middle point within the tolerance of another lies
// in its cell or in one of the 26 around it.
constexpr double kCell = 4.0 * SURF_MATCH_TOLERANCE;

struct CellKey {
    int64_t x, y, z;
    bool operator==(const CellKey&) const = default;
};
struct CellHash {
    size_t operator()(const CellKey& k) const {
        uint64_t h = static_cast<uint64_t>(k.x) * 0x9E3779B97F4A7C15ull;
        h ^= static_cast<uint64_t>(k.y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
        h ^= static_cast<uint64_t>(k.z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
        return static_cast<size_t>(h);
    }
};

CellKey CellOf(const Pt3D& p) {
    return {static_cast<int64_t>(std::floor(p.x / kCell)), static_cast<int64_t>(std::floor(p.y / kCell)),
            static_cast<int64_t>(std::floor(p.z / kCell))};
}

// ---- replacing results ----

// Each old entity's links move to its replacement: every record naming an old
// entity (its partners' and any one-sided record in the model) names the new one,
// which takes over the old one's list. One walk of the model for all of them, so
// replacing n results is linear, not n walks of the model.
using Replacements = std::vector<std::pair<EntData*, EntData*>>;

void TakeOverLinks(const Replacements& pairs) {
    if (pairs.empty())
        return;
    const std::unordered_map<EntData*, EntData*> replacement(pairs.begin(), pairs.end());
    std::vector<EntData*> changed;
    std::unordered_set<EntData*> seen;
    auto retarget = [&](EntData* e) {
        if (e == nullptr || replacement.count(e) != 0 || !seen.insert(e).second)
            return;
        bool any = false;
        for (LinkRecord* r = e->LinkHead(); r != nullptr; r = r->next)
            if (auto it = replacement.find(r->other); it != replacement.end()) {
                link_SetRecordTarget(it->second, r);
                any = true;
            }
        if (any)
            changed.push_back(e);
    };
    for (EntListElement* el = EntListClass::GetHead(ModelList); el != nullptr; el = el->Next())
        retarget(el->GetEntity());
    for (const auto& [was, now] : pairs)
        for (LinkRecord* r = was->LinkHead(); r != nullptr; r = r->next)
            retarget(r->other);
    for (const auto& [was, now] : pairs) {
        now->LinkHead() = was->LinkHead();
        was->LinkHead() = nullptr;
    }
    for (EntData* e : changed)
        link_Propagate(0, e);
    for (const auto& [was, now] : pairs)
        link_Propagate(0, now);
}

// Each old child gets the fresh curve of its geometry: the fresh curve takes over
// its links and attributes and joins the model, the old one is erased and marked
// temporary. An old child without a match loses its links; a fresh curve without
// one is linked to the holder on the layer of the last old child. The records
// naming the old children are retargeted in one walk of the model list, so the
// whole replacement is linear in the model and the results.
void ReplaceByMatch(EntData& holder, const std::vector<EntData*>& old, const std::vector<EntData*>& fresh,
                    uint8_t link) {
    const std::vector<int> match = SURF_MatchCurves(old, fresh);
    Replacements pairs;
    std::vector<bool> taken(fresh.size(), false);
    for (size_t i = 0; i < old.size(); ++i)
        if (match[i] >= 0) {
            pairs.emplace_back(old[i], fresh[static_cast<size_t>(match[i])]);
            taken[static_cast<size_t>(match[i])] = true;
        }
    TakeOverLinks(pairs);

    int16_t layer = -1;
    for (size_t i = 0; i < old.size(); ++i) {
        EntData* was = old[i];
        if (match[i] < 0) {
            Invalidate(was);
            link_RemoveAll(was, 0, 0);
            was->Flags().SetDeleteState(ENT_TEMPORARY);
        } else {
            EntData* now = fresh[static_cast<size_t>(match[i])];
            EntData::CopyAttributes(was, now);
            Invalidate(was);
            was->Flags().SetDeleteState(ENT_TEMPORARY);
            AppendToModel(now);
            Invalidate(now);
        }
        layer = was->GetLayer();
    }
    std::vector<EntData*> added;
    for (size_t j = 0; j < fresh.size(); ++j) {
        if (taken[j])
            continue;
        AppendToModel(fresh[j]);
        if (layer > 0)
            fresh[j]->SetLayer(layer, fresh[j]);
        fresh[j]->Flags().shown = 1;
        Invalidate(fresh[j]);
        added.push_back(fresh[j]);
    }
    LinkNewResults(holder, added, link);
}

// The i-th new result takes the place of the i-th old one (its links, delete and
// hidden states and attributes), the old one marked deleted; further new results
// are linked to the holder with the attributes of the last old one replaced;
// surplus old results are marked temporary with their dependents and unlinked.
void ReplaceInOrder(EntData& holder, const std::vector<EntData*>& fresh, uint8_t link) {
    const std::vector<EntData*> old = Children(holder, link);
    Replacements pairs;
    for (size_t i = 0; i < fresh.size() && i < old.size(); ++i)
        pairs.emplace_back(old[i], fresh[i]);
    TakeOverLinks(pairs);
    EntData* lastReplaced = nullptr;
    std::vector<EntData*> added;
    for (size_t i = 0; i < fresh.size(); ++i) {
        EntData* now = fresh[i];
        AppendToModel(now);
        if (i < old.size()) {
            now->Flags().SetDeleteState(old[i]->Flags().DeleteState());
            now->Flags().hiddenState = old[i]->Flags().hiddenState;
            EntData::CopyAttributes(old[i], now);
            if (old[i]->IsVisible()) {
                old[i]->DrawAs(5);
                Invalidate(now);
            }
            old[i]->Flags().SetDeleteState(ENT_DELETED);
            lastReplaced = old[i];
        } else {
            if (lastReplaced != nullptr)
                EntData::CopyAttributes(lastReplaced, now);
            now->Flags().shown = 1;
            Invalidate(now);
            added.push_back(now);
        }
    }
    LinkNewResults(holder, added, link);
    std::vector<EntData*> surplus;
    for (size_t i = fresh.size(); i < old.size(); ++i) {
        Invalidate(old[i]);
        old[i]->Flags().SetDeleteState(ENT_TEMPORARY);
        link_DeleteLinked(old[i], 0, 1);
        surplus.push_back(old[i]);
    }
    for (EntData* e : surplus)
        link_RemoveAll(e, 0, 0);
}

void DeleteAll(const std::vector<EntData*>& list) {
    for (EntData* e : list)
        delete e;
}

// The step holders 51 and 52 end with (see the file comment of the header).
void PlaceResults(ASurfClass& holder, kelList& results, uint8_t link) {
    const std::vector<EntData*> fresh = Entities(results);
    switch (holder.fields.ShortParam1) {
        case SURF_RESULTS_IN_ORDER:
            ReplaceInOrder(holder, fresh, link);
            break;
        case SURF_RESULTS_BY_MATCH:
            ReplaceByMatch(holder, Children(holder, link), fresh, link);
            break;
        default:
            // The results stay as they are; what was found goes again.
            DeleteAll(fresh);
            break;
    }
    if (fresh.empty())
        if (EntData* second = Parent(holder, link, 2); second != nullptr && second->Type() == ENT_ASURF)
            second->Flags().hiddenState = 0;
}

}  // namespace

std::vector<int> SURF_MatchCurves(const std::vector<EntData*>& old, const std::vector<EntData*>& fresh) {
    std::vector<int> match(old.size(), -1);
    std::vector<Signature> signatures(fresh.size());
    std::unordered_multimap<CellKey, int, CellHash> cells;
    cells.reserve(fresh.size());
    for (size_t j = 0; j < fresh.size(); ++j) {
        signatures[j] = SignatureOf(fresh[j]);
        if (signatures[j].ok)
            cells.emplace(CellOf(signatures[j].middle), static_cast<int>(j));
    }
    std::vector<bool> taken(fresh.size(), false);
    for (size_t i = 0; i < old.size(); ++i) {
        const Signature s = SignatureOf(old[i]);
        if (!s.ok)
            continue;
        const CellKey c = CellOf(s.middle);
        int best = -1;
        for (int64_t dx = -1; dx <= 1 && best < 0; ++dx)
            for (int64_t dy = -1; dy <= 1 && best < 0; ++dy)
                for (int64_t dz = -1; dz <= 1 && best < 0; ++dz) {
                    auto [from, to] = cells.equal_range(CellKey{c.x + dx, c.y + dy, c.z + dz});
                    for (auto it = from; it != to; ++it) {
                        const int j = it->second;
                        if (!taken[static_cast<size_t>(j)] &&
                            SameCurve(s, signatures[static_cast<size_t>(j)])) {
                            best = j;
                            break;
                        }
                    }
                }
        if (best >= 0) {
            match[i] = best;
            taken[static_cast<size_t>(best)] = true;
        }
    }
    return match;
}

size_t MESH_SliceFacets(const FacetMeshView& mesh, const Pt3D& point, const Pt3D& normal,
                        std::vector<Pt3D>* out) {
    if (mesh.points == nullptr || mesh.facets == nullptr || out == nullptr)
        return 0;
    // Each point's side once: a point shared by several facets is measured once.
    std::vector<double> side(static_cast<size_t>(mesh.pointCount));
    for (int32_t i = 0; i < mesh.pointCount; ++i) {
        const DPt3D& p = mesh.points[i];
        side[static_cast<size_t>(i)] =
            (p.x - point.x) * normal.x + (p.y - point.y) * normal.y + (p.z - point.z) * normal.z;
    }
    auto valid = [&](int32_t k) { return k >= 0 && k < mesh.pointCount; };
    size_t cut = 0;
    for (int32_t f = 0; f < mesh.facetCount; ++f) {
        const FacetRec& r = mesh.facets[f];
        int32_t corner[4] = {r.point0, r.point1, r.point2, r.point3};
        const int n = valid(r.point3) ? 4 : 3;
        if (!valid(corner[0]) || !valid(corner[1]) || !valid(corner[2]))
            continue;
        // Points on the plane count as on its positive side, so that a facet
        // touching it at a corner is cut once, not twice.
        Pt3D ends[2];
        int found = 0;
        for (int k = 0; k < n && found < 2; ++k) {
            const int32_t a = corner[k], b = corner[(k + 1) % n];
            const double da = side[static_cast<size_t>(a)], db = side[static_cast<size_t>(b)];
            if ((da >= 0.0) == (db >= 0.0))
                continue;
            const double t = da / (da - db);
            const DPt3D& pa = mesh.points[a];
            const DPt3D& pb = mesh.points[b];
            ends[found++] =
                Pt3D(pa.x + t * (pb.x - pa.x), pa.y + t * (pb.y - pa.y), pa.z + t * (pb.z - pa.z));
        }
        if (found == 2) {
            out->push_back(ends[0]);
            out->push_back(ends[1]);
            ++cut;
        }
    }
    return cut;
}

void MESH_PlaneSectionLine(const Pt3D& point, const Pt3D& normal, EntData* entity, kelList* out) {
    if (entity == nullptr || out == nullptr)
        return;
    FacetMeshView mesh;
    if (!Ent_GetFacetMesh(entity, &mesh, 2) || mesh.facets == nullptr)
        return;
    std::vector<Pt3D> ends;
    MESH_SliceFacets(mesh, point, normal, &ends);
    if (ends.size() < 2)
        return;
    auto* line = new (std::nothrow) LineClass();
    if (line == nullptr)
        return;
    line->AssignPts(ends.data(), static_cast<int32_t>(ends.size()));
    line->SetSubType(LINE_SEGMENTS);
    line->Flags().shown = 1;
    line->DrawAs(1);
    if (!out->Add(line))
        delete line;
}

std::vector<Pt3D> SURF_CurveBodyPoints(EntData* target, EntData* curve) {
    // The kernel's answer fills the room it is given; full room may mean more.
    for (int room = kFirstRoom;; room = std::min(room * 2, kMostRoom)) {
        std::vector<Pt3D> points(static_cast<size_t>(room));
        int16_t count = 0;
        if (GEI_CurveSurfacePoints(target, curve, static_cast<int16_t>(room), points.data(), &count) == 0)
            return {};
        if (count < room || room == kMostRoom) {
            points.resize(static_cast<size_t>(std::max<int16_t>(count, 0)));
            return points;
        }
    }
}

std::vector<Pt3D> SURF_CurvePlanePoints(EntData* curve, const Pt3D& point, const Pt3D& normal) {
    // The slice keeps one point less than its room: room - 1 points may mean more.
    for (int room = kFirstRoom;; room = std::min(room * 2, kMostRoom)) {
        std::vector<Pt3D> points(static_cast<size_t>(room));
        auto count = static_cast<int16_t>(-room);
        if (curve_SliceByPlane(curve, point, normal, points.data(), &count) == 0)
            return {};
        if (count < room - 1 || room == kMostRoom) {
            points.resize(static_cast<size_t>(count));
            return points;
        }
    }
}

int16_t SURF_BuildSurfSurfIntersect(ASurfClass& holder) {
    EntData* first = Parent(holder, LINK_ISECT_SURFSURF, 1);
    EntData* second = Parent(holder, LINK_ISECT_SURFSURF, 2);
    if (first == nullptr || second == nullptr)
        return 0;
    kelList results;
    GEI_IntersectEntities(first, second, &results);
    PlaceResults(holder, results, LINK_ISECT_SURFSURF);
    return 1;
}

int16_t SURF_BuildPlaneSection(ASurfClass& holder) {
    EntData* plane = Parent(holder, LINK_ISECT_PLNSURF, 1);
    EntData* object = Parent(holder, LINK_ISECT_PLNSURF, 2);
    Pt3D point, normal;
    if (plane == nullptr || object == nullptr || !plane_PointAndNormal(*plane, &point, &normal))
        return 0;
    kelList results;
    if (object->Type() == ENT_MESH)
        MESH_PlaneSectionLine(point, normal, object, &results);
    else if (object->Type() == ENT_SOLID || object->Type() == ENT_ASURF)
        GEI_PlanarSlice(object, point, normal, &results);
    PlaceResults(holder, results, LINK_ISECT_PLNSURF);
    return 1;
}

int16_t SURF_BuildCurveSurfIntersect(ASurfClass& holder) {
    EntData* curve = Parent(holder, LINK_ISECT_CRVSURF, 1);
    EntData* target = Parent(holder, LINK_ISECT_CRVSURF, 2);
    if (curve == nullptr || target == nullptr)
        return 0;
    kelList results;
    for (const Pt3D& p : SURF_CurveBodyPoints(target, curve)) {
        auto* point = new (std::nothrow) PointClass(p);
        if (point == nullptr || !results.Add(point)) {
            delete point;
            break;
        }
    }
    ReplaceInOrder(holder, Entities(results), LINK_ISECT_CRVSURF);
    return 1;
}
