// The importer functions of meshes, lights and views (see entapi.h).
#include <cstddef>
#include <vector>

#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/entapi/entapi_internal.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/display/light/light.h"
#include "modeling/display/view/view.h"
#include "modeling/math/lines.h"

using namespace entapi_detail;

namespace {

// Below this a face's normal is no normal, and a fourth corner this near the
// first makes a triangle.
constexpr double kFaceTolerance = 0.0001;

// Rounds each coordinate to float for the facet arrays, which leaves about seven significant
// digits. The def points that AssignPts copies keep their full doubles.
DPt3D ToFloat(const Pt3D& p) {
    return DPt3D(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
}

// Whether an m x n grid fits the points read: counts from files are trusted
// only this far.
bool GridFits(const Pt3D* points, int32_t count, int32_t rows, int32_t columns) {
    // Two rows and two columns are the least that enclose a cell. The callers rely on it:
    // CreatePolygonMesh reads points[n], and CreateMeshGrid steps back from its last row and
    // column.
    if (points == nullptr || rows < 2 || columns < 2)
        return false;
    // The product is taken in 64 bits because it could wrap in 32: 65536 x 65536 would come out as
    // 0 and pass. Once it is known not to exceed count, the callers may multiply in 32 bits.
    // Surplus points are accepted and ignored.
    return static_cast<int64_t>(rows) * static_cast<int64_t>(columns) <= static_cast<int64_t>(count);
}

// The corners are vertex indexes, given in order around the facet. All four corners take normal 0,
// so the mesh must be handed at least one normal along with these facets.
MeshFacet Quad(int32_t a, int32_t b, int32_t c, int32_t d) {
    MeshFacet f;
    f.point0 = a;
    f.point1 = b;
    f.point2 = c;
    f.point3 = d;
    f.normal0 = f.normal1 = f.normal2 = f.normal3 = 0;
    f.faceId = 0;
    return f;
}

}  // namespace

// Makes a mesh of one face with a single normal taken from all four corners. A triangle is passed
// by repeating p1 as p4.
int32_t entapi_CreateFace(int32_t* status, const Pt3D* p1, const Pt3D* p2, const Pt3D* p3, const Pt3D* p4,
                          EntData** out) {
    return Run(status, [&] {
        if (out == nullptr)
            return kFail;
        *out = nullptr;
        if (p1 == nullptr || p2 == nullptr || p3 == nullptr || p4 == nullptr)
            return kFail;
        Pt3D normal;
        Pt3D_QuadNormal(&normal, *p1, *p2, *p3, *p4);
        // The negated test also refuses a NaN length, which a plain "not greater" comparison would
        // let through.
        if (!(normal.Length() > kFaceTolerance))
            return kFail;
        const Pt3D corners[4] = {*p1, *p2, *p3, *p4};
        // A p4 equal to p1 gives distance 0 and a count of 3, while one 0.001 away gives 4. The
        // array holds four corners in both cases and the count says how many are meant.
        const int count = Pt3D_Distance(*p4, *p1) < kFaceTolerance ? 3 : 4;
        return Give(std::make_unique<MeshClass>(corners, count, normal), out);
    });
}

// Links a new mesh to the entity as its child and then has it build its facets from that entity.
// The link comes first, so each failure after it has to take the link off again.
int32_t entapi_CreateExtrusionMesh(int32_t* status, EntData* entity, const Pt3D* vector, EntData** out) {
    return Run(status, [&] {
        if (out == nullptr)
            return kFail;
        *out = nullptr;
        if (entity == nullptr || vector == nullptr)
            return kFail;
        auto mesh = std::make_unique<MeshClass>();
        mesh->SetSubType(MESH_EXTRUDED);
        // The vector and the points per curve are stored before BuildExtrusion, since that call is
        // handed nothing but the source entity.
        mesh->Fields().extrusion = *vector;
        mesh->Fields().pointsPerCurve = ENTAPI_EXTRUSION_POINTS;
        link_Add(entity, mesh.get(), LINK_EXTRUDE_MESH, 0, 1);
        // A build that reports success but yields no facets is treated as a failure too.
        if (!mesh->BuildExtrusion(entity) || mesh->FacetCount() == 0) {
            // The entity must not stay linked to a mesh that the unique_ptr frees on this return.
            link_RemoveAll(mesh.get(), 0, 0);
            return kFail;
        }
        mesh->Update();
        return Give(std::move(mesh), out);
    });
}

// Takes m rows of n vertices, stored row after row, and joins neighbouring rows by quads. An open
// 3 x 4 grid gives 2 x 3 = 6 facets, and one closed both ways gives 3 x 4 = 12.
int32_t entapi_CreatePolygonMesh(int32_t* status, const Pt3D* points, int32_t count, int32_t m, int32_t n,
                                 int16_t closedM, int16_t closedN, EntData** out) {
    return Run(status, [&] {
        if (out == nullptr)
            return kFail;
        *out = nullptr;
        if (!GridFits(points, count, m, n))
            return kFail;
        const int32_t vertices = m * n;
        // An open mesh has one band of facets fewer than it has rows. Closing it in M adds the
        // band from the last row to the first.
        const int32_t rows = closedM != 0 ? m : m - 1;
        auto mesh = std::make_unique<MeshClass>();
        mesh->AssignPts(points, vertices);
        // AssignPts returns nothing and drops the points when memory runs out, so a failed
        // allocation shows in the count.
        if (mesh->AllocatedPts() != vertices)
            return kFail;
        std::vector<DPt3D> floats(static_cast<std::size_t>(vertices));
        for (int32_t i = 0; i < vertices; ++i)
            floats[static_cast<std::size_t>(i)] = ToFloat(points[i]);
        // One normal serves the whole mesh, taken from the first vertex, its neighbour in the row
        // and the vertex below it. It becomes entry 0, the index Quad puts in each corner.
        Pt3D normal;
        Pt3D_TriangleNormal(&normal, points[0], points[1], points[n]);
        // Vertex rows wrap, so that the closing row of a mesh closed in M
        // joins the last row to the first.
        auto at = [m, n](int32_t row, int32_t column) { return (row % m) * n + column; };
        std::vector<MeshFacet> facets;
        facets.reserve(static_cast<std::size_t>(rows) *
                       static_cast<std::size_t>(n - 1 + (closedN != 0 ? 1 : 0)));
        for (int32_t r = 0; r < rows; ++r) {
            // Walks around the cell. With n = 4, the cell at row 0, column 0 gets the vertices 0,
            // 1, 5 and 4.
            for (int32_t c = 0; c < n - 1; ++c)
                facets.push_back(Quad(at(r, c), at(r, c + 1), at(r + 1, c + 1), at(r + 1, c)));
            if (closedN != 0)
                facets.push_back(Quad(at(r, 0), at(r, n - 1), at(r + 1, n - 1), at(r + 1, 0)));
        }
        mesh->TakeArrays(std::move(floats), std::vector<DPt3D>{ToFloat(normal)}, std::move(facets));
        mesh->Update();
        return Give(std::move(mesh), out);
    });
}

// Unlike CreatePolygonMesh, this gives each vertex its own normal and leaves the making of the
// facets to BuildGrid.
int32_t entapi_CreateMeshGrid(int32_t* status, const Pt3D* points, int32_t count, int32_t rows,
                              int32_t columns, EntData** out) {
    return Run(status, [&] {
        if (out == nullptr)
            return kFail;
        *out = nullptr;
        if (!GridFits(points, count, rows, columns))
            return kFail;
        const std::size_t total = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
        // Each vertex takes the normal of the triangle towards its next row
        // and column; the last row and column look back instead.
        std::vector<Pt3D> normals(total);
        for (int32_t i = 0; i < rows; ++i) {
            for (int32_t j = 0; j < columns; ++j) {
                // In a 3 x 4 grid the last vertex, index 11, steps back to row 1, column 2. It
                // uses points 6, 7 and 10, and so gets the same normal as vertex 6. Without the
                // step the reads would run past the grid.
                const int32_t r = i < rows - 1 ? i : i - 1;
                const int32_t c = j < columns - 1 ? j : j - 1;
                const Pt3D& p = points[r * columns + c];
                Pt3D_TriangleNormal(&normals[static_cast<std::size_t>(i * columns + j)], p,
                                    points[r * columns + c + 1], points[(r + 1) * columns + c]);
            }
        }
        auto mesh = std::make_unique<MeshClass>();
        mesh->AssignPts(points, static_cast<int32_t>(total));
        if (mesh->AllocatedPts() != static_cast<int32_t>(total))
            return kFail;
        // BuildGrid is given counts of cells, one less than the vertices each way: 3 x 4 vertices
        // make 2 and 3. The point and normal arrays still hold an entry per vertex.
        if (!mesh->BuildGrid(rows - 1, columns - 1, points, normals.data(), 1, 1))
            return kFail;
        mesh->Update();
        return Give(std::move(mesh), out);
    });
}

int32_t entapi_CreateLight(int32_t* status, const Pt3D* position, const Pt3D* target, uint8_t kind,
                           double red, double green, double blue, double value1, double value2,
                           EntData** out) {
    return Run(status, [&] {
        if (out == nullptr)
            return kFail;
        *out = nullptr;
        if (position == nullptr || target == nullptr)
            return kFail;
        // The light takes a direction, not a target point. The difference is not normalised here,
        // so it still carries the distance to the target.
        auto light = std::make_unique<LightClass>(kind, *position, *target - *position, value1);
        // A value2 of zero or less leaves the cone angle as the constructor set it.
        if (value2 > 0.0)
            light->Data().coneAngle = value2;
        Color8 color;
        color.FromDoubles(red, green, blue);
        light->SetColor(color);
        light->Update();
        return Give(std::move(light), out);
    });
}

int32_t entapi_CreateView(int32_t* status, const char* name, const Pt3D* eye, const Pt3D* target,
                          const Pt3D* up, EntData** out) {
    return Run(status, [&] {
        if (out == nullptr)
            return kFail;
        *out = nullptr;
        if (name == nullptr || eye == nullptr || target == nullptr || up == nullptr)
            return kFail;
        auto view = std::make_unique<ViewClass>();
        view->SetSubType(VIEW_SUBTYPE_NAMED);
        char kept[ENTAPI_VIEW_NAME_CHARS + 1];
        // A longer name is cut to fit the buffer, and SetViewName gets the cut text.
        CopyText(kept, sizeof kept, name);
        view->SetViewName(kept);
        // A result of 0 means that eye, target and up were not accepted. The view is then freed on
        // return and *out stays null.
        if (view->SetEyeAndTarget(*eye, *target, *up) == 0)
            return kFail;
        return Give(std::move(view), out);
    });
}
