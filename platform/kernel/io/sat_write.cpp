// SAT text of bodies (see sat_write.h).
//
// The writer walks each shape twice. The first walk gives every entity its record
// index in the order the records are written (body, then lumps, shells, faces and
// their geometry and loops, each edge, vertex and curve where it is first met),
// so that every pointer is known before any record is formed; the second forms
// the records. Faces and edges are taken as OpenCASCADE holds them: seam edges
// (used twice by the face they close) are written as edges with two coedges in
// one loop, and degenerate edges (a sphere's poles) as edges without a curve.
#include "platform/kernel/io/sat_write.h"

#include <BRep_Tool.hxx>
#include <GeomConvert.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_BezierSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_OffsetCurve.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>

#include <charconv>
#include <cmath>
#include <ctime>

#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/io/sat_format.h"

namespace tvk {
namespace {

// A tolerance above this is written as a tolerant vertex or edge.
constexpr double kTolerantAbove = 1e-6;

// std::to_chars gives the shortest digits that read back as the same double, with a decimal point
// whatever the locale, so 0.1 is written as 0.1. That never takes more than 24 characters, so the
// buffer of 32 is enough. Negative zero compares equal to 0.0 and is therefore written as plain 0.
void put(std::string& s, double v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v == 0.0 ? 0.0 : v);
    s += ' ';
    s.append(buf, r.ptr);
}
void put(std::string& s, int v) {
    s += ' ';
    s += std::to_string(v);
}
void put(std::string& s, const gp_XYZ& p) {
    put(s, p.X());
    put(s, p.Y());
    put(s, p.Z());
}
// A pointer to a record. The value -1, which the structs below use for "none", comes out as $-1,
// so callers pass a missing neighbour through without a special case.
void ptr(std::string& s, int index) {
    s += " $";
    s += std::to_string(index);
}
void word(std::string& s, const char* w) {
    s += ' ';
    s += w;
}

// Two kinds of number are mixed in these structs. In a coedge, `edge` is a position in edges_,
// while rec, owner, next, prev and partner are record indices that go into the text as they are.
// Swapping the two would still compile and would point at the wrong entity.
struct CoedgeW {
    int rec = -1;
    int edge = -1;
    bool reversed = false;
    int owner = -1;  // loop or wire record
    int next = -1, prev = -1, partner = -1;
};
// Here v0 and v1 are positions in vertices_, while curve and firstCoedge are record indices. The
// edge is held forward, so v0 belongs to t0 and v1 to t1; the direction in which a loop runs along
// it is kept in the coedge alone.
struct EdgeW {
    int rec = -1;
    TopoDS_Edge edge;  // forward
    int v0 = -1, v1 = -1;
    double t0 = 0, t1 = 0;
    int curve = -1;  // record, -1 for a degenerate edge
    int firstCoedge = -1;
    double tolerance = 0;
};
// All three numbers are record indices. `edge` names just one edge, the one through which the
// vertex was first met; later edges that share the vertex do not change it.
struct VertexW {
    int rec = -1, point = -1, edge = -1;
    TopoDS_Vertex vertex;
};
// The orientation of `face` decides the sense word written in form(), so it must stay the one
// found by walking down from the body. The numbers are all record indices.
struct FaceW {
    int rec = -1;
    TopoDS_Face face;  // as the shell uses it
    int surface = -1, firstLoop = -1, shell = -1, next = -1;
};
// `first` is the record of a coedge and `next` the following loop of the same face. The last loop
// of a face keeps -1, which ends the chain.
struct LoopW {
    int rec = -1, face = -1, first = -1, next = -1;
};
// `first` is the record of the shell's first face; the remaining faces are reached through their
// own `next`.
struct ShellW {
    int rec = -1, lump = -1, first = -1, next = -1;
};
// No body index is needed here or in WireW, since one writer handles one body and form() takes the
// index from body_rec_.
struct LumpW {
    int rec = -1, first = -1, next = -1;
};
struct WireW {
    int rec = -1, first = -1, next = -1;
};

// Serves one body and one call of write(): the vectors and maps are never cleared. The add methods
// fill one vector per kind of entity and link them by index, and form() turns those into text.
// records_ belongs to the caller and is shared by the writers of all bodies, so record indices run
// on from body to body while positions in the vectors start again at 0.
class BodyWriter {
  public:
    BodyWriter(std::vector<std::string>& records, bool history, int bodyNumber, const Body& body)
        : records_(records), history_(history), bodyNumber_(bodyNumber), body_(body) {}

    // Picks the walk by the kind of body, then links and forms. A body with nothing to walk still
    // gets its body record, with both pointers $-1. When a refusal is returned, records_ already
    // holds unfinished entries, so the caller must drop the whole list.
    Outcome write() {
        const TopoDS_Shape& shape = shapeOf(body_);
        body_rec_ = alloc();
        if (body_.kind() == BodyKind::solid || body_.kind() == BodyKind::sheet) {
            // TopoDS_Iterator combines the orientation and location of the parent with those of
            // the child. Shells, and later their faces, therefore arrive as the solid uses them,
            // and a reversed shell shows up in the sense of its faces.
            for (TopExp_Explorer s(shape, TopAbs_SOLID); s.More(); s.Next()) {
                std::vector<TopoDS_Shape> shells;
                for (TopoDS_Iterator it(s.Current()); it.More(); it.Next())
                    if (it.Value().ShapeType() == TopAbs_SHELL)
                        shells.push_back(it.Value());
                addLump(shells);
            }
            // The third argument skips whatever lies inside a solid. Without it, the shells
            // handled by the loop above would be found again and written as second lumps.
            for (TopExp_Explorer s(shape, TopAbs_SHELL, TopAbs_SOLID); s.More(); s.Next())
                addLump({s.Current()});
            // Faces in no shell are gathered into one lump with one shell, because a face record
            // has to name a shell as its owner.
            std::vector<TopoDS_Shape> loose;
            for (TopExp_Explorer f(shape, TopAbs_FACE, TopAbs_SHELL); f.More(); f.Next())
                loose.push_back(f.Current());
            if (!loose.empty())
                addLump({}, loose);
        } else if (body_.kind() == BodyKind::wire) {
            // Each wire becomes one wire record, and its edges keep the orientation the wire gives
            // them as the sense of their coedges.
            for (TopExp_Explorer w(shape, TopAbs_WIRE); w.More(); w.Next()) {
                std::vector<std::pair<TopoDS_Edge, bool>> edges;
                for (TopoDS_Iterator it(w.Current()); it.More(); it.Next())
                    if (it.Value().ShapeType() == TopAbs_EDGE)
                        edges.emplace_back(TopoDS::Edge(it.Value()),
                                           it.Value().Orientation() == TopAbs_REVERSED);
                addWire(edges);
            }
            // Edges outside any wire become wires of a single coedge, whose next and previous
            // pointers lead back to itself.
            for (TopExp_Explorer e(shape, TopAbs_EDGE, TopAbs_WIRE); e.More(); e.Next())
                addWire({{TopoDS::Edge(e.Current()), e.Current().Orientation() == TopAbs_REVERSED}});
        } else if (body_.kind() == BodyKind::point) {
            // Each free vertex is an acorn: a wire of one edge without a curve that
            // starts and ends at it.
            for (TopExp_Explorer v(shape, TopAbs_VERTEX); v.More(); v.Next())
                addAcorn(TopoDS::Vertex(v.Current()));
        }
        // The add methods called above return nothing, so a refusal met deep inside a face or edge
        // is kept in refusal_ and picked up here. This must come before form(), since a refused
        // edge still has -1 for v0 and v1, and form() uses them to index vertices_.
        if (!refusal_.ok())
            return refusal_;
        // Partners can be linked only when all coedges are known, because the second use of an
        // edge may come from the last face walked.
        linkPartners();
        return form();
    }

  private:
    // Reserves an empty record and returns its index, which is also the record's place in the
    // text. Every index handed out has to be filled later, by surfaceRecord(), curveRecord() or
    // form(), or an empty line is left in its place. Indices are kept instead of references
    // because the vector may move as it grows.
    int alloc() {
        records_.emplace_back();
        return static_cast<int>(records_.size()) - 1;
    }

    // Adds a lump with one shell for each entry of `shells` and, when there are loose faces, one
    // more shell that holds them. The previous lump gets its `next` here, so the lumps form a
    // chain in the order they are added.
    void addLump(const std::vector<TopoDS_Shape>& shells, const std::vector<TopoDS_Shape>& looseFaces = {}) {
        LumpW lump;
        lump.rec = alloc();
        if (!lumps_.empty())
            lumps_.back().next = lump.rec;
        lumps_.push_back(lump);
        const int lumpIndex = static_cast<int>(lumps_.size()) - 1;
        // Relies on the shells of one lump being added one after another: if the lump already has
        // a first shell, shells_.back() is the previous shell of the same lump and takes the new
        // one as its `next`.
        auto addShell = [&](const std::vector<TopoDS_Shape>& faces) {
            ShellW shell;
            shell.rec = alloc();
            shell.lump = lumps_[lumpIndex].rec;
            if (lumps_[lumpIndex].first < 0)
                lumps_[lumpIndex].first = shell.rec;
            else
                shells_.back().next = shell.rec;
            shells_.push_back(shell);
            int previous = -1;
            for (const TopoDS_Shape& f : faces) {
                const int face = addFace(TopoDS::Face(f), shell.rec);
                // A negative result means that refusal_ is set. The shell is left half built,
                // which does no harm because write() then returns before anything is formed.
                if (face < 0)
                    return;
                // The first face hangs from the shell and each later one from the face before it.
                // `previous` is a position in faces_, whereas the stored links are record indices.
                if (previous < 0)
                    shells_.back().first = faces_[face].rec;
                else
                    faces_[previous].next = faces_[face].rec;
                previous = face;
            }
        };
        for (const TopoDS_Shape& s : shells) {
            std::vector<TopoDS_Shape> faces;
            for (TopoDS_Iterator it(s); it.More(); it.Next())
                if (it.Value().ShapeType() == TopAbs_FACE)
                    faces.push_back(it.Value());
            addShell(faces);
        }
        if (!looseFaces.empty())
            addShell(looseFaces);
    }

    // Returns the position of the face in faces_, or -1 after a refusal. The check at the top ends
    // the walk quickly once something was refused and keeps a later face from replacing the first
    // message.
    int addFace(const TopoDS_Face& face, int shellRec) {
        if (!refusal_.ok())
            return -1;
        FaceW f;
        f.rec = alloc();
        f.face = face;
        f.shell = shellRec;
        f.surface = alloc();
        // The face has to be in faces_ before surfaceRecord() runs, since that method and
        // refuseFace() look it up by position. From here on changes must go to faces_[index]; the
        // local copy `f` is used only for its record index.
        faces_.push_back(f);
        const int index = static_cast<int>(faces_.size()) - 1;
        if (!surfaceRecord(index))
            return -1;
        // The loops are read from the face turned forward, so that the coedge senses relate to the
        // surface itself. The face's own reversal is written separately in its record; reading the
        // loops from the reversed face would flip every coedge as well and count the reversal
        // twice.
        const TopoDS_Face forward = TopoDS::Face(face.Oriented(TopAbs_FORWARD));
        int previousLoop = -1;
        for (TopoDS_Iterator w(forward); w.More(); w.Next()) {
            if (w.Value().ShapeType() != TopAbs_WIRE)
                continue;
            LoopW loop;
            loop.rec = alloc();
            loop.face = f.rec;
            if (previousLoop < 0)
                faces_[index].firstLoop = loop.rec;
            else
                loops_[previousLoop].next = loop.rec;
            loops_.push_back(loop);
            previousLoop = static_cast<int>(loops_.size()) - 1;
            std::vector<std::pair<TopoDS_Edge, bool>> edges;
            for (TopoDS_Iterator e(w.Value()); e.More(); e.Next())
                if (e.Value().ShapeType() == TopAbs_EDGE)
                    edges.emplace_back(TopoDS::Edge(e.Value()), e.Value().Orientation() == TopAbs_REVERSED);
            loops_[previousLoop].first = addCoedges(edges, loop.rec);
            if (!refusal_.ok())
                return -1;
        }
        return index;
    }

    // The coedges of one loop or wire, linked in a ring; the first's record.
    int addCoedges(const std::vector<std::pair<TopoDS_Edge, bool>>& edges, int owner) {
        // Coedges of one owner are contiguous in coedges_ because addEdge() adds none of its own,
        // and the ring below depends on it. With three coedges at 0, 1 and 2, the last has next (2
        // + 1) % 3 = 0 and the first has prev (0 + 3 - 1) % 3 = 2. Adding n before subtracting
        // keeps the unsigned value from wrapping. An empty list skips the loop and returns -1.
        const size_t first = coedges_.size();
        for (const auto& [edge, reversed] : edges) {
            CoedgeW c;
            c.rec = alloc();
            c.owner = owner;
            c.reversed = reversed;
            c.edge = addEdge(edge);
            if (c.edge < 0)
                return -1;
            coedges_.push_back(c);
        }
        const size_t n = coedges_.size() - first;
        for (size_t i = 0; i < n; ++i) {
            coedges_[first + i].next = coedges_[first + (i + 1) % n].rec;
            coedges_[first + i].prev = coedges_[first + (i + n - 1) % n].rec;
        }
        return n == 0 ? -1 : coedges_[first].rec;
    }

    // The map compares vertices without regard to orientation, so the start of one edge and the
    // end of another share a record. Its indices count from 1 and it grows in step with vertices_,
    // hence the position is the index less one. Both vertices of a closed edge are the same, and
    // the second call simply finds the first entry.
    int addVertex(const TopoDS_Vertex& v, int edgeRec) {
        const int known = vertexMap_.FindIndex(v);
        if (known > 0)
            return known - 1;
        vertexMap_.Add(v);
        VertexW w;
        w.rec = alloc();
        w.point = alloc();
        w.edge = edgeRec;
        w.vertex = v;
        vertices_.push_back(w);
        return static_cast<int>(vertices_.size()) - 1;
    }

    // Returns the position in edges_, adding the edge when it is first met. The map ignores
    // orientation, so two faces that run along an edge in opposite directions, or a seam met twice
    // in one loop, get the same entry. Map and vector must grow together here, because a known
    // edge's position is taken from its map index less one.
    int addEdge(const TopoDS_Edge& edge) {
        const int known = edgeMap_.FindIndex(edge);
        if (known > 0)
            return known - 1;
        edgeMap_.Add(edge);
        EdgeW e;
        e.rec = alloc();
        e.edge = TopoDS::Edge(edge.Oriented(TopAbs_FORWARD));
        e.tolerance = BRep_Tool::Tolerance(e.edge);
        BRep_Tool::Range(e.edge, e.t0, e.t1);
        TopoDS_Vertex v0, v1;
        TopExp::Vertices(e.edge, v0, v1);
        // Stored before the checks, since curveRecord() and refuseEdge() reach the edge through
        // its position in edges_.
        edges_.push_back(e);
        const int index = static_cast<int>(edges_.size()) - 1;
        // An edge record has to name a start and an end vertex, so an edge without them, such as
        // one on an unbounded line, is refused here.
        if (v0.IsNull() || v1.IsNull()) {
            refusal_ =
                Outcome::failure(Code::failed, "SAT: edge " + std::to_string(edgeNumber(edge)) + " of body " +
                                                   std::to_string(bodyNumber_) +
                                                   " has no end vertices, which this program cannot write");
            return -1;
        }
        // A degenerate edge has no curve in space. Its `curve` stays -1, and asking curveRecord()
        // for it would refuse the whole body as having a missing curve.
        if (!BRep_Tool::Degenerated(edges_[index].edge)) {
            edges_[index].curve = alloc();
            if (!curveRecord(index))
                return -1;
        }
        edges_[index].v0 = addVertex(v0, edges_[index].rec);
        edges_[index].v1 = addVertex(v1, edges_[index].rec);
        return index;
    }

    // Chains the wire to the one before it and hangs its ring of coedges below it. If an edge is
    // refused, `first` becomes -1 and write() notices through refusal_.
    void addWire(const std::vector<std::pair<TopoDS_Edge, bool>>& edges) {
        WireW w;
        w.rec = alloc();
        if (!wires_.empty())
            wires_.back().next = w.rec;
        wires_.push_back(w);
        const int index = static_cast<int>(wires_.size()) - 1;
        wires_[index].first = addCoedges(edges, w.rec);
    }

    // Builds the smallest ring there can be: one coedge that is its own next and previous, on an
    // edge whose two ends are the same vertex. The edge goes into edges_ but not into edgeMap_,
    // which is sound only because a point body never calls addEdge(); using both in one body would
    // break the match between map index and position.
    void addAcorn(const TopoDS_Vertex& vertex) {
        WireW w;
        w.rec = alloc();
        if (!wires_.empty())
            wires_.back().next = w.rec;
        wires_.push_back(w);
        CoedgeW c;
        c.rec = alloc();
        c.owner = w.rec;
        EdgeW e;
        e.rec = alloc();
        edges_.push_back(e);
        const int edge = static_cast<int>(edges_.size()) - 1;
        const int v = addVertex(vertex, e.rec);
        edges_[edge].v0 = edges_[edge].v1 = v;
        c.edge = edge;
        c.next = c.prev = c.rec;
        coedges_.push_back(c);
        wires_.back().first = c.rec;
    }

    // Every coedge of an edge points at the next one of the same edge.
    void linkPartners() {
        // Collects the coedges by edge and closes each group into a ring. Coedges A, B and C of an
        // edge shared by three faces give A to B, B to C and C to A; two simply point at each
        // other. An edge used once keeps partner -1, so a coedge never names itself as its
        // partner.
        std::vector<std::vector<int>> byEdge(edges_.size());
        for (size_t i = 0; i < coedges_.size(); ++i)
            byEdge[coedges_[i].edge].push_back(static_cast<int>(i));
        for (size_t e = 0; e < byEdge.size(); ++e) {
            const std::vector<int>& list = byEdge[e];
            if (list.empty())
                continue;
            edges_[e].firstCoedge = coedges_[list.front()].rec;
            if (list.size() < 2)
                continue;
            for (size_t i = 0; i < list.size(); ++i)
                coedges_[list[i]].partner = coedges_[list[(i + 1) % list.size()]].rec;
        }
    }

    // Topology positions count from 0, while the numbers shown in messages count from 1.
    int faceNumber(const TopoDS_Face& face) const { return body_.topology().facePositionOf(face) + 1; }
    int edgeNumber(const TopoDS_Edge& edge) const { return body_.topology().edgePositionOf(edge) + 1; }

    // Only records the refusal; the caller must still return false or -1 so that the walk stops.
    void refuseFace(int face, const char* kind) {
        refusal_ =
            Outcome::failure(Code::failed, "SAT: face " + std::to_string(faceNumber(faces_[face].face)) +
                                               " of body " + std::to_string(bodyNumber_) + " is a " + kind +
                                               " surface, which this program cannot write");
    }
    void refuseEdge(int edge, const char* kind) {
        refusal_ =
            Outcome::failure(Code::failed, "SAT: edge " + std::to_string(edgeNumber(edges_[edge].edge)) +
                                               " of body " + std::to_string(bodyNumber_) + " is a " + kind +
                                               " curve, which this program cannot write");
    }

    // The head of every record: its name, attribute pointer and, from 7.0 on, the
    // id and history fields.
    std::string head(const char* name) const {
        std::string s = name;
        s += " $-1";
        if (history_)
            s += " -1 $-1";
        return s;
    }

    // Writes each knot followed by its multiplicity. An open cubic with OpenCASCADE multiplicities
    // 4, 1, 4 is written with 3, 1, 3, and a periodic one keeps its multiplicities unchanged.
    // Lower() and Upper() are used because these arrays need not start at 0.
    static void knots(std::string& s, const TColStd_Array1OfReal& k, const TColStd_Array1OfInteger& m,
                      bool periodic) {
        s += '\n';
        for (int i = k.Lower(); i <= k.Upper(); ++i) {
            put(s, k(i));
            // The format counts the end knots of an open spline once less than
            // OpenCASCADE does.
            const bool end = !periodic && (i == k.Lower() || i == k.Upper());
            put(s, m(i) - (end ? 1 : 0));
        }
    }

    // Fills the face's surface record, or refuses the face and returns false. BRep_Tool::Surface
    // applies the location of the face, so the coordinates are those of the body. Each kind has
    // its own order of fields, which a reader takes by position, so neither the order nor the
    // count may change.
    bool surfaceRecord(int face) {
        Handle(Geom_Surface) surface = BRep_Tool::Surface(faces_[face].face);
        // Trimming limits are dropped and the basis surface is written, as the loops already bound
        // the face. Without this the type tests below would miss a trimmed plane or cylinder and
        // refuse it.
        while (!surface.IsNull() && surface->IsKind(STANDARD_TYPE(Geom_RectangularTrimmedSurface)))
            surface = Handle(Geom_RectangularTrimmedSurface)::DownCast(surface)->BasisSurface();
        if (surface.IsNull()) {
            refuseFace(face, "missing");
            return false;
        }
        // A Bezier surface is a special case of a B-spline, so converting it is exact and lets the
        // spline branch serve both.
        if (surface->IsKind(STANDARD_TYPE(Geom_BezierSurface)))
            surface = GeomConvert::SurfaceToBSplineSurface(surface);
        std::string s;
        if (auto plane = Handle(Geom_Plane)::DownCast(surface)) {
            const gp_Ax3 a = plane->Position();
            s = head("plane-surface");
            put(s, a.Location().XYZ());
            put(s, a.Direction().XYZ());
            put(s, a.XDirection().XYZ());
            // An OpenCASCADE surface may sit in a left-handed frame. Only the axis and the X
            // direction are written, so this word is what keeps the direction of the third axis.
            word(s, a.Direct() ? "forward_v" : "reversed_v");
        } else if (auto cyl = Handle(Geom_CylindricalSurface)::DownCast(surface)) {
            s = cone(cyl->Position(), cyl->Radius(), 0.0);
        } else if (auto con = Handle(Geom_ConicalSurface)::DownCast(surface)) {
            s = cone(con->Position(), con->RefRadius(), con->SemiAngle());
        } else if (auto sph = Handle(Geom_SphericalSurface)::DownCast(surface)) {
            const gp_Ax3 a = sph->Position();
            s = head("sphere-surface");
            put(s, a.Location().XYZ());
            put(s, sph->Radius());
            put(s, a.XDirection().XYZ());
            put(s, a.Direction().XYZ());
            word(s, a.Direct() ? "forward_v" : "reversed_v");
        } else if (auto tor = Handle(Geom_ToroidalSurface)::DownCast(surface)) {
            const gp_Ax3 a = tor->Position();
            s = head("torus-surface");
            put(s, a.Location().XYZ());
            put(s, a.Direction().XYZ());
            put(s, tor->MajorRadius());
            put(s, tor->MinorRadius());
            put(s, a.XDirection().XYZ());
            word(s, a.Direct() ? "forward_v" : "reversed_v");
        } else if (auto bs = Handle(Geom_BSplineSurface)::DownCast(surface)) {
            s = head("spline-surface");
            word(s, "forward {");
            word(s, "exactsur");
            word(s, bs->IsURational() || bs->IsVRational() ? "nurbs" : "nubs");
            put(s, bs->UDegree());
            put(s, bs->VDegree());
            word(s, bs->IsUPeriodic() ? "periodic" : "open");
            word(s, bs->IsVPeriodic() ? "periodic" : "open");
            word(s, "none none");
            put(s, bs->NbUKnots());
            put(s, bs->NbVKnots());
            knots(s, bs->UKnots(), bs->UMultiplicities(), bs->IsUPeriodic());
            knots(s, bs->VKnots(), bs->VMultiplicities(), bs->IsVPeriodic());
            // Weights are written when either direction is rational, the same test that chose the
            // word nurbs above. The two must agree, since the word tells a reader whether three or
            // four numbers follow for each pole.
            const bool rational = bs->IsURational() || bs->IsVRational();
            for (int i = 1; i <= bs->NbUPoles(); ++i) {
                for (int j = 1; j <= bs->NbVPoles(); ++j) {
                    s += '\n';
                    put(s, bs->Pole(i, j).XYZ());
                    if (rational)
                        put(s, bs->Weight(i, j));
                }
            }
            s += "\n0 }";
        } else if (surface->IsKind(STANDARD_TYPE(Geom_SurfaceOfRevolution))) {
            refuseFace(face, "revolved");
            return false;
        } else if (surface->IsKind(STANDARD_TYPE(Geom_SurfaceOfLinearExtrusion))) {
            refuseFace(face, "extruded");
            return false;
        } else if (surface->IsKind(STANDARD_TYPE(Geom_OffsetSurface))) {
            refuseFace(face, "offset");
            return false;
        } else {
            refuseFace(face, "procedural");
            return false;
        }
        s += " I I I I #";
        records_[faces_[face].surface] = std::move(s);
        return true;
    }

    // A cone or cylinder: centre, axis, major axis (the direction of parameter 0,
    // as long as the radius where the radius is not 0), ratio, the half angle's sine
    // and cosine, and the radius at the centre.
    std::string cone(const gp_Ax3& a, double radius, double halfAngle) const {
        std::string s = head("cone-surface");
        put(s, a.Location().XYZ());
        put(s, a.Direction().XYZ());
        put(s, a.XDirection().XYZ() * (radius > 0 ? radius : 1.0));
        put(s, 1.0);
        word(s, "I I");
        put(s, std::sin(halfAngle));
        put(s, std::cos(halfAngle));
        put(s, radius);
        word(s, a.Direct() ? "forward" : "reversed");
        return s;
    }

    // Works as surfaceRecord() does, for the curve of an edge. The range returned in f and l is
    // not used: the edge record carries t0 and t1, read in addEdge(). Those are parameters of the
    // curve written here, so any change to how the curve is converted must keep its parameters.
    bool curveRecord(int edge) {
        double f = 0, l = 0;
        Handle(Geom_Curve) curve = BRep_Tool::Curve(edges_[edge].edge, f, l);
        while (!curve.IsNull() && curve->IsKind(STANDARD_TYPE(Geom_TrimmedCurve)))
            curve = Handle(Geom_TrimmedCurve)::DownCast(curve)->BasisCurve();
        if (curve.IsNull()) {
            refuseEdge(edge, "missing");
            return false;
        }
        // The conversion keeps the Bezier range from 0 to 1, so the edge's t0 and t1 still fit. A
        // cubic without weights comes out with the knots 0 and 1, each written with multiplicity
        // 3.
        if (curve->IsKind(STANDARD_TYPE(Geom_BezierCurve)))
            curve = GeomConvert::CurveToBSplineCurve(curve);
        std::string s;
        if (auto line = Handle(Geom_Line)::DownCast(curve)) {
            s = head("straight-curve");
            put(s, line->Position().Location().XYZ());
            put(s, line->Position().Direction().XYZ());
        } else if (auto circle = Handle(Geom_Circle)::DownCast(curve)) {
            s = ellipse(circle->Position(), circle->Radius(), 1.0);
        } else if (auto el = Handle(Geom_Ellipse)::DownCast(curve)) {
            s = ellipse(el->Position(), el->MajorRadius(), el->MinorRadius() / el->MajorRadius());
        } else if (auto bs = Handle(Geom_BSplineCurve)::DownCast(curve)) {
            s = head("intcurve-curve");
            word(s, "forward {");
            word(s, "exactcur");
            word(s, bs->IsRational() ? "nurbs" : "nubs");
            put(s, bs->Degree());
            word(s, bs->IsPeriodic() ? "periodic" : "open");
            put(s, bs->NbKnots());
            knots(s, bs->Knots(), bs->Multiplicities(), bs->IsPeriodic());
            for (int i = 1; i <= bs->NbPoles(); ++i) {
                s += '\n';
                put(s, bs->Pole(i).XYZ());
                if (bs->IsRational())
                    put(s, bs->Weight(i));
            }
            s += "\n0 }";
        } else if (curve->IsKind(STANDARD_TYPE(Geom_OffsetCurve))) {
            refuseEdge(edge, "offset");
            return false;
        } else {
            refuseEdge(edge, "procedural");
            return false;
        }
        s += " I I #";
        records_[edges_[edge].curve] = std::move(s);
        return true;
    }

    // The length of the major axis vector carries the major radius. A circle of radius 3 gives an
    // axis of length 3 and ratio 1; an ellipse with radii 4 and 2 gives length 4 and ratio 0.5.
    // The frame is a gp_Ax2, which is always right-handed, so no sense word is needed.
    std::string ellipse(const gp_Ax2& a, double major, double ratio) const {
        std::string s = head("ellipse-curve");
        put(s, a.Location().XYZ());
        put(s, a.Direction().XYZ());
        put(s, a.XDirection().XYZ() * major);
        put(s, ratio);
        return s;
    }

    // Fills the records whose pointers could not all be known during the walk; surfaces and curves
    // were completed there. The order of these loops does not matter, because each record goes to
    // the index reserved for it.
    Outcome form() {
        {
            std::string s = head("body");
            ptr(s, lumps_.empty() ? -1 : lumps_.front().rec);
            ptr(s, wires_.empty() ? -1 : wires_.front().rec);
            s += " $-1 #";
            records_[body_rec_] = std::move(s);
        }
        for (const LumpW& l : lumps_) {
            std::string s = head("lump");
            ptr(s, l.next);
            ptr(s, l.first);
            ptr(s, body_rec_);
            records_[l.rec] = s + " #";
        }
        for (const ShellW& sh : shells_) {
            std::string s = head("shell");
            ptr(s, sh.next);
            s += " $-1";
            ptr(s, sh.first);
            s += " $-1";
            ptr(s, sh.lump);
            records_[sh.rec] = s + " #";
        }
        for (const FaceW& f : faces_) {
            std::string s = head("face");
            ptr(s, f.next);
            ptr(s, f.firstLoop);
            ptr(s, f.shell);
            s += " $-1";
            ptr(s, f.surface);
            // Any orientation other than reversed is written as forward.
            word(s, f.face.Orientation() == TopAbs_REVERSED ? "reversed" : "forward");
            word(s, "single #");
            records_[f.rec] = std::move(s);
        }
        for (const LoopW& l : loops_) {
            std::string s = head("loop");
            ptr(s, l.next);
            ptr(s, l.first);
            ptr(s, l.face);
            records_[l.rec] = s + " #";
        }
        for (const WireW& w : wires_) {
            std::string s = head("wire");
            ptr(s, w.next);
            ptr(s, w.first);
            ptr(s, body_rec_);
            records_[w.rec] = s + " #";
        }
        for (const CoedgeW& c : coedges_) {
            std::string s = head("coedge");
            ptr(s, c.next);
            ptr(s, c.prev);
            ptr(s, c.partner);
            ptr(s, edges_[c.edge].rec);
            word(s, c.reversed ? "reversed" : "forward");
            ptr(s, c.owner);
            s += " $-1 #";
            records_[c.rec] = std::move(s);
        }
        for (const EdgeW& e : edges_) {
            // Only the tolerant form has the extra number at its end, so name and field must be
            // chosen by the same test. The usual OpenCASCADE tolerance of 1e-7 gives a plain edge,
            // and so does exactly 1e-6.
            const bool tolerant = e.tolerance > kTolerantAbove;
            std::string s = head(tolerant ? "tedge" : "edge");
            ptr(s, vertices_[e.v0].rec);
            put(s, e.t0);
            ptr(s, vertices_[e.v1].rec);
            put(s, e.t1);
            ptr(s, e.firstCoedge);
            ptr(s, e.curve);
            word(s, "forward");
            // A counted string like those of the header: 7 is the length of the word that follows
            // and must change with it.
            if (history_)
                word(s, "@7 unknown");
            if (tolerant)
                put(s, e.tolerance);
            records_[e.rec] = s + " #";
        }
        for (const VertexW& v : vertices_) {
            const double tolerance = BRep_Tool::Tolerance(v.vertex);
            const bool tolerant = tolerance > kTolerantAbove;
            std::string s = head(tolerant ? "tvertex" : "vertex");
            ptr(s, v.edge);
            ptr(s, v.point);
            if (tolerant)
                put(s, tolerance);
            records_[v.rec] = s + " #";
            // Every vertex has a point record of its own, reserved right after it in addVertex().
            // Points are not shared even where two vertices lie at the same place.
            std::string p = head("point");
            put(p, BRep_Tool::Pnt(v.vertex).XYZ());
            records_[v.point] = p + " #";
        }
        return Outcome::success();
    }

    std::vector<std::string>& records_;
    bool history_;
    int bodyNumber_;
    const Body& body_;
    Outcome refusal_;
    int body_rec_ = -1;
    std::vector<LumpW> lumps_;
    std::vector<ShellW> shells_;
    std::vector<FaceW> faces_;
    std::vector<LoopW> loops_;
    std::vector<WireW> wires_;
    std::vector<CoedgeW> coedges_;
    std::vector<EdgeW> edges_;
    std::vector<VertexW> vertices_;
    TopTools_IndexedMapOfShape edgeMap_, vertexMap_;
};

bool knownVersion(int major, int minor) {
    if (major < kSatOldestMajor || major > kSatNewestMajor || minor < 0 || minor > 9)
        return false;
    return major > 1 || minor >= 5;
}

// "Sat Jan 02 00:06:21 2027", with English names whatever the locale.
std::string nowText() {
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s %s %02d %02d:%02d:%02d %d", days[tm.tm_wday % 7],
                  months[tm.tm_mon % 12], tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_year + 1900);
    return buf;
}

// The length comes first because the text may hold spaces; a reader takes that many bytes instead
// of looking for an end. It is a count of bytes, not of letters. With `at` set, "Part A" becomes
// "@6 Part A". A space is added only between strings, so the line does not start with one.
void putString(std::string& s, const std::string& text, bool at) {
    if (!s.empty() && s.back() != '\n')
        s += ' ';
    if (at)
        s += '@';
    s += std::to_string(text.size());
    s += ' ';
    s += text;
}

}  // namespace

// Checks the arguments, lets a BodyWriter per body fill one shared list of records, then joins
// header, records and end marker. `out` is cleared first and assigned last, so after a failure it
// is empty and never holds part of a file.
Outcome writeSat(const std::vector<const Body*>& bodies, const FileInfo& info, int major, int minor,
                 std::string& out, const std::string& date) {
    out.clear();
    if (!knownVersion(major, minor))
        return Outcome::failure(Code::invalidArgument, "SAT: save version " + std::to_string(major) + "." +
                                                           std::to_string(minor) +
                                                           " is not one this program writes");
    // Written as a negated comparison so that NaN, for which every comparison is false, is refused
    // together with zero and negative values. The second test catches infinity.
    if (!(info.units > 0) || !std::isfinite(info.units))
        return Outcome::failure(Code::invalidArgument, "SAT: the units are not a positive number");
    // Version 7.0 becomes 700. The same number opens the header, so the layout chosen by `history`
    // always matches the version a reader sees.
    const int version = major * 100 + minor;
    const bool history = version >= sat::kHistoryFieldsFrom;
    std::vector<std::string> records;
    int count = 0;
    Outcome made = guarded("SAT write", [&] {
        for (const Body* body : bodies) {
            // Null entries are skipped without being counted. The header's body count and the body
            // numbers in messages therefore refer to the bodies actually written.
            if (body == nullptr)
                continue;
            ++count;
            Outcome written = BodyWriter(records, history, count, *body).write();
            if (!written.ok())
                return written;
        }
        return Outcome::success();
    });
    if (!made.ok())
        return made;

    std::string text;
    text.reserve(64 * records.size() + 256);
    text +=
        std::to_string(version) + " " + std::to_string(records.size()) + " " + std::to_string(count) + " 0\n";
    std::string line;
    putString(line, info.productId.empty() ? std::string("Torvex") : info.productId, history);
    putString(line, "ACIS " + std::to_string(major) + "." + std::to_string(minor) + " NT", history);
    putString(line, date.empty() ? nowText() : date, history);
    text += line + "\n";
    // put() sets a space before each number, and substr(1) removes the one that would open the
    // line.
    std::string units;
    put(units, info.units);
    put(units, sat::kResAbs);
    put(units, sat::kResNor);
    text += units.substr(1) + "\n";
    // Records must go out in index order, since a pointer is nothing but the record's place in
    // this list. Spline records contain line breaks, so records are counted by their closing # and
    // not by lines.
    for (const std::string& r : records) {
        text += r;
        text += '\n';
    }
    text += sat::kEndMarker;
    text += '\n';
    out = std::move(text);
    return Outcome::success();
}

}  // namespace tvk
