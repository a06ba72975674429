// The import's converters of 3D faces, traces, 2D solids, polyface and
// polygon meshes, and of the classes that give the model nothing
// (viewports, OLE frames, raster images and wipeouts).
#include <cstdlib>
#include <memory>
#include <vector>

#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/cad_entities/polygons/poly.h"
#include "modeling/files/dxfimport/dwgin_converters.h"
#include "platform/dwg/dxf_database.h"

namespace {

EntData* OneFace(const Pt3D corners[4]) {
    int32_t status = 0;
    EntData* mesh = nullptr;
    entapi_CreateFace(&status, &corners[0], &corners[1], &corners[2], &corners[3], &mesh);
    return mesh;
}

class FaceConverter : public OdDbEntity_Dumper {
  public:
    EntData* convert(const dwg::Record& e, EntListClass& made) const override {
        const Pt3D corners[4] = {DWGIN_Point(e, 10), DWGIN_Point(e, 11), DWGIN_Point(e, 12),
                                 DWGIN_Point(e, 13)};
        EntData* mesh = OneFace(corners);
        if (mesh == nullptr) {
            DWGIN_Skip(e, DWGIN_STR_NO_FACE, "its corners make no face");
            return nullptr;
        }
        DWGIN_ApplyCommonProps(e, made, mesh);
        return mesh;
    }
};

// Traces and 2D solids keep their corners in zig-zag order: the third and the
// fourth are exchanged so that the outline runs round. A solid is filled in
// its pen colour.
class QuadConverter : public OdDbEntity_Dumper {
  public:
    explicit QuadConverter(bool solid) : solid_(solid) {}
    EntData* convert(const dwg::Record& e, EntListClass& made) const override {
        const Pt3D normal = DWGIN_Normal(e);
        const Pt3D corners[4] = {
            DWGIN_ToWorld(DWGIN_Point(e, 10), normal), DWGIN_ToWorld(DWGIN_Point(e, 11), normal),
            DWGIN_ToWorld(DWGIN_Point(e, 13), normal), DWGIN_ToWorld(DWGIN_Point(e, 12), normal)};
        int32_t status = 0;
        EntData* polygon = nullptr;
        entapi_CreatePolygon(&status, corners, 4, &polygon);
        if (polygon == nullptr)
            return nullptr;
        DWGIN_ApplyCommonProps(e, made, polygon);
        if (solid_)
            if (auto* poly = dynamic_cast<PolyClass*>(polygon))
                poly->Block().fillColor = poly->Pen().GetColor();
        return polygon;
    }

  private:
    bool solid_;
};

// A polyface mesh: its vertices, then face records of up to four vertex
// numbers (counted from 1, negative for a hidden edge). A face naming no
// vertex is left out; a missing or zero fourth number repeats the first.
class PolyFaceConverter : public OdDbEntity_Dumper {
  public:
    EntData* convert(const dwg::Record& e, EntListClass& made) const override {
        std::vector<Pt3D> points;
        MeshClass* mesh = nullptr;
        for (const dwg::Record* v : DWGIN_Vertices(e)) {
            const int64_t flags = v->Int(70);
            if ((flags & 64) != 0) {
                points.push_back(DWGIN_Point(*v, 10));
                continue;
            }
            if ((flags & 128) == 0)
                continue;
            Pt3D corners[4];
            bool named = true;
            for (int i = 0; i < 4 && named; ++i) {
                const int64_t k = std::llabs(v->Int(71 + i));
                if (i == 3 && k == 0)
                    corners[3] = corners[0];
                else if (k < 1 || k > static_cast<int64_t>(points.size()))
                    named = false;
                else
                    corners[i] = points[static_cast<std::size_t>(k - 1)];
            }
            if (!named) {
                DWGIN_Skip(e, DWGIN_STR_FACE_INDEX, "a face names no vertex");
                continue;
            }
            if (mesh != nullptr) {
                mesh->AddTriOrQuad(corners[0], corners[1], corners[2], corners[3]);
                continue;
            }
            EntData* first = OneFace(corners);
            mesh = dynamic_cast<MeshClass*>(first);
            if (mesh == nullptr)
                delete first;
        }
        if (mesh == nullptr)
            return nullptr;
        DWGIN_ApplyCommonProps(e, made, mesh);
        mesh->Update();
        return mesh;
    }
};

// A polygon mesh: m rows of n vertices, closed in M (flag 1) and in N
// (flag 32).
class PolygonMeshConverter : public OdDbEntity_Dumper {
  public:
    EntData* convert(const dwg::Record& e, EntListClass& made) const override {
        const int64_t m = e.Int(71), n = e.Int(72);
        std::vector<Pt3D> points;
        for (const dwg::Record* v : DWGIN_Vertices(e))
            if ((v->Int(70) & 16) == 0)
                points.push_back(DWGIN_Point(*v, 10));
        if (m < 2 || n < 2 || m > 32767 || n > 32767 || static_cast<int64_t>(points.size()) < m * n) {
            DWGIN_Skip(e, DWGIN_STR_MESH_VERTICES, "fewer vertices than its rows and columns need");
            return nullptr;
        }
        const int64_t flags = e.Int(70);
        int32_t status = 0;
        EntData* mesh = nullptr;
        entapi_CreatePolygonMesh(&status, points.data(), static_cast<int32_t>(m * n), static_cast<int32_t>(m),
                                 static_cast<int32_t>(n), (flags & 1) != 0 ? 1 : 0, (flags & 32) != 0 ? 1 : 0,
                                 &mesh);
        if (mesh == nullptr)
            return nullptr;
        DWGIN_ApplyCommonProps(e, made, mesh);
        return mesh;
    }
};

}  // namespace

const OdDbEntity_Dumper* DWGIN_FaceConverter(DwgClass cls) {
    static const FaceConverter face;
    static const QuadConverter trace(false), solid(true);
    static const PolyFaceConverter polyFace;
    static const PolygonMeshConverter polygonMesh;
    // Viewports, OLE frames, raster images and wipeouts: nothing.
    static const OdDbEntity_Dumper nothing;
    switch (cls) {
        case DwgClass::Face:
            return &face;
        case DwgClass::Trace:
            return &trace;
        case DwgClass::Solid:
            return &solid;
        case DwgClass::PolyFaceMesh:
            return &polyFace;
        case DwgClass::PolygonMesh:
            return &polygonMesh;
        case DwgClass::Viewport:
        case DwgClass::Ole2Frame:
        case DwgClass::RasterImage:
        case DwgClass::Wipeout:
            return &nothing;
        default:
            return nullptr;
    }
}
