// What the surface benchmarks that build through the program share: its
// services as it installs them (kernel curves, the builders in the regeneration
// table, parents with a body taken as built), and the skin benchmarks' circle
// sections up the z axis with their reference, OpenCASCADE's skin through the
// same circles meshed as coarsely as the surface's own faceting.
#pragma once

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>

#include <cmath>
#include <vector>

#include "modeling/acis/curves/analytic.h"
#include "modeling/acis/curves/curve_kernel.h"
#include "modeling/acis/registry/freeform_curves.h"
#include "modeling/acis/session/link.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/surfaces/geometry/surf_builders.h"

namespace bench {

// The program's services; a benchmark that needs more of them derives its own.
struct SurfaceProgram : LinkServices {
    SurfaceProgram() {
        curve_SetKernel(&acis_CurveKernel());
        acis_RegisterAnalyticCurves();
        acis_RegisterFreeformCurves();
        surfgeom_InstallBuilders();
        link_SetServices(this);
    }
    bool HasKernelBody(const EntData& entity) override { return static_cast<bool>(GEI_GetBody(&entity)); }
};

// The skins go through 50 circles, the k-th at height k.
constexpr int kSections = 50;
// The reference mesh: as coarse as the surface's own faceting, which follows the
// normal tolerance alone.
constexpr double kMeshDeflection = 0.1;
constexpr double kMeshAngle = 0.5;

inline double SectionRadius(int k) {
    return 2.0 + 0.5 * std::sin(0.3 * k);
}

// The k-th section's circle as a wire.
inline TopoDS_Wire SectionWire(int k) {
    return BRepBuilderAPI_MakeWire(
               BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(gp_Pnt(0, 0, k), gp_Dir(0, 0, 1)), SectionRadius(k)))
                   .Edge())
        .Wire();
}

// The reference: the open skin through the wires, meshed.
inline TopoDS_Shape MeshedThruSections(const std::vector<TopoDS_Wire>& wires) {
    BRepOffsetAPI_ThruSections thru(Standard_False, Standard_False, 1e-6);
    thru.CheckCompatibility(Standard_False);
    for (const TopoDS_Wire& w : wires)
        thru.AddWire(w);
    thru.Build();
    TopoDS_Shape shape = thru.Shape();
    BRepMesh_IncrementalMesh mesh(shape, kMeshDeflection, Standard_False, kMeshAngle);
    return shape;
}

}  // namespace bench
