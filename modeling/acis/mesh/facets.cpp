// The facet mesh manager (see facets.h).
//
// A run goes: the body's refinement gives the faceter's parameters; the kernel's
// facets come from the cache or from the faceter; the mesh manager stores them
// face by face into the entity's face list (one record per kernel face, even
// when two faces share an id, so neither loses its facets); the orientation fix
// runs over the stored faces.
#include "modeling/acis/mesh/facets.h"

#include <cmath>
#include <list>
#include <memory>
#include <vector>

#include "modeling/acis/session/link.h"
#include "modeling/acis/session/report.h"
#include "modeling/base/lasterror.h"
#include "modeling/base/mem.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "platform/kernel/bodies/affine.h"

namespace {

// Gives solids and surfaces their triangles, face by face, and remembers the kernel's result so
// that the same body with the same parameters need not be meshed twice. GEI_FacetEntity attaches a
// refinement to the body and calls GEI_FacetBody, which reads it back; a direct call to
// GEI_FacetBody therefore needs the refinement attached first, or it runs with default parameters.
// New and cached faces both pass through MeshManager::Store, and the winding fix follows once
// every face is stored. Refinements, cache and the running flag live in one shared FacetingState.
constexpr double kMinFineEdgeLength = 0.01;
// The cache's budget when nobody sets one.
constexpr size_t kDefaultCacheBudget = size_t{64} << 20;

// ---- refinements -------------------------------------------------------------------

// What is attached to one body: the faceter's parameters for the body and, when
// asked for, the spline faces' own edge length and normal tolerance.
struct Refinement {
    // Weak, so that an attached refinement does not keep a released body alive; RefinementOf and
    // Detach sweep out the expired ones as they search.
    std::weak_ptr<const tvk::Body> body;
    tvk::FacetParams params;
};

// ---- the cache of the kernel's facets ----------------------------------------------

struct CachedFacets {
    std::weak_ptr<const tvk::Body> body;
    // The plain address lets Drop and Holds search with only a body reference at hand. It proves
    // nothing once the body is gone, so Find also checks that the weak pointer still leads to the
    // same body.
    const tvk::Body* key = nullptr;
    tvk::FacetParams params;
    int face = -1;  // one face by position, or -1 for the whole body
    std::vector<tvk::FacetRecord> records;
    size_t bytes = 0;
};

// Compares exactly, with no tolerance: a tiny difference costs one more faceter run, whereas a
// loose match would hand out facets made for other settings. A parameter added to the faceter that
// changes its output has to be compared here too.
bool SameParams(const tvk::FacetParams& a, const tvk::FacetParams& b) {
    return a.surfaceTolerance == b.surfaceTolerance && a.normalTolerance == b.normalTolerance &&
           a.maxEdgeLength == b.maxEdgeLength && a.fine == b.fine &&
           a.splineMaxEdgeLength == b.splineMaxEdgeLength;
}

// Counts four bytes per float or index on top of the record itself. One triangle with three nodes
// has 9 coordinates, 9 normal components and 3 indices, so 21 * 4 = 84 bytes plus the record's own
// size.
size_t BytesOf(const std::vector<tvk::FacetRecord>& records) {
    size_t n = 0;
    for (const tvk::FacetRecord& r : records)
        n += sizeof(r) + 4 * (r.points.size() + r.normals.size() + r.triangles.size());
    return n;
}

// A list ordered by use, the most recent entry in front, with eviction from the back. bytes_ stays
// equal to the sum of the entries' sizes, so an entry must leave through Erase or Clear.
class FacetCache {
  public:
    // The entry for the body, parameters and face, moved to the front; null when none.
    const CachedFacets* Find(const tvk::BodyPtr& body, const tvk::FacetParams& params, int face) {
        Prune();
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->key == body.get() && it->face == face && SameParams(it->params, params) &&
                it->body.lock() == body) {
                // Splicing relinks the entry without copying its records. The pointer returned
                // refers to the list's own entry and is good only until that entry is erased by a
                // later Add, Drop, Clear, SetBudget or sweep.
                entries_.splice(entries_.begin(), entries_, it);
                return &entries_.front();
            }
        }
        return nullptr;
    }

    void Add(const tvk::BodyPtr& body, const tvk::FacetParams& params, int face,
             std::vector<tvk::FacetRecord> records) {
        // Measured before the records are moved into the entry. With the default budget of 64 MiB
        // an entry over 16 MiB is not kept. No check is made for an entry with the same key, so
        // Add belongs after a Find that came back null.
        const size_t bytes = BytesOf(records);
        // One entry never takes more than a quarter of the budget: a huge body must
        // not push every other body out.
        if (budget_ == 0 || bytes > budget_ / 4)
            return;
        entries_.push_front(CachedFacets{body, body.get(), params, face, std::move(records), bytes});
        bytes_ += bytes;
        // The newest entry sits in front and takes at most a quarter of the budget, so the loop
        // stops before it reaches that one.
        while (bytes_ > budget_ && !entries_.empty())
            Erase(std::prev(entries_.end()));
    }

    // Removes every entry of the body, whatever its parameters and whether it covers the whole
    // body or one face.
    void Drop(const tvk::Body& body) {
        for (auto it = entries_.begin(); it != entries_.end();) {
            auto next = std::next(it);
            if (it->key == &body)
                Erase(it);
            it = next;
        }
    }

    bool Holds(const tvk::Body& body) {
        // Without this sweep an entry left by a released body could answer for a new body at the
        // same address.
        Prune();
        for (const CachedFacets& e : entries_) {
            if (e.key == &body)
                return true;
        }
        return false;
    }

    void Clear() {
        entries_.clear();
        bytes_ = 0;
    }

    size_t SetBudget(size_t bytes) {
        const size_t previous = budget_;
        budget_ = bytes;
        // A smaller budget takes effect at once, not at the next Add. The previous value is
        // returned so that a caller can put it back.
        while (bytes_ > budget_ && !entries_.empty())
            Erase(std::prev(entries_.end()));
        return previous;
    }
    size_t Bytes() const { return bytes_; }

  private:
    // Forgets the entries of bodies that no longer exist (a new body could take
    // the address of a released one).
    void Prune() {
        for (auto it = entries_.begin(); it != entries_.end();) {
            auto next = std::next(it);
            if (it->body.expired())
                Erase(it);
            it = next;
        }
    }
    void Erase(std::list<CachedFacets>::iterator it) {
        bytes_ -= it->bytes;
        entries_.erase(it);
    }

    std::list<CachedFacets> entries_;
    size_t bytes_ = 0;
    size_t budget_ = kDefaultCacheBudget;
};

struct FacetingState {
    std::vector<Refinement> refinements;
    FacetCache cache;
    bool running = false;  // a run must not start another

    // The pointer leads into the vector, so attaching or detaching any refinement can invalidate
    // it; GEI_FacetBody copies the parameters out for its run.
    Refinement* RefinementOf(const tvk::Body& body) {
        for (auto it = refinements.begin(); it != refinements.end();) {
            if (it->body.expired()) {
                it = refinements.erase(it);
                continue;
            }
            if (it->body.lock().get() == &body)
                return &*it;
            ++it;
        }
        return nullptr;
    }
    void Detach(const tvk::Body& body) {
        for (auto it = refinements.begin(); it != refinements.end();) {
            const auto held = it->body.lock();
            if (!held || held.get() == &body)
                it = refinements.erase(it);
            else
                ++it;
        }
    }
};

// Built at the first call, so code that runs during static initialization can use it as well.
FacetingState& State() {
    static FacetingState state;
    return state;
}

KernelBodyHolder* HolderOf(EntData* entity) {
    return dynamic_cast<KernelBodyHolder*>(entity);
}

bool IsSolidOrSurface(const EntData* entity) {
    return entity != nullptr && (entity->Type() == ENT_SOLID || entity->Type() == ENT_ASURF);
}

// One factor can convert an edge length only when the placement scales alike in all directions; a
// body with no placement or with another kind of matrix counts as scale 1.
double PlacementScale(const tvk::Body& body) {
    tvk::Matrix34 placement;
    if (!tvk::bodyPlacement(body, placement))
        return 1.0;
    const tvk::MatrixClass c = tvk::classifyMatrix(placement);
    return c.kind == tvk::MatrixKind::uniformScale && c.scale > 0.0 ? c.scale : 1.0;
}

// ---- the mesh manager -------------------------------------------------------------

// Receives the kernel's faces one at a time and stores them into the entity's
// face list. Every face gets its own record (keyed by its id); normals are
// negated for a reversed solid; a record or an append that cannot be made stops
// the run.
class MeshManager : public tvk::FacetSink {
  public:
    MeshManager(EntData* entity, bool countOnly, int onlyFace, std::vector<tvk::FacetRecord>* keep)
        : entity_(entity),
          holder_(HolderOf(entity)),
          countOnly_(countOnly),
          onlyFace_(onlyFace),
          keep_(keep) {
        // Read once, so that all faces of a run get the same sign. Only solids are ever treated as
        // reversed; a surface keeps the kernel's normals.
        reversed_ = holder_ != nullptr && entity_->Type() == ENT_SOLID && holder_->FacetsReversed();
    }

    bool addFace(const tvk::FacetFace& face) override {
        // Answering true passes over an unwanted face and lets the faceter go on; false would end
        // the run.
        if (onlyFace_ >= 0 && face.position != onlyFace_)
            return true;
        // The record is a member so that its arrays keep their storage from face to face. Each
        // field is overwritten here, and nothing of the previous face may remain in it.
        record_.faceId = face.faceId;
        record_.position = face.position;
        record_.points.resize(3 * face.points.size());
        record_.normals.resize(3 * face.normals.size());
        for (size_t i = 0; i < face.points.size(); ++i) {
            record_.points[3 * i] = static_cast<float>(face.points[i].x);
            record_.points[3 * i + 1] = static_cast<float>(face.points[i].y);
            record_.points[3 * i + 2] = static_cast<float>(face.points[i].z);
        }
        for (size_t i = 0; i < face.normals.size(); ++i) {
            record_.normals[3 * i] = static_cast<float>(face.normals[i].x);
            record_.normals[3 * i + 1] = static_cast<float>(face.normals[i].y);
            record_.normals[3 * i + 2] = static_cast<float>(face.normals[i].z);
        }
        record_.triangles.assign(face.triangles.begin(), face.triangles.end());
        if (keep_ != nullptr) {
            try {
                keep_->push_back(record_);
            } catch (const std::bad_alloc&) {
                keep_ = nullptr;  // the run goes on without keeping its facets
            }
        }
        return Store(record_);
    }

    // One face: announce its counts, its nodes and its polygons.
    bool Store(const tvk::FacetRecord& face) {
        // Points are flat triples, so 12 floats make 4 nodes, and 6 indices make 2 polygons. One
        // normal is read per node below, so a face must bring at least as many normals as points.
        const int32_t nodes = static_cast<int32_t>(face.points.size() / 3);
        const int32_t polygons = static_cast<int32_t>(face.triangles.size() / 3);
        if (nodes == 0 || polygons == 0)
            return true;  // an empty face makes no record
        if (!countOnly_ && entity_ != nullptr) {
            PerFaceInfo* record = OpenRecord(face.faceId, nodes, polygons);
            if (record == nullptr)
                return Abort();
            // The sign is applied only while storing. The cached records keep the kernel's
            // direction, and a replay follows whatever the entity says at that time.
            const float sign = reversed_ ? -1.0f : 1.0f;
            std::vector<DPt3D>& points = record->points->Items();
            std::vector<DPt3D>& normals = record->normals->Items();
            std::vector<FacetRec>& facets = record->facets->Items();
            try {
                // All three arrays get their room before anything is added. The loops below then
                // cannot allocate, and a shortage shows up while the record is still unfilled.
                points.reserve(points.size() + nodes);
                normals.reserve(normals.size() + nodes);
                facets.reserve(facets.size() + polygons);
                // The kernel numbers nodes from 0 within the face, so indices are shifted by the
                // points already in the record: with 4 points there, triangle 0, 1, 2 becomes 4,
                // 5, 6. Each node brings its own normal, so the same numbers serve as normal
                // indices, and the fourth slot of both groups is -1.
                const int32_t base = static_cast<int32_t>(points.size());
                for (int32_t i = 0; i < nodes; ++i) {
                    const float* p = &face.points[3 * static_cast<size_t>(i)];
                    const float* n = &face.normals[3 * static_cast<size_t>(i)];
                    points.emplace_back(p[0], p[1], p[2]);
                    normals.emplace_back(sign * n[0], sign * n[1], sign * n[2]);
                }
                for (int32_t t = 0; t < polygons; ++t) {
                    const int32_t* v = &face.triangles[3 * static_cast<size_t>(t)];
                    facets.push_back(FacetRec{base + v[0], base + v[1], base + v[2], -1, base + v[0],
                                              base + v[1], base + v[2], -1, face.faceId});
                }
            } catch (const std::bad_alloc&) {
                MEM_CheckAlloc(nullptr, "facets");
                return Abort();
            }
        }
        // Count-only runs reach this point too, so they report the same totals as a storing run. A
        // face that could not be stored has already returned and is not counted.
        nodeTotal_ += nodes;
        facetTotal_ += polygons;
        return true;
    }

    bool aborted() const { return aborted_; }
    int32_t facetTotal() const { return facetTotal_; }
    int32_t nodeTotal() const { return nodeTotal_; }

  private:
    PerFaceInfo* OpenRecord(tvk::Id id, int32_t nodes, int32_t polygons) {
        // For an entity that is neither solid nor surface there is nowhere to store a face, so a
        // storing run on it aborts at its first face that is not empty.
        if (holder_ == nullptr || !IsSolidOrSurface(entity_))
            return nullptr;
        // Done once per run and only when a face is about to be stored, so counting leaves the
        // display data alone.
        if (!displayDropped_) {
            holder_->DropFacetDisplayData();
            displayDropped_ = true;
        }
        FaceListClass* list = holder_->FacetList(true);
        if (list == nullptr)
            return nullptr;
        // The new record is fetched by the position just handed out, not by its id, since an
        // earlier face may have the same id.
        return list->FaceAt(list->AddFaceRecord(id, nodes, nodes, polygons));
    }

    bool Abort() {
        aborted_ = true;
        return false;
    }

    EntData* entity_;
    KernelBodyHolder* holder_;
    bool countOnly_;
    int onlyFace_;
    std::vector<tvk::FacetRecord>* keep_;
    bool reversed_ = false;
    bool aborted_ = false;
    bool displayDropped_ = false;
    int32_t facetTotal_ = 0;
    int32_t nodeTotal_ = 0;
    tvk::FacetRecord record_;
};

// The orientation test of one face (see GEI_FixFacetOrientation).
struct Vec {
    double x = 0, y = 0, z = 0;
};
Vec Sub(const DPt3D& a, const DPt3D& b) {
    return {double(a.x) - b.x, double(a.y) - b.y, double(a.z) - b.z};
}
Vec Unit(const Vec& v) {
    const double l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A zero vector stays zero instead of dividing by zero; its products are then 0, which FixFace
    // takes as no reason to turn a face.
    return l > 0.0 ? Vec{v.x / l, v.y / l, v.z / l} : Vec{};
}
double Dot(const Vec& a, const Vec& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec Cross(const Vec& a, const Vec& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// A well-shaped facet: at least two of the three corner products lie in (0.1, 0.5].
bool PassesShapeTest(const DPt3D& p0, const DPt3D& p1, const DPt3D& p2) {
    const Vec u = Unit(Sub(p1, p0)), v = Unit(Sub(p2, p0)), w = Unit(Sub(p2, p1)), x = Unit(Sub(p0, p2));
    int passing = 0;
    for (double d : {Dot(u, v), Dot(u, w), Dot(w, x)}) {
        if (d > 0.1 && d <= 0.5)
            ++passing;
    }
    return passing >= 2;
}

// The normal at a facet corner; a nearly zero one is replaced in the record by
// the normal that follows it, when one follows.
DPt3D CornerNormal(std::vector<DPt3D>& normals, int32_t index) {
    // An index outside the array adds a zero vector to the mean in FixFace instead of reading past
    // the end.
    if (index < 0 || index >= static_cast<int32_t>(normals.size()))
        return DPt3D(0, 0, 0);
    DPt3D& n = normals[static_cast<size_t>(index)];
    if (std::fabs(n.x) + std::fabs(n.y) + std::fabs(n.z) < 1e-5f &&
        index + 1 < static_cast<int32_t>(normals.size()))
        n = normals[static_cast<size_t>(index) + 1];
    return n;
}

// Judges a whole face by one facet, which relies on all facets of a face winding alike. For a
// reversed solid Store negates the normals but leaves the winding, and this step brings the two
// back together.
void FixFace(PerFaceInfo& face) {
    if (face.VertexCount() == 0 || face.NormalCount() == 0 || face.FacetCount() == 0)
        return;
    const std::vector<DPt3D>& points = face.points->Items();
    std::vector<DPt3D>& normals = face.normals->Items();
    std::vector<FacetRec>& facets = face.facets->Items();
    const auto inRange = [&](const FacetRec& f) {
        const int32_t n = static_cast<int32_t>(points.size());
        return f.point0 >= 0 && f.point0 < n && f.point1 >= 0 && f.point1 < n && f.point2 >= 0 &&
               f.point2 < n;
    };
    // The middle facet is the fallback when none passes the shape test: index 2 of 5, index 0 of
    // 1.
    size_t test = facets.size() / 2;
    for (size_t i = 0; i < facets.size(); ++i) {
        const FacetRec& f = facets[i];
        if (inRange(f) && PassesShapeTest(points[f.point0], points[f.point1], points[f.point2])) {
            test = i;
            break;
        }
    }
    const FacetRec& f = facets[test];
    if (!inRange(f))
        return;
    const Vec facetNormal =
        Cross(Sub(points[f.point1], points[f.point0]), Sub(points[f.point2], points[f.point0]));
    Vec mean;
    for (int32_t index : {f.normal0, f.normal1, f.normal2}) {
        const DPt3D n = CornerNormal(normals, index);
        mean.x += n.x;
        mean.y += n.y;
        mean.z += n.z;
    }
    mean = Unit(Vec{mean.x / 3.0, mean.y / 3.0, mean.z / 3.0});
    // Only the sign matters, so the facet normal need not have unit length. Points (0,0,0),
    // (1,0,0), (0,1,0) give (0,0,1); with a mean normal of (0,0,-1) the product is -1 and the face
    // is turned. A product of 0, from a degenerate facet or normals that cancel out, leaves it as
    // it is.
    if (Dot(facetNormal, mean) >= 0.0)
        return;
    Facet_ReverseWinding(face.FacetCount(), facets.data());
}

}  // namespace

// ---- kernel start and stop -----------------------------------------------------------

void GEI_InitFaceting(int16_t) {
    // Start and stop both begin from nothing: no refinement attached, no facets kept.
    FacetingState& state = State();
    // The cache's budget is not reset; a value set earlier stays in force.
    state.refinements.clear();
    state.cache.Clear();
}

// ---- refinements -------------------------------------------------------------------

tvk::FacetParams acis_RefinementParams(const FacetParams& params, bool fine, double placementScale) {
    tvk::FacetParams out;
    out.normalTolerance = params.normalTolerance;
    out.fine = fine;
    // A coarse run takes over only the normal tolerance; surface tolerance and edge length keep
    // the kernel's defaults.
    if (fine) {
        double d = params.maxEdgeLength;
        if (d < 0.0)
            d = 0.0;
        else if (d != 0.0 && d < kMinFineEdgeLength)
            d = kMinFineEdgeLength;
        // The length is given at placed size, while the faceter works in the body's own units. The
        // minimum is applied before the division: 0.004 is raised to 0.01, and at scale 2 becomes
        // 0.005. Zero stays zero.
        if (placementScale > 0.0 && placementScale != 1.0)
            d /= placementScale;
        out.surfaceTolerance = params.surfaceTolerance;
        out.maxEdgeLength = d;
    }
    return out;
}

int16_t GEI_SetRefinement(const tvk::BodyPtr& body, const FacetParams& params, int16_t fine) {
    if (!body)
        return 1;
    FacetingState& state = State();
    // Keeps at most one refinement per body. The old one goes entirely, with its spline edge
    // length.
    state.Detach(*body);
    state.refinements.push_back(
        Refinement{body, acis_RefinementParams(params, fine != 0, PlacementScale(*body))});
    // Has to follow the push_back above, since it looks up the body's refinement and sets the
    // spline length in it.
    if (params.maxEdgeLength > 0.0)
        GEI_RefineSplineFaces(body, params.maxEdgeLength, params.normalTolerance, fine);
    return 1;
}

int16_t GEI_RefineSplineFaces(const tvk::BodyPtr& body, double maxEdgeLength, double, int16_t) {
    if (!body || body->faceCount() == 0)
        return 1;
    Refinement* r = State().RefinementOf(*body);
    if (r == nullptr) {
        // A body without a refinement gets one with default parameters, so the spline length can
        // be set on its own.
        State().refinements.push_back(Refinement{body, {}});
        r = &State().refinements.back();
    }
    // This kernel's faceter meshes spline faces with the body's normal tolerance
    // and one triangulation mode; only the edge length is their own.
    r->params.splineMaxEdgeLength = maxEdgeLength > 0.0 ? maxEdgeLength : 0.0;
    return 1;
}

bool acis_GetRefinement(const tvk::Body& body, tvk::FacetParams* out) {
    const Refinement* r = State().RefinementOf(body);
    if (r == nullptr)
        return false;
    if (out != nullptr)
        *out = r->params;
    return true;
}

// ---- faceting ----------------------------------------------------------------------

int32_t Ent_Refacet(EntData* entity, const FacetParams& params, int16_t countOnly, int16_t fine) {
    return GEI_FacetEntity(entity, params, countOnly, fine, nullptr);
}

int32_t GEI_FacetEntity(EntData* entity, const FacetParams& params, int16_t countOnly, int16_t fine,
                        int32_t* nodeCount) {
    if (nodeCount != nullptr)
        *nodeCount = 0;
    if (MEM_FreeMemory() < GEI_FACET_MIN_FREE_MEMORY)
        return 0;
    const KernelObject object = GEI_GetBody(entity);
    if (!object.IsBody())
        return 0;
    KernelBodyHolder* holder = HolderOf(entity);
    // The entity can insist on fine facets over the caller's choice.
    const bool forcedFine = holder != nullptr && IsSolidOrSurface(entity) && holder->ForcesFineFacets();
    GEI_SetRefinement(object.body, params, forcedFine ? 1 : fine);
    const int32_t facets = GEI_FacetBody(entity, object, countOnly, nodeCount);
    // A refinement serves one successful run. When no facets came out, or memory has run low, it
    // stays attached, and a later GEI_FacetBody on this body still finds it.
    if (facets != 0 && MEM_FreeMemory() > GEI_FACET_MIN_FREE_MEMORY)
        State().Detach(*object.body);
    return facets;
}

int32_t GEI_FacetBody(EntData* entity, const KernelObject& object, int16_t countOnly, int32_t* nodeCount) {
    if (nodeCount != nullptr)
        *nodeCount = 0;
    FacetingState& state = State();
    // A nested call is turned away here, before it could clear the entity's facets or touch the
    // error code of the run in progress.
    if (!object.body || state.running)
        return 0;
    // A reference of its own keeps the body alive until the run ends.
    const tvk::BodyPtr body = object.body;
    const int onlyFace = object.kind == tvk::TopoKind::face ? object.index : -1;
    KernelBodyHolder* holder = HolderOf(entity);
    // A count-only run leaves the entity's facets alone: it only counts.
    if (countOnly == 0 && holder != nullptr)
        holder->ClearFacets();

    tvk::FacetParams params;
    if (const Refinement* r = state.RefinementOf(*body))
        params = r->params;

    // An allocation failure during the run shows as the out-of-memory code; the
    // code from before the run is put back when the run leaves none of its own.
    const int earlierError = SYS_GetLastError();
    SYS_SetLastError(SYS_ERR_NONE);
    state.running = true;
    std::vector<tvk::FacetRecord> made;
    // The lookup comes first because the manager keeps records only on a miss. Count-only runs use
    // and fill the cache as well, so counting a body and then faceting it with the same parameters
    // runs the faceter once.
    const CachedFacets* cached = state.cache.Find(body, params, onlyFace);
    MeshManager manager(entity, countOnly != 0, onlyFace, cached == nullptr ? &made : nullptr);
    tvk::Outcome outcome;
    if (cached != nullptr) {
        for (const tvk::FacetRecord& face : cached->records) {
            if (!manager.Store(face)) {
                outcome = tvk::Outcome::failure(tvk::Code::failed, tvk::Fault::faceting,
                                                "the facets could not be stored");
                break;
            }
        }
    } else {
        outcome = tvk::facetBody(*body, params, manager);
        // Asked before the faceter's own outcome, so that facets from a run cut short by the
        // manager never enter the cache, whatever the faceter answered.
        if (manager.aborted())
            outcome = tvk::Outcome::failure(tvk::Code::failed, tvk::Fault::faceting,
                                            "the facets could not be stored");
        else if (outcome.ok())
            state.cache.Add(body, params, onlyFace, std::move(made));
    }
    state.running = false;
    // Taken before the earlier code is put back; read later, it could mistake an old shortage for
    // one of this run.
    const bool outOfMemory = SYS_GetLastError() == SYS_ERR_OUT_OF_MEMORY;
    if (SYS_GetLastError() == SYS_ERR_NONE)
        SYS_SetLastError(earlierError);

    int32_t facetTotal = manager.facetTotal();
    int32_t nodeTotal = manager.nodeTotal();
    if (outOfMemory) {
        facetTotal = nodeTotal = 0;
    }
    if (!outcome.ok()) {
        // A shortage of memory says nothing about the body, so it is neither reported as a
        // faceting error nor marked on the solid.
        if (!outOfMemory) {
            GEI_ReportError(outcome, entity, nullptr);
            if (holder != nullptr && entity->Type() == ENT_SOLID)
                holder->FacetingFailed();
        }
        facetTotal = nodeTotal = 0;
    } else if (countOnly == 0) {
        MEM_ShowMemoryStatus();
    }
    // Needs the complete face list, and a count-only run has stored nothing to correct.
    if (nodeTotal != 0 && countOnly == 0)
        GEI_FixFacetOrientation(entity);
    if (nodeCount != nullptr)
        *nodeCount = nodeTotal;
    return facetTotal;
}

void GEI_FixFacetOrientation(EntData* entity) {
    KernelBodyHolder* holder = IsSolidOrSurface(entity) ? HolderOf(entity) : nullptr;
    FaceListClass* list = holder != nullptr ? holder->FacetList(false) : nullptr;
    if (list == nullptr)
        return;
    for (int32_t i = 0; i < list->GetCount(); ++i)
        FixFace(*list->FaceAt(i));
}

int16_t GEI_DeleteBodyFacets(EntData* entity) {
    if (!IsSolidOrSurface(entity))
        return 0;
    const KernelObject object = GEI_GetBody(entity);
    // Only the kernel facets kept in the cache are dropped; the entity's own face list is not
    // touched. The answer is 0 in every case.
    if (object.IsBody())
        State().cache.Drop(*object.body);
    return 0;
}

// ---- the cache ---------------------------------------------------------------------

void acis_DropFacetCache(const tvk::Body& body) {
    // The cache compares address and parameters, not shape, so a body changed in place would still
    // be served its old facets until it is dropped here.
    State().cache.Drop(body);
}

bool acis_FacetCacheHolds(const tvk::Body& body) {
    return State().cache.Holds(body);
}

size_t acis_SetFacetCacheBudget(size_t bytes) {
    return State().cache.SetBudget(bytes);
}

size_t acis_FacetCacheBytes() {
    // May still include entries of released bodies, which are swept out only at the next Find or
    // Holds.
    return State().cache.Bytes();
}
