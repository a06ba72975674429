// Interactive hidden lines over OpenCASCADE's polygonal algorithm (see hlr.h).
#include "platform/kernel/hlr/hlr.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <HLRAlgo_EdgeStatus.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_PolyAlgo.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "platform/kernel/bodies/body_attrs.h"
#include "platform/kernel/bodies/body_occt.h"

namespace tvk {
namespace {

// A piece shorter than this share of its segment is no piece.
constexpr double kMinPieceFraction = 1e-9;
constexpr size_t kDefaultCacheBudget = 64u << 20;

bool sameParams(const FacetParams& a, const FacetParams& b) {
    return a.surfaceTolerance == b.surfaceTolerance && a.normalTolerance == b.normalTolerance &&
           a.maxEdgeLength == b.maxEdgeLength && a.fine == b.fine &&
           a.splineMaxEdgeLength == b.splineMaxEdgeLength;
}

// A meshed private copy of one body's shape, with the way back from the copy's edges and
// faces to the positions the program sees.
struct MeshedCopy {
    std::weak_ptr<const Body::Topology> source;
    FacetParams params;
    TopoDS_Shape shape;
    // By map index of the source's edge (face) lists: the copy's shape and the position.
    std::vector<std::pair<const TopoDS_TShape*, int>> edges;
    std::vector<std::pair<const TopoDS_TShape*, int>> faces;
    // The copy's seam edges, each with the position of the face it closes.
    std::vector<std::pair<const TopoDS_TShape*, int>> seams;
    size_t bytes = 0;
    uint64_t lastUse = 0;
};

class HlrCache {
  public:
    // The meshed copy of a body with the parameters, made when there is none.
    std::shared_ptr<const MeshedCopy> get(const Body& body, const FacetParams& params) {
        purgeExpired();
        const Body::Topology* key = &body.topology();
        auto range = entries_.equal_range(key);
        for (auto it = range.first; it != range.second; ++it) {
            if (!it->second->source.expired() && sameParams(it->second->params, params)) {
                it->second->lastUse = ++clock_;
                return it->second;
            }
        }
        std::shared_ptr<MeshedCopy> made = mesh(body, params);
        if (!made)
            return nullptr;
        made->lastUse = ++clock_;
        if (made->bytes <= budget_) {
            entries_.emplace(key, made);
            bytes_ += made->bytes;
            trim();
        }
        return made;
    }

    size_t setBudget(size_t bytes) {
        const size_t previous = budget_;
        budget_ = bytes;
        trim();
        return previous;
    }
    size_t bytes() const { return bytes_; }
    int entries() const { return static_cast<int>(entries_.size()); }
    void clear() {
        entries_.clear();
        bytes_ = 0;
    }

  private:
    static std::shared_ptr<MeshedCopy> mesh(const Body& body, const FacetParams& params) {
        const Body::Topology& topo = body.topology();
        auto made = std::make_shared<MeshedCopy>();
        made->source = body.topologyRef();
        made->params = params;
        BRepBuilderAPI_Copy copier(topo.shape, /*copyGeom=*/false, /*copyMesh=*/false);
        made->shape = copier.Shape();

        Bnd_Box box;
        BRepBndLib::Add(topo.shape, box);
        const double diagonal = box.IsVoid() ? 1.0 : std::sqrt(box.SquareExtent());
        const EffectiveFacetParams e = effectiveFacetParams(params, diagonal);
        IMeshTools_Parameters mp;
        mp.Deflection = e.chord;
        mp.Angle = e.angleRadians;
        mp.Relative = false;
        // The same body must always give the same picture.
        mp.InParallel = false;
        BRepMesh_IncrementalMesh mesher(made->shape, mp);
        if (!mesher.IsDone())
            return nullptr;

        const TopTools_IndexedMapOfShape& allEdges = topo.allEdges();
        const TopTools_IndexedMapOfShape& allFaces = topo.allFaces();
        made->edges.resize(static_cast<size_t>(allEdges.Extent()));
        for (int i = 1; i <= allEdges.Extent(); ++i) {
            const TopoDS_Shape& copy = copier.ModifiedShape(allEdges(i));
            made->edges[static_cast<size_t>(i - 1)] = {copy.TShape().get(),
                                                       topo.edgePosition()[static_cast<size_t>(i - 1)]};
        }
        made->faces.resize(static_cast<size_t>(allFaces.Extent()));
        size_t bytes = sizeof(MeshedCopy) + 48 * (made->edges.size() + made->faces.size());
        for (int i = 1; i <= allFaces.Extent(); ++i) {
            const TopoDS_Shape& copy = copier.ModifiedShape(allFaces(i));
            made->faces[static_cast<size_t>(i - 1)] = {copy.TShape().get(), i - 1};
            TopLoc_Location loc;
            for (TopExp_Explorer e(copy, TopAbs_EDGE); e.More(); e.Next())
                if (BRep_Tool::IsClosed(TopoDS::Edge(e.Current()), TopoDS::Face(copy)))
                    made->seams.emplace_back(e.Current().TShape().get(), i - 1);
            const Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(TopoDS::Face(copy), loc);
            if (!tri.IsNull())
                bytes +=
                    40 * static_cast<size_t>(tri->NbNodes()) + 12 * static_cast<size_t>(tri->NbTriangles());
        }
        made->bytes = bytes;
        return made;
    }

    void purgeExpired() {
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (it->second->source.expired()) {
                bytes_ -= it->second->bytes;
                it = entries_.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Drops the least recently used entries until the cache fits its budget.
    void trim() {
        while (bytes_ > budget_ && !entries_.empty()) {
            auto oldest = entries_.begin();
            for (auto it = entries_.begin(); it != entries_.end(); ++it) {
                if (it->second->lastUse < oldest->second->lastUse)
                    oldest = it;
            }
            bytes_ -= oldest->second->bytes;
            entries_.erase(oldest);
        }
    }

    std::unordered_multimap<const Body::Topology*, std::shared_ptr<MeshedCopy>> entries_;
    size_t bytes_ = 0;
    size_t budget_ = kDefaultCacheBudget;
    uint64_t clock_ = 0;
};

HlrCache& cache() {
    static HlrCache instance;
    return instance;
}

// What a shape of a meshed copy stands for in the picture.
struct ShapeRef {
    int body = -1;
    int position = -1;  // edge or face position; -1 for an edge the program does not see
    bool face = false;
    // A seam: no edge to the program, but where it lies on the face's silhouette the
    // algorithm gives that silhouette as pieces of the seam.
    bool seam = false;
};

Point3 lerp(const gp_XYZ& a, const gp_XYZ& b, double t) {
    return toPoint3(a + (b - a) * t);
}

}  // namespace

Outcome computeHiddenLines(std::span<const HlrBody> bodies, const HlrCamera& camera,
                           std::vector<HlrSegment>& out) {
    out.clear();
    if (bodies.empty())
        return Outcome::failure(Code::invalidArgument, "hidden lines: no bodies");
    const gp_Vec toEye(toPnt(camera.target), toPnt(camera.eye));
    if (!(toEye.Magnitude() > sessionTolerances().linear))
        return Outcome::failure(Code::invalidArgument, "hidden lines: the eye lies on the target");
    return guarded("hidden lines", Fault::hiddenLines, [&]() -> Outcome {
        Handle(HLRBRep_PolyAlgo) algo = new HLRBRep_PolyAlgo();
        std::unordered_map<const TopoDS_TShape*, ShapeRef> refs;
        std::unordered_map<const Body::Topology*, int> loaded;
        std::vector<std::shared_ptr<const MeshedCopy>> copies;
        for (size_t i = 0; i < bodies.size(); ++i) {
            const Body* body = bodies[i].body.get();
            if (body == nullptr || body->faceCount() == 0)
                continue;
            if (!loaded.emplace(&body->topology(), static_cast<int>(i)).second)
                continue;
            std::shared_ptr<const MeshedCopy> copy = cache().get(*body, bodies[i].params);
            if (!copy)
                return Outcome::failure(Code::failed, "hidden lines: a body could not be meshed");
            refs.reserve(refs.size() + copy->edges.size() + copy->faces.size());
            for (const auto& [shape, position] : copy->edges)
                refs[shape] = ShapeRef{static_cast<int>(i), position, false};
            for (const auto& [shape, position] : copy->faces)
                refs[shape] = ShapeRef{static_cast<int>(i), position, true};
            for (const auto& [shape, face] : copy->seams)
                refs[shape] = ShapeRef{static_cast<int>(i), face, true, true};
            algo->Load(copy->shape);
            copies.push_back(std::move(copy));
        }
        if (copies.empty())
            return Outcome::failure(Code::invalidArgument, "hidden lines: no body has faces");

        const gp_Ax2 frame(toPnt(camera.target), gp_Dir(toEye));
        algo->Projector(HLRAlgo_Projector(frame));
        algo->Update();
        if (interruptRequested())
            return Outcome::failure(Code::interrupted, "hidden lines: interrupted");

        HLRAlgo_EdgeStatus status;
        TopoDS_Shape shape;
        Standard_Boolean reg1 = false, regn = false, outline = false, internal = false;
        for (algo->InitHide(); algo->MoreHide(); algo->NextHide()) {
            const HLRAlgo_BiPoint::PointsT& points = algo->Hide(status, shape, reg1, regn, outline, internal);
            if (shape.IsNull())
                continue;
            const auto found = refs.find(shape.TShape().get());
            if (found == refs.end())
                continue;
            const ShapeRef ref = found->second;
            // Seams and degenerate edges are no edges to the program; a seam piece on the
            // outline is that outline of its face (a sphere or a cylinder seen with its
            // seam at the side would otherwise lose half its silhouette).
            if (ref.position < 0 || (ref.seam && !outline))
                continue;
            const Body& body = *bodies[static_cast<size_t>(ref.body)].body;
            HlrSegment piece;
            piece.body = ref.body;
            if (ref.face) {
                piece.face = ref.position;
                piece.color = faceColor(body, ref.position);
            } else {
                piece.edge = ref.position;
                piece.edgeId = body.edgeId(ref.position);
                piece.color = edgeColor(body, ref.position);
            }
            // In the parallel projection a parameter along the projected segment is the
            // same parameter along the segment in space.
            auto emit = [&](double from, double to, bool visible) {
                if (to - from <= kMinPieceFraction)
                    return;
                piece.start = lerp(points.Pnt1, points.Pnt2, from);
                piece.end = lerp(points.Pnt1, points.Pnt2, to);
                piece.visible = visible;
                out.push_back(piece);
            };
            if (status.AllHidden()) {
                emit(0.0, 1.0, false);
                continue;
            }
            if (status.AllVisible()) {
                emit(0.0, 1.0, true);
                continue;
            }
            double start = 0.0, end = 1.0;
            Standard_ShortReal tolStart = 0, tolEnd = 0;
            status.Bounds(start, tolStart, end, tolEnd);
            double at = start;
            const int parts = status.NbVisiblePart();
            for (int p = 1; p <= parts; ++p) {
                double from = 0.0, to = 0.0;
                Standard_ShortReal tf = 0, tt = 0;
                status.VisiblePart(p, from, tf, to, tt);
                emit(at, from, false);
                emit(from, to, true);
                at = to;
            }
            emit(at, end, false);
        }
        return Outcome::success();
    });
}

size_t setHlrCacheBudget(size_t bytes) {
    return cache().setBudget(bytes);
}

size_t hlrCacheBytes() {
    return cache().bytes();
}

int hlrCacheEntries() {
    return cache().entries();
}

void clearHlrCache() {
    cache().clear();
}

}  // namespace tvk
