// The fixed orthographic view the hit-test and handle tests compare in, and an
// entity that hands out a face list of its own.
#pragma once

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/facelist.h"
#include "modeling/display/view/view.h"

namespace torvex::test {

// A top view: world = view coordinates, the window (0, 0)-(100, 100) on the
// screen 0..200 x 0..200 at 2 pixels per unit, the eye above at z 500 looking
// down. A world point (x, y) lands on the pixel (2x, 200 - 2y), rounded.
inline void MakeTopView(ViewClass& v) {
    ViewData& d = v.Data();
    d.viewMin = Pt3D(0, 0, -1000);
    d.viewMax = Pt3D(100, 100, 1000);
    v.SetScreenExtents(0, 0, 200, 200);
    d.xScale = d.yScale = 2.0;
    d.eye = Pt3D(50, 50, 500);
    d.reference = Pt3D(50, 50, 0);
    d.normal = Pt3D(0, 0, -1);
}

// A solid-typed entity whose face list the test builds.
class FacetedEntity : public EntData {
  public:
    FacetedEntity() { SetType(ENT_SOLID); }
    void* GetFaceList() override { return &faces; }
    // Appends a triangle to the face with the id (made on first use).
    void Triangle(int32_t id, const Pt3D& a, const Pt3D& b, const Pt3D& c) {
        if (faces.FindFace(id) == nullptr)
            faces.AddFace(id, 3, 0, 1);
        const int32_t first = faces.GetVertexCount(id);
        faces.AddVertex(id, a.x, a.y, a.z);
        faces.AddVertex(id, b.x, b.y, b.z);
        faces.AddVertex(id, c.x, c.y, c.z);
        faces.AddFacet(id, first, first + 1, first + 2, -1, -1, -1, -1, -1);
    }
    FaceListClass faces;
};

}  // namespace torvex::test
