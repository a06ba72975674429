// What the faceting benchmarks share: an imported body (a compound of boxes,
// cylinders and spheres) of a given face count held by a solid without a
// history, and the reference mesher, BRepMesh_IncrementalMesh on a fresh copy
// of a shape with a chord height and an angle, its triangulations read out
// (nodes, triangles, surface normals) as our faceting hands them out.
#pragma once

#include <benchmark/benchmark.h>

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <IMeshTools_Parameters.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Ax2.hxx>

#include <memory>
#include <vector>

#include "modeling/acis/session/link.h"
#include "modeling/cad_entities/entity/facelist.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "platform/kernel/bodies/body_occt.h"

namespace bench {

// A compound of boxes (6 faces), cylinders (3) and spheres (1) in turn on a
// grid, until it has at least `faces` faces.
inline TopoDS_Shape ImportedShape(int faces) {
    BRep_Builder b;
    TopoDS_Compound c;
    b.MakeCompound(c);
    int made = 0;
    for (int i = 0; made < faces; ++i) {
        const gp_Pnt at(4.0 * (i % 40), 4.0 * (i / 40), 0.0);
        switch (i % 3) {
            case 0:
                b.Add(c, BRepPrimAPI_MakeBox(at, 2.0, 2.0, 2.0).Shape());
                made += 6;
                break;
            case 1:
                b.Add(c, BRepPrimAPI_MakeCylinder(gp_Ax2(at, gp::DZ()), 1.0, 2.0).Shape());
                made += 3;
                break;
            default:
                b.Add(c, BRepPrimAPI_MakeSphere(at, 1.0).Shape());
                made += 1;
                break;
        }
    }
    return c;
}

// The 10,000-face imported body, made once.
inline const TopoDS_Shape& TenThousandFaces() {
    static const TopoDS_Shape shape = ImportedShape(10000);
    return shape;
}

// A solid without a history holding the shape as its body.
inline std::unique_ptr<SolidClass> ImportedSolid(const TopoDS_Shape& shape) {
    auto solid = std::make_unique<SolidClass>();
    solid->SetSubType(solidsub::plain);
    GEI_ReplaceBody(solid.get(), KernelObject::OfBody(tvk::makeBody(shape)), true);
    solid->RefreshSubEntityIds(false);
    solid->data.BuildState = 1;  // only the facets are timed
    solid->ComputeExtents(17);
    return solid;
}

// What one reference run made.
struct ReferenceMesh {
    int faces = 0;  // faces with a triangulation
    int triangles = 0;
};

// BRepMesh on a fresh copy with the chord and angle our faceting uses, then
// (with readOut) every face's nodes, triangles and surface normals read out.
inline ReferenceMesh MeshReference(const TopoDS_Shape& shape, double chord, double angleRadians,
                                   bool readOut = true) {
    const TopoDS_Shape copy = BRepBuilderAPI_Copy(shape, Standard_False, Standard_False).Shape();
    IMeshTools_Parameters mp;
    mp.Deflection = chord;
    mp.Angle = angleRadians;
    mp.Relative = false;
    mp.InParallel = false;
    BRepMesh_IncrementalMesh mesher(copy, mp);
    ReferenceMesh made;
    if (!readOut) {
        made.faces = mesher.IsDone() ? 1 : 0;
        return made;
    }
    std::vector<float> points, normals;
    std::vector<int32_t> indices;
    for (TopExp_Explorer ex(copy, TopAbs_FACE); ex.More(); ex.Next()) {
        const TopoDS_Face& face = TopoDS::Face(ex.Current());
        TopLoc_Location loc;
        const Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(face, loc);
        if (tri.IsNull())
            continue;
        ++made.faces;
        made.triangles += tri->NbTriangles();
        const BRepAdaptor_Surface surface(face);
        BRepLProp_SLProps props(surface, 1, 1e-7);
        for (int i = 1; i <= tri->NbNodes(); ++i) {
            const gp_Pnt p = tri->Node(i).Transformed(loc.Transformation());
            points.insert(points.end(), {float(p.X()), float(p.Y()), float(p.Z())});
            if (tri->HasUVNodes()) {
                const gp_Pnt2d uv = tri->UVNode(i);
                props.SetParameters(uv.X(), uv.Y());
                const gp_Dir n = props.IsNormalDefined() ? props.Normal() : gp::DZ();
                normals.insert(normals.end(), {float(n.X()), float(n.Y()), float(n.Z())});
            }
        }
        for (int i = 1; i <= tri->NbTriangles(); ++i) {
            int a = 0, bb = 0, cc = 0;
            tri->Triangle(i).Get(a, bb, cc);
            indices.insert(indices.end(), {a, bb, cc});
        }
    }
    benchmark::DoNotOptimize(points.data());
    benchmark::DoNotOptimize(indices.data());
    return made;
}

// The faces of the solid's face list that hold facets.
inline int MeshedFaces(SolidClass& solid) {
    const FaceListClass* list = solid.FacetList(false);
    int n = 0;
    for (int32_t f = 0; list != nullptr && f < list->GetCount(); ++f)
        n += list->GetFacetCountAt(f) > 0 ? 1 : 0;
    return n;
}

}  // namespace bench
