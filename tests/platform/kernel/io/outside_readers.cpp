#include "tests/platform/kernel/io/outside_readers.h"

#include <Poly_Triangulation.hxx>
#include <RWStl.hxx>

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
        mesh.triangles.push_back({a - 1, b - 1, c - 1});
    }
    return mesh;
}

}  // namespace torvex::outside
