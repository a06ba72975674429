// MeshClass: the entity of type code 3, a polygon mesh of triangles and
// quadrilaterals held as three single-precision arrays: vertices, normals and
// facet records that index into both.
//
// Meshes are the model's faceted geometry: importers fill them facet by facet
// (AddTriOrQuad), the mesh tools make them from picked points, from a row of
// curves or by extruding a curve. A mesh made from curves stays linked to them
// (LINK_CMESH, LINK_EXTRUDE_MESH) and its Update rebuilds it through the
// generators (mesh_generators.cpp); the subtype says which rebuild applies.
//
// The facing of a facet is its winding: the geometric normal of corners 0, 1, 2
// is (P1 - P0) x (P2 - P0). The stored normals are kept on the same side
// (OrientFacets restores that after a mirroring transform).
//
// Invariants: each count is the size of its array; every index of a facet lies
// within its array (corner 3 may be -1 for a triangle); for subtype 1 the def
// points and the vertices correspond one to one as far as both exist.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/facelist.h"

class CurveClass;

// A facet: the face list's record (four vertex and four normal indices; corner 3
// is -1 for a triangle). A mesh keeps its faceId at 0.
using MeshFacet = FacetRec;

// Subtypes, which decide what Update does.
inline constexpr uint8_t MESH_PLAIN = 1;            // def points copied into the vertices
inline constexpr uint8_t MESH_CURVES_BY_PARAM = 2;  // rows of LINK_CMESH curves at even parameter steps
inline constexpr uint8_t MESH_CURVES_OLD = 3;       // rows of curves sampled by nothing (read documents only)
inline constexpr uint8_t MESH_EXTRUDED = 4;         // the LINK_EXTRUDE_MESH parent moved along a vector
inline constexpr uint8_t MESH_FROM_CURVES = 5;      // rows of LINK_CMESH curves by the sampling kind
inline constexpr uint8_t MESH_FROZEN_GRID = 6;      // a clone of a subtype-5 mesh: never rebuilt

// Curve sampling kinds of a subtype-5 mesh.
inline constexpr int16_t MESH_SAMPLE_ARC_LENGTH = 1;
inline constexpr int16_t MESH_SAMPLE_DENSE_START = 2;
inline constexpr int16_t MESH_SAMPLE_DENSE_END = 3;
inline constexpr int16_t MESH_SAMPLE_DENSE_ENDS = 4;

// Display-option bit that draws the corner normals.
inline constexpr uint8_t MESH_SHOW_NORMALS = 0x04;

// Two corners of AddTriOrQuad closer than this make one triangle.
inline constexpr double MESH_QUAD_COLLAPSE = 0.0001;

// The mesh's own fields besides the arrays, as they are saved and restored by
// undo (a plain block, laid out without hidden padding so that equal fields are
// equal bytes).
struct MeshFields {
    int16_t samplingKind = 0;  // subtype 5: MESH_SAMPLE_*; 0 until set
    int16_t reservedShorts[3] = {0, 0, 0};
    Pt3D extrusion;  // subtype 4: from the curve to the far edge
    Pt3D reservedVector;
    double curveCount = 0.0;      // subtypes 5 and 6: rows of the grid
    double pointsPerCurve = 0.0;  // subtypes 4, 5 and 6: columns of the grid
    double reservedDoubles[5] = {0, 0, 0, 0, 0};
    uint8_t reversed = 0;  // toggled by Reverse; curve meshes negate their normals while set
    uint8_t reservedByte = 0;
    uint8_t unused[6] = {0, 0, 0, 0, 0, 0};
};
static_assert(sizeof(MeshFields) == 8 + 2 * sizeof(Pt3D) + 7 * sizeof(double) + 8, "no hidden padding");

// Data the shaded drawing builds from the mesh and keeps on it; the mesh drops it
// whenever its geometry changes.
class MeshDrawCache {
  public:
    virtual ~MeshDrawCache() = default;
};

class MeshClass : public EntData {
  public:
    // An empty mesh: type 3, subtype 1, shown, no arrowheads, the transparent byte
    // of the display preferences.
    MeshClass();
    // One facet from 3 or 4 nodes (any other count leaves the mesh empty); the
    // nodes become the def points and the vertices. With a normal, every corner
    // takes it ({0, 0, 0, 0}); without, the triangle normal of the first three
    // nodes is stored once per node and the corners index {0, 1, 2, 0}. Then Update.
    MeshClass(const Pt3D* nodes, int count, const Pt3D& normal);
    MeshClass(const Pt3D* nodes, int count);
    // Copies ready arrays (any null pointer or zero count leaves the mesh empty),
    // then Update.
    MeshClass(const MeshFacet* facets, int32_t facetCount, const DPt3D* vertices, int32_t vertexCount,
              const DPt3D* normals, int32_t normalCount);
    ~MeshClass() override;

    // ---- the arrays ----
    int32_t VertexCount() const { return static_cast<int32_t>(vertices_.size()); }
    int32_t NormalCount() const { return static_cast<int32_t>(normals_.size()); }
    int32_t FacetCount() const { return static_cast<int32_t>(facets_.size()); }
    const std::vector<DPt3D>& Vertices() const { return vertices_; }
    const std::vector<DPt3D>& Normals() const { return normals_; }
    const std::vector<MeshFacet>& Facets() const { return facets_; }
    MeshFields& Fields() { return fields_; }
    const MeshFields& Fields() const { return fields_; }

    // ---- filling ----
    // The vertices from points converted to floats; nothing for count <= 0. With
    // null points the entries keep their values (new ones are zero).
    void SetFloatPoints(const Pt3D* points, int32_t count);
    void SetFloatNormals(const Pt3D* normals, int32_t count);
    // Copies count records; false (nothing changed) for null records or count <= 0.
    bool SetFacets(const MeshFacet* records, int32_t count);
    // Replaces the three arrays at once (readers and snapshots).
    void TakeArrays(std::vector<DPt3D>&& vertices, std::vector<DPt3D>&& normals,
                    std::vector<MeshFacet>&& facets);
    // Empties the three arrays.
    void FreeArrays();
    // Appends one facet of 3 or 4 points with vertices and normals of its own (flat
    // shading); a nonzero hint reserves room for that many facets when the mesh is
    // still empty. False for another count or when memory runs out.
    bool AddFacet(int count, const Pt3D* points, int32_t hint);
    // The importers' entry: a triangle when p3 lies within MESH_QUAD_COLLAPSE of p0,
    // else the triangles (p0, p1, p2) and (p2, p3, p0). The last AddFacet result.
    bool AddTriOrQuad(const Pt3D& p0, const Pt3D& p1, const Pt3D& p2, const Pt3D& p3);
    // One normal per vertex, averaged over the corners at the same position whose
    // normal lies within `limitDegrees` of the vertex's own; each facet's normal
    // indices become its vertex indices (mesh_smooth.cpp).
    void SmoothNormals(int32_t ignored, double limitDegrees);
    // One new mesh per facet (FacetPiece), appended to the model list and
    // recorded for undo as new entities; stops at the first allocation failure.
    // Answers the count made.
    int32_t SplitFacets();
    // A new mesh of one facet: its corners, its own normals where this mesh has
    // normals (taken in order up to the first unused index) and the reversed
    // flag; in no list. Null for a facet index or a corner index out of range,
    // or when memory runs out.
    std::unique_ptr<MeshClass> FacetPiece(int32_t facet) const;
    // The triangle normals of every facet using the vertex, and of one facet.
    void RecomputeNormalsAt(int32_t vertex);
    void RecomputeFacetNormals(int32_t facet);
    // Turns every facet over when the reference facet winds against its stored
    // normals (after a mirroring transform); the normals stay.
    void OrientFacets();
    // Negates every normal once and turns every facet over once.
    void ReverseFacets();

    // ---- generators (mesh_generators.cpp) ----
    // Fills the mesh from a grid of (rows + 1) x (columns + 1) points laid out row
    // by row, with normals when given. Normal mode 1 gives each corner its grid
    // point's normal, other modes the whole facet the normal of its first grid
    // point. Winding nonzero orders a quadrilateral (i, j), (i, j+1), (i+1, j+1),
    // (i+1, j); 0 the other way round. A degenerate quadrilateral becomes a
    // triangle. False (the arrays as they were) for an empty grid.
    bool BuildGrid(int32_t rows, int32_t columns, const Pt3D* points, const Pt3D* normals, int normalMode,
                   int winding);
    // Rebuilds an extruded mesh from its parent (a curve or a polygon); any other
    // parent keeps the arrays.
    bool BuildExtrusion(EntData* parent);
    bool RebuildExtrusion();
    // Rebuilds a mesh from a row of curves (at least two, every one a curve, at
    // least two points per curve); otherwise the arrays stay.
    bool BuildFromCurves(const std::vector<CurveClass*>& curves);
    bool RebuildFromCurves();

    // ---- display data made from the mesh ----
    MeshDrawCache* DrawCache() const { return drawCache_.get(); }
    void SetDrawCache(std::unique_ptr<MeshDrawCache> cache) { drawCache_ = std::move(cache); }
    std::intptr_t RenderPrimitive() const { return renderPrimitive_; }
    void SetRenderPrimitive(std::intptr_t handle) { renderPrimitive_ = handle; }
    // Drops the shaded-drawing cache and, with `primitive`, the render primitive.
    void DropDisplayData(bool primitive);

    // ---- undo snapshot (mesh_undo.cpp) ----
    // The mesh's arrays and fields as one block of bytes, and the block given back;
    // RestoreSnapshot refuses (0) a null entity or block, an entity that is not a
    // mesh, and a block of the wrong form.
    std::vector<unsigned char> MakeSnapshot() const;
    static int16_t RestoreSnapshot(EntData* entity, const void* block, int32_t size);

    // ---- EntData operations ----
    int WriteData(FILE* stream, signed char mode, int generation) override;
    int ReadData(FILE* stream, signed char mode) override;
    int16_t Undo(int action, int32_t value) override;
    void GetExtents(int flags, Pt3D* min, Pt3D* max) override;
    void Transform(int kind, Matrix3D matrix) override;
    EntData* Clone(const Matrix3D& matrix) const override;
    int Pick(PickRequest* request, PickResult* hit, void* hitData) override;
    int Update() override;
    void Draw(int mode) override;
    void Reverse() override;
    // A new FaceListClass owned by the caller: one face of id 1 with the arrays.
    void* GetFaceList() override;

    // The wires: every facet's outline (mode 3: the corner normals).
    void DrawFacets(int mode);
    void DrawNormals(int mode);

  private:
    void Init();
    void FromNodes(const Pt3D* nodes, int count, const Pt3D* normal);

    std::vector<DPt3D> vertices_;
    std::vector<DPt3D> normals_;
    std::vector<MeshFacet> facets_;
    MeshFields fields_;
    std::unique_ptr<MeshDrawCache> drawCache_;
    std::intptr_t renderPrimitive_ = 0;
};

// The corner count of a facet: 3 for a triangle, else 4.
inline int mesh_CornerCount(const MeshFacet& f) {
    return f.point3 == -1 ? 3 : 4;
}

// Whether every index of the facets lies within arrays of these sizes (corner 3
// of a triangle is -1 for its vertex and its normal).
bool mesh_FacetsFit(const std::vector<MeshFacet>& facets, std::size_t vertices, std::size_t normals);

// Ent_ReverseFacets: negates every normal and turns every facet over, once: of a
// mesh, or of each face of a solid's or surface's face list. False for other entities.
bool Ent_ReverseFacets(EntData* entity);
