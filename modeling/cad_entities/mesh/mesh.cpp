// The mesh entity: construction, filling, normals and winding, transforms,
// clones, update, extents and the face list (see mesh.h). The file record is in
// mesh_io.cpp, undo in mesh_undo.cpp, drawing and picking in mesh_draw.cpp, the
// generators in mesh_generators.cpp.
#include "modeling/cad_entities/mesh/mesh.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "modeling/base/lasterror.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/entutils.h"
#include "modeling/cad_entities/entity/kernel_holder.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/mesh/mesh_services.h"
#include "modeling/math/bbox.h"
#include "modeling/math/lines.h"
#include "modeling/math/matrix3d.h"
#include "modeling/undo/hook/undo.h"

namespace {

// Answers whenever no other services are installed, so mesh_Services always has an object to refer
// to.
MeshServices g_defaultServices;
// Borrowed, not owned: nothing here deletes it, so the installed object must outlive its use.
MeshServices* g_services = nullptr;

// Narrowing to float keeps about seven significant digits: a coordinate of 16777217 becomes
// 16777216. This is why the def points stay in double precision beside the vertices.
DPt3D ToFloat(const Pt3D& p) {
    return DPt3D(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
}

Pt3D ToDouble(const DPt3D& p) {
    return Pt3D(p.x, p.y, p.z);
}

// The file and line logged are those of this helper, so the text passed in has to tell which
// operation ran out.
void NoteOutOfMemory(const char* what) {
    SYS_SetLastError(SYS_ERR_OUT_OF_MEMORY);
    LOGGER_Error(what, __FILE__, __LINE__);
}

// Refuses -1, the mark of an absent corner, as well as an index equal to the size.
bool IndexIn(int32_t index, std::size_t size) {
    return index >= 0 && static_cast<std::size_t>(index) < size;
}

void ExtendBox(const Pt3D& p, Pt3D* min, Pt3D* max) {
    Pt3D_BoundingBox(&p, 1, 0, 0, min, max);
}

// An array of count floats from the points (count <= 0: nothing); with null
// points the entries keep their values and new ones are zero.
void SetFloats(std::vector<DPt3D>* array, const Pt3D* points, int32_t count) {
    if (count <= 0)
        return;
    // The resize also shrinks: 3 points into an array of 10 drop the last 7. Facets are not
    // compared with the new size, so the caller has to keep their indices within it.
    try {
        array->resize(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
        NoteOutOfMemory("MeshClass: no memory for the float points");
        return;
    }
    if (points != nullptr) {
        for (int32_t i = 0; i < count; ++i)
            (*array)[static_cast<std::size_t>(i)] = ToFloat(points[i]);
    }
}

}  // namespace

bool mesh_FacetsFit(const std::vector<MeshFacet>& facets, std::size_t vertices, std::size_t normals) {
    return facet_IndicesFit(facets.data(), facets.size(), vertices, normals);
}

// ---- services -----------------------------------------------------------------------

MeshServices& mesh_Services() {
    return g_services != nullptr ? *g_services : g_defaultServices;
}

void mesh_SetServices(MeshServices* services) {
    g_services = services;
}

// Scopes can nest: each remembers what was installed before it and puts that back, so they have to
// end in reverse order. A null argument selects the default services for the duration.
MeshServicesScope::MeshServicesScope(MeshServices* services) : previous_(g_services) {
    g_services = services;
}

MeshServicesScope::~MeshServicesScope() {
    g_services = previous_;
}

// ---- construction ---------------------------------------------------------------------

MeshClass::MeshClass() {
    Init();
}

MeshClass::MeshClass(const Pt3D* nodes, int count, const Pt3D& normal) {
    Init();
    FromNodes(nodes, count, &normal);
}

MeshClass::MeshClass(const Pt3D* nodes, int count) {
    Init();
    FromNodes(nodes, count, nullptr);
}

MeshClass::MeshClass(const MeshFacet* facets, int32_t facetCount, const DPt3D* vertices, int32_t vertexCount,
                     const DPt3D* normals, int32_t normalCount) {
    // Init comes before the checks, so refused input still leaves a valid empty mesh with its type
    // and subtype set.
    Init();
    if (facets == nullptr || vertices == nullptr || normals == nullptr || facetCount <= 0 ||
        vertexCount <= 0 || normalCount <= 0)
        return;
    // Indices outside the arrays would be read by every later operation.
    if (!facet_IndicesFit(facets, static_cast<std::size_t>(facetCount), static_cast<std::size_t>(vertexCount),
                          static_cast<std::size_t>(normalCount))) {
        LOGGER_Error("MeshClass: facet indices outside the arrays; the mesh stays empty", __FILE__, __LINE__);
        return;
    }
    try {
        vertices_.assign(vertices, vertices + vertexCount);
        normals_.assign(normals, normals + normalCount);
    } catch (const std::bad_alloc&) {
        // The vertices may already be copied when the normals fail; emptying everything avoids a
        // mesh with only one of its arrays.
        FreeArrays();
        NoteOutOfMemory("MeshClass: the arrays cannot be copied");
        return;
    }
    SetFacets(facets, facetCount);
    Update();
}

MeshClass::~MeshClass() {
    // The render primitive is a bare handle that no member destructor would release, so it is
    // given back through the services installed at this moment.
    DropDisplayData(true);
}

// Every constructor runs this first, because Update chooses its work by the subtype set here.
void MeshClass::Init() {
    SetType(ENT_MESH);
    SetSubType(MESH_PLAIN);
    Flags().shown = 1;
    Pen().SetArrowStartStyle(0);
    Pen().SetArrowEndStyle(0);
    SetTransparent(mesh_Services().TransparentByDefault() ? 1 : 0);
}

void MeshClass::FromNodes(const Pt3D* nodes, int count, const Pt3D* normal) {
    if (nodes == nullptr || (count != 3 && count != 4))
        return;
    // The nodes go into the def points as well as the vertices, because the Update at the end
    // copies the def points over the vertices of a plain mesh.
    AssignPts(nodes, count);
    Pt3D n;
    if (normal != nullptr)
        n = *normal;
    else
        Pt3D_TriangleNormal(&n, nodes[0], nodes[1], nodes[2]);
    // For four nodes the computed normal comes from the first three alone; a fourth node off their
    // plane does not affect it.
    try {
        vertices_.resize(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            vertices_[static_cast<std::size_t>(i)] = ToFloat(nodes[i]);
        normals_.assign(static_cast<std::size_t>(count), ToFloat(n));
        MeshFacet f;
        f.point0 = 0;
        f.point1 = 1;
        f.point2 = 2;
        f.point3 = count == 4 ? 3 : -1;
        // With one given normal every corner takes it; a computed one is stored per
        // node and the fourth corner reuses the first.
        f.normal0 = 0;
        f.normal1 = normal != nullptr ? 0 : 1;
        f.normal2 = normal != nullptr ? 0 : 2;
        // A triangle needs -1 in both corner 3 slots: mesh_CornerCount looks at the point,
        // RecomputeFacetNormals at the normal.
        f.normal3 = count == 4 ? 0 : -1;
        facets_.assign(1, f);
    } catch (const std::bad_alloc&) {
        FreeArrays();
        NoteOutOfMemory("MeshClass: the facet cannot be made");
        return;
    }
    Update();
}

// ---- filling ----------------------------------------------------------------------------

void MeshClass::SetFloatPoints(const Pt3D* points, int32_t count) {
    SetFloats(&vertices_, points, count);
}

void MeshClass::SetFloatNormals(const Pt3D* normals, int32_t count) {
    SetFloats(&normals_, normals, count);
}

// The indices are taken as given, so the caller checks them first, as the array constructor does.
// The records must not lie in this mesh's own facet array, since assign overwrites it while
// reading.
bool MeshClass::SetFacets(const MeshFacet* records, int32_t count) {
    if (records == nullptr || count <= 0)
        return false;
    try {
        facets_.assign(records, records + count);
    } catch (const std::bad_alloc&) {
        NoteOutOfMemory("MeshClass::SetFacets");
        return false;
    }
    for (MeshFacet& f : facets_)
        f.faceId = 0;
    return true;
}

// Nothing is checked or refreshed here: the caller answers for indices that fit, and for running
// Update or dropping display data afterwards.
void MeshClass::TakeArrays(std::vector<DPt3D>&& vertices, std::vector<DPt3D>&& normals,
                           std::vector<MeshFacet>&& facets) {
    vertices_ = std::move(vertices);
    normals_ = std::move(normals);
    facets_ = std::move(facets);
}

// Swapping with an empty vector gives the memory back; clear() would keep the capacity.
void MeshClass::FreeArrays() {
    std::vector<DPt3D>().swap(vertices_);
    std::vector<DPt3D>().swap(normals_);
    std::vector<MeshFacet>().swap(facets_);
}

// Neither Update nor DropDisplayData runs here, so a caller can append many facets cheaply, but
// extents and display data stay as they were until it refreshes them.
bool MeshClass::AddFacet(int count, const Pt3D* points, int32_t hint) {
    if ((count != 3 && count != 4) || points == nullptr)
        return false;
    Pt3D n;
    if (count == 4)
        Pt3D_QuadNormal(&n, points[0], points[1], points[2], points[3]);
    else
        Pt3D_TriangleNormal(&n, points[0], points[1], points[2]);
    // The sizes to fall back to if memory runs out partway through the three appends.
    const std::size_t oldVertices = vertices_.size(), oldNormals = normals_.size(),
                      oldFacets = facets_.size();
    try {
        // Room is reserved as if each facet were a quadrilateral: a hint of 100 gives 400
        // vertices, 400 normals and 100 facets. Once the mesh has vertices the hint is ignored.
        if (vertices_.empty() && hint > 0) {
            vertices_.reserve(static_cast<std::size_t>(hint) * 4);
            normals_.reserve(static_cast<std::size_t>(hint) * 4);
            facets_.reserve(static_cast<std::size_t>(hint));
        }
        // The vectors grow geometrically: a mesh built facet by facet costs linear time.
        const auto base = static_cast<int32_t>(vertices_.size());
        // Counted apart from the vertices, since the two arrays may differ in length. With 6
        // vertices and 2 normals present, a quadrilateral gets points 6 to 9 and normals 2 to 5.
        const auto normalBase = static_cast<int32_t>(normals_.size());
        for (int i = 0; i < count; ++i)
            vertices_.push_back(ToFloat(points[i]));
        const DPt3D fn = ToFloat(n);
        for (int i = 0; i < count; ++i)
            normals_.push_back(fn);
        MeshFacet f;
        f.point0 = base;
        f.point1 = base + 1;
        f.point2 = base + 2;
        f.point3 = count == 4 ? base + 3 : -1;
        f.normal0 = normalBase;
        f.normal1 = normalBase + 1;
        f.normal2 = normalBase + 2;
        f.normal3 = count == 4 ? normalBase + 3 : -1;
        facets_.push_back(f);
    } catch (const std::bad_alloc&) {
        // A half-appended facet goes again, so the counts still match the facets.
        vertices_.resize(oldVertices);
        normals_.resize(oldNormals);
        facets_.resize(oldFacets);
        NoteOutOfMemory("MeshClass::AddFacet");
        return false;
    }
    return true;
}

// Both triangles run the same way round and share the edge between p0 and p2. Each gets its own
// vertices and flat normal, so a bent quadrilateral shows a crease there and costs six vertices. A
// p3 only 0.00005 from p0 is under the limit and leaves one triangle.
bool MeshClass::AddTriOrQuad(const Pt3D& p0, const Pt3D& p1, const Pt3D& p2, const Pt3D& p3) {
    if (Pt3D_Distance(p3, p0) < MESH_QUAD_COLLAPSE) {
        const Pt3D tri[3] = {p0, p1, p2};
        return AddFacet(3, tri, 0);
    }
    const Pt3D first[3] = {p0, p1, p2};
    const Pt3D second[3] = {p2, p3, p0};
    AddFacet(3, first, 0);
    return AddFacet(3, second, 0);
}

// This mesh keeps all its facets; the pieces are separate entities beside it.
int32_t MeshClass::SplitFacets() {
    int32_t made = 0;
    for (std::size_t i = 0; i < facets_.size(); ++i) {
        const MeshFacet& f = facets_[i];
        const int32_t index[4] = {f.point0, f.point1, f.point2, f.point3};
        // The corners are checked before FacetPiece is called, so a facet with a bad index is
        // merely skipped, and a null piece further down can only mean that memory ran out.
        bool fits = true;
        for (int c = 0; c < mesh_CornerCount(f); ++c)
            fits = fits && IndexIn(index[c], vertices_.size());
        if (!fits)
            continue;
        std::unique_ptr<MeshClass> piece = FacetPiece(static_cast<int32_t>(i));
        if (piece == nullptr)
            break;
        // The piece still belongs to the unique_ptr here, so it is freed when the list does not
        // take it.
        if (ModelList == nullptr || !ModelList->Append(piece.get()))
            break;
        // Ownership is released only after the append has succeeded; from then on the model list
        // holds the piece.
        piece.release()->Undo(UNDO_REMOVE, 0);
        ++made;
    }
    return made;
}

std::unique_ptr<MeshClass> MeshClass::FacetPiece(int32_t facet) const {
    if (!IndexIn(facet, facets_.size()))
        return nullptr;
    const MeshFacet& f = facets_[static_cast<std::size_t>(facet)];
    // For a triangle the loop stops before index[3], which is -1 and would otherwise be refused as
    // out of range.
    const int corners = mesh_CornerCount(f);
    const int32_t index[4] = {f.point0, f.point1, f.point2, f.point3};
    Pt3D nodes[4];
    for (int c = 0; c < corners; ++c) {
        if (!IndexIn(index[c], vertices_.size()))
            return nullptr;
        nodes[c] = ToDouble(vertices_[static_cast<std::size_t>(index[c])]);
    }
    // The constructor computes a normal and runs Update. The nothrow covers the object alone; if
    // its arrays cannot be allocated the piece comes back with no facets, which is tested before
    // its facet is touched.
    std::unique_ptr<MeshClass> piece(new (std::nothrow) MeshClass(nodes, corners));
    if (piece == nullptr) {
        NoteOutOfMemory("MeshClass::FacetPiece");
        return nullptr;
    }
    if (!normals_.empty()) {
        const int32_t normal[4] = {f.normal0, f.normal1, f.normal2, f.normal3};
        Pt3D own[4];
        int32_t count = 0;
        // The collected normals are renumbered from 0: a triangle with normals 4, 7, 9, -1 gives
        // three normals and the piece's indices 0, 1, 2, -1.
        while (count < 4 && normal[count] != -1 && IndexIn(normal[count], normals_.size())) {
            own[count] = ToDouble(normals_[static_cast<std::size_t>(normal[count])]);
            ++count;
        }
        if (count > 0 && !piece->facets_.empty()) {
            piece->SetFloatNormals(own, count);
            // Corner j takes normal j; corners past the collected ones keep
            // the first normal (or none).
            MeshFacet& one = piece->facets_[0];
            int32_t* indices[4] = {&one.normal0, &one.normal1, &one.normal2, &one.normal3};
            for (int32_t j = 0; j < count; ++j)
                *indices[j] = j;
        }
    }
    // Only the flag is copied. The corners and normals were taken as they stand, already turned if
    // this mesh was reversed, so calling Reverse here would turn them back.
    piece->fields_.reversed = fields_.reversed;
    piece->DropDisplayData(true);
    return piece;
}

// ---- normals and winding ----------------------------------------------------------------

void MeshClass::RecomputeFacetNormals(int32_t facet) {
    if (!IndexIn(facet, facets_.size()))
        return;
    const MeshFacet& f = facets_[static_cast<std::size_t>(facet)];
    if (!facet_IndicesFit(&f, 1, vertices_.size(), normals_.size()))
        return;
    auto at = [this](int32_t i) { return ToDouble(vertices_[static_cast<std::size_t>(i)]); };
    Pt3D n;
    Pt3D_TriangleNormal(&n, at(f.point0), at(f.point1), at(f.point2));
    const DPt3D fn = ToFloat(n);
    normals_[static_cast<std::size_t>(f.normal0)] = fn;
    normals_[static_cast<std::size_t>(f.normal1)] = fn;
    normals_[static_cast<std::size_t>(f.normal2)] = fn;
    // The fourth corner takes the normal of corners 1, 2, 3, which run the same way round as 0, 1,
    // 2. On a flat unit square both come out as (0, 0, 1); on a bent one they differ.
    if (f.normal3 != -1) {
        Pt3D_TriangleNormal(&n, at(f.point1), at(f.point2), at(f.point3));
        normals_[static_cast<std::size_t>(f.normal3)] = ToFloat(n);
    }
}

// The index must be a real vertex: -1 would match the absent fourth corner of every triangle.
void MeshClass::RecomputeNormalsAt(int32_t vertex) {
    for (std::size_t i = 0; i < facets_.size(); ++i) {
        const MeshFacet& f = facets_[i];
        if (f.point0 == vertex || f.point1 == vertex || f.point2 == vertex || f.point3 == vertex)
            RecomputeFacetNormals(static_cast<int32_t>(i));
    }
}

// One facet decides for the whole mesh, so this relies on the facets being wound consistently with
// each other. Mixed winding stays mixed: either all turn over or none do.
void MeshClass::OrientFacets() {
    if (facets_.empty() || vertices_.empty() ||
        !facet_IndicesFit(facets_.data(), facets_.size(), vertices_.size(), normals_.size()))
        return;
    // The reference facet: the one whose first edge has the largest coordinate,
    // where the winding is least likely to be lost in rounding.
    std::size_t reference = 0;
    // Starting from 0 with a strict comparison, equal edges keep the earlier facet, and a mesh
    // whose first edges all have zero length falls back to facet 0.
    double best = 0.0;
    for (std::size_t i = 0; i < facets_.size(); ++i) {
        const DPt3D& a = vertices_[static_cast<std::size_t>(facets_[i].point0)];
        const DPt3D& b = vertices_[static_cast<std::size_t>(facets_[i].point1)];
        const Pt3D edge(b.x - a.x, b.y - a.y, b.z - a.z);
        // An edge of (3, -7, 2) counts as 7.
        const double largest = std::max({std::fabs(edge.x), std::fabs(edge.y), std::fabs(edge.z)});
        if (largest > best) {
            best = largest;
            reference = i;
        }
    }
    const MeshFacet& r = facets_[reference];
    auto at = [this](int32_t i) { return ToDouble(vertices_[static_cast<std::size_t>(i)]); };
    Pt3D geometric;
    Pt3D_TriangleNormal(&geometric, at(r.point0), at(r.point1), at(r.point2));
    // The three corner normals are summed so that smoothed normals, which may lean away from the
    // facet, are judged by their common direction.
    Pt3D stored = ToDouble(normals_[static_cast<std::size_t>(r.normal0)]) +
                  ToDouble(normals_[static_cast<std::size_t>(r.normal1)]) +
                  ToDouble(normals_[static_cast<std::size_t>(r.normal2)]);
    stored.Normalize();
    if (geometric * stored >= 0.0)
        return;
    // Mirroring the triangle (0,0,0), (1,0,0), (0,1,0) in x turns its geometric normal to -z while
    // the stored one stays +z; the product is -1 and the facets are turned here.
    for (MeshFacet& f : facets_) {
        // Swapping corners 0 and 2 reverses both shapes: 0, 1, 2, 3 becomes 2, 1, 0, 3, and a
        // triangle keeps its -1 in place. The normals move too, so each corner keeps its own.
        std::swap(f.point0, f.point2);
        std::swap(f.normal0, f.normal2);
    }
}

// Both steps belong together: doing only one would leave the stored normals on the opposite side
// from the winding. Display data is left to the callers, which drop it afterwards.
void MeshClass::ReverseFacets() {
    Facet_NegateNormals(NormalCount(), normals_.data());
    Facet_ReverseWinding(FacetCount(), facets_.data());
}

void MeshClass::DropDisplayData(bool primitive) {
    drawCache_.reset();
    if (primitive && renderPrimitive_ != 0) {
        mesh_Services().ren_DestroyPrimitive(renderPrimitive_);
        // Zeroed so that a second call, such as the one in the destructor, does not destroy the
        // same handle twice.
        renderPrimitive_ = 0;
    }
}

// ---- EntData operations -----------------------------------------------------------------

void MeshClass::GetExtents(int flags, Pt3D* min, Pt3D* max) {
    if (min == nullptr || max == nullptr)
        return;
    const EntServices& s = ent_Services();
    const bool toView = (flags & EXT_VIEW) != 0;
    // Each point is converted before it extends the box, since turning a finished world box into
    // view coordinates could give a larger box than the points need.
    for (const DPt3D& v : vertices_)
        ExtendBox(toView ? s.WorldToView(ToDouble(v)) : ToDouble(v), min, max);
    const Pt3D* pts = AccessPts(ENT_PTS_START);
    for (int32_t i = 0; pts != nullptr && i < AllocatedPts(); ++i)
        ExtendBox(toView ? s.WorldToView(pts[i]) : pts[i], min, max);
}

// Kind 1 moves only the marked points, kinds 2 and 3 transform the whole mesh. Any other kind with
// marks present changes no coordinates but still runs Update.
void MeshClass::Transform(int kind, Matrix3D matrix) {
    // Without marks every kind, 3 included, becomes 2.
    if (PointMarks().empty())
        kind = 2;
    if (kind == 1 && vertices_.empty())
        kind = 2;
    if (kind == 1) {
        // Only the translation row is used for marked points; a rotation or scale in the matrix
        // has no effect on them.
        const Pt3D move(matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]);
        for (const PointMark& mark : PointMarks()) {
            if (!IndexIn(mark.index, vertices_.size()))
                continue;
            DPt3D& v = vertices_[static_cast<std::size_t>(mark.index)];
            v = ToFloat(ToDouble(v) + move);
            // The def point has to move with its vertex, because Update copies the def points back
            // over the vertices and would undo the move.
            if (IsSubType(MESH_PLAIN) != 0 && mark.index < AllocatedPts()) {
                const Pt3D p = RefPts(mark.index) + move;
                SetPts(mark.index, p.x, p.y, p.z);
            }
            // A facet with several marked corners is recomputed for each of them; the last pass
            // sees all its corners in their new places.
            RecomputeNormalsAt(mark.index);
        }
    } else if (kind == 2 || kind == 3) {
        // Def points and vertices are transformed separately. For a plain mesh Update then
        // overwrites the vertices that have def points with the rounded double results, so float
        // error does not build up in them.
        Pt3D_TransformArray(AllocatedPts(), AccessPts(ENT_PTS_START), matrix);
        DPt3D_TransformArray(VertexCount(), vertices_.empty() ? nullptr : vertices_.data(), matrix);
        DPt3D_TransformDirections(NormalCount(), normals_.empty() ? nullptr : normals_.data(), matrix);
        OrientFacets();
    }
    Update();
    if (kind != 3)
        link_Propagate(0, this);
    // Update drops the drawing cache but keeps the render primitive, which still shows the old
    // position.
    DropDisplayData(true);
}

EntData* MeshClass::Clone(const Matrix3D& matrix) const {
    if (AllocatedPts() == 0 && vertices_.empty())
        return nullptr;
    // The copy starts as MESH_PLAIN and the source's subtype is not carried over, so a clone of an
    // extruded mesh keeps the shape but is no longer rebuilt from a parent.
    auto* copy = new (std::nothrow) MeshClass();
    if (copy == nullptr)
        return nullptr;
    copy->AssignPts(AccessPts(ENT_PTS_START), AllocatedPts());
    try {
        copy->vertices_ = vertices_;
        copy->normals_ = normals_;
        copy->facets_ = facets_;
    } catch (const std::bad_alloc&) {
        delete copy;
        NoteOutOfMemory("MeshClass::Clone");
        return nullptr;
    }
    FlagData::Duplicate(&copy->Flags(), &Flags());
    copy->SetTransparent(Transparent());
    copy->fields_.reversed = fields_.reversed;
    Pt3D_TransformArray(copy->AllocatedPts(), copy->AccessPts(ENT_PTS_START), matrix);
    DPt3D_TransformArray(copy->VertexCount(), copy->vertices_.empty() ? nullptr : copy->vertices_.data(),
                         matrix);
    DPt3D_TransformDirections(copy->NormalCount(), copy->normals_.empty() ? nullptr : copy->normals_.data(),
                              matrix);
    // Needed for a mirroring matrix, which reverses the winding of the copied facets. Update is
    // not run on the copy here.
    copy->OrientFacets();
    if (IsSubType(MESH_FROM_CURVES) != 0) {
        // The copy is a frozen grid: no links, but the shape of its grid is kept.
        copy->SetSubType(MESH_FROZEN_GRID);
        copy->fields_.samplingKind = 0;
        // Parents are asked for by ordinal from 1 until one is missing. With 4 curves and 40
        // vertices the grid becomes 4 rows of 10; with none it is recorded as 1 by 1, which also
        // avoids dividing by zero.
        int n = 0;
        EntData* parent = nullptr;
        while (link_FindParent(LinkHead(), LINK_CMESH, n + 1, &parent))
            ++n;
        copy->fields_.curveCount = n > 0 ? n : 1;
        copy->fields_.pointsPerCurve = n > 0 ? VertexCount() / n : 1;
    }
    return copy;
}

// The geometry is settled first, because the extents, the snap cache and the linked entities are
// all derived from it. A frozen grid matches no case and keeps its arrays.
int MeshClass::Update() {
    switch (IsSubType()) {
        case MESH_PLAIN: {
            // Only the common part is copied: with 4 def points and 10 vertices the last 6 stay,
            // and with no def points the vertices stand as they were filled.
            const int32_t n = std::min(AllocatedPts(), VertexCount());
            for (int32_t i = 0; i < n; ++i)
                vertices_[static_cast<std::size_t>(i)] = ToFloat(RefPts(i));
            break;
        }
        case MESH_CURVES_BY_PARAM:
        case MESH_CURVES_OLD:
        case MESH_FROM_CURVES:
            // A refused rebuild leaves the arrays alone, and the refresh steps after the switch
            // still run.
            RebuildFromCurves();
            break;
        case MESH_EXTRUDED:
            RebuildExtrusion();
            break;
        default:
            break;
    }
    ComputeExtents(17);
    SetSnapCache(ent_Services().SCData_RebuildSnapCache(*this));
    link_Propagate(0, this);
    Flags().SetNeedsRegen(0);
    DropDisplayData(false);
    return 1;
}

// The flag is toggled along with the arrays because curve meshes are generated anew on Update, and
// the flag is what carries the reversal over to the new normals. Two calls restore both.
void MeshClass::Reverse() {
    fields_.reversed = fields_.reversed != 0 ? 0 : 1;
    ReverseFacets();
    DropDisplayData(true);
    ent_ReverseLinkedLights(this);
}

// The result comes back as void*, so the caller must cast it to FaceListClass before deleting it.
void* MeshClass::GetFaceList() {
    auto* list = new (std::nothrow) FaceListClass();
    if (list == nullptr)
        return nullptr;
    // The face starts empty and is filled in array order, so the mesh's own indices remain valid
    // in it without renumbering.
    list->AddFace(1, VertexCount(), NormalCount(), FacetCount());
    // A point or normal that cannot be appended would leave facets indexing
    // past the face's arrays: the face is abandoned instead.
    for (const DPt3D& v : vertices_) {
        if (list->AddVertex(1, &v) < 0) {
            delete list;
            return nullptr;
        }
    }
    for (const DPt3D& n : normals_) {
        if (list->AddNormal(1, &n) < 0) {
            delete list;
            return nullptr;
        }
    }
    for (const MeshFacet& f : facets_)
        list->AddFacet(1, f.point0, f.point1, f.point2, f.point3, f.normal0, f.normal1, f.normal2, f.normal3);
    return list;
}

// ---- facets of any entity -----------------------------------------------------------------

namespace {

// A face may be missing, or lack normals or facets; whatever is present is still reversed.
void ReverseFaceList(FaceListClass& list) {
    for (int32_t p = 0; p < list.GetCount(); ++p) {
        PerFaceInfo* face = list.FaceAt(p);
        if (face == nullptr)
            continue;
        if (face->normals)
            Facet_NegateNormals(face->NormalCount(), face->normals->Data());
        if (face->facets)
            Facet_ReverseWinding(face->FacetCount(), face->facets->Data());
    }
}

}  // namespace

// For a mesh the reversed flag stays as it is, unlike in Reverse. A null entity fails both casts
// and answers false.
bool Ent_ReverseFacets(EntData* entity) {
    if (auto* mesh = dynamic_cast<MeshClass*>(entity)) {
        mesh->ReverseFacets();
        mesh->DropDisplayData(true);
        return true;
    }
    auto* holder = dynamic_cast<KernelBodyHolder*>(entity);
    if (holder == nullptr)
        return false;
    FaceListClass* list = holder->FacetList(false);
    if (list == nullptr)
        return false;
    ReverseFaceList(*list);
    // Dropped after the list has been turned, so that whatever is drawn next is built from the new
    // facing.
    holder->DropFacetDisplayData();
    return true;
}
