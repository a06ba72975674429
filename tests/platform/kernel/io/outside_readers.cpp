/*
 * Each reader returns early with read still false when its file gives nothing usable, and
 * otherwise copies plain values out, so callers hold no OpenCASCADE handles.
 */
#include "tests/platform/kernel/io/outside_readers.h"

#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <RWStl.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <VrmlData_Scene.hxx>

#include <fstream>

namespace torvex::outside {

StlMesh ReadStl(const std::string& path) {
    StlMesh mesh;
    const Handle(Poly_Triangulation) read = RWStl::ReadFile(path.c_str());
    if (read.IsNull())
        return mesh;
    mesh.read = true;
    for (int i = 1; i <= read->NbNodes(); ++i) {
        const gp_Pnt p = read->Node(i);
        mesh.nodes.push_back({p.X(), p.Y(), p.Z()});
    }
    for (int i = 1; i <= read->NbTriangles(); ++i) {
        int a = 0, b = 0, c = 0;
        read->Triangle(i).Get(a, b, c);
        // OpenCASCADE numbers nodes from 1, so its triangle (1, 2, 3) becomes {0, 1, 2}, matching
        // positions in mesh.nodes.
        mesh.triangles.push_back({a - 1, b - 1, c - 1});
    }
    return mesh;
}

VrmlScene ReadVrml(const std::string& path) {
    VrmlScene out;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return out;
    VrmlData_Scene scene;
    scene << in;
    // Stored before the check so that a failed parse still reports its code; a file that cannot be
    // opened keeps -1.
    out.status = static_cast<int>(scene.Status());
    if (scene.Status() != VrmlData_StatusOK)
        return out;
    out.read = true;
    const TopoDS_Shape shape = scene;
    for (TopExp_Explorer face(shape, TopAbs_FACE); face.More(); face.Next()) {
        ++out.faces;
        TopLoc_Location where;
        const Handle(Poly_Triangulation) mesh = BRep_Tool::Triangulation(TopoDS::Face(face.Current()), where);
        // A face without a triangulation still counts in faces but adds no triangles or nodes.
        if (!mesh.IsNull()) {
            out.triangles += mesh->NbTriangles();
            out.nodes += mesh->NbNodes();
        }
    }
    return out;
}

}  // namespace torvex::outside
