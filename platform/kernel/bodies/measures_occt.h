// Areas, volumes and their moments integrated face by face to the model's accuracy,
// for the kernel's own sources only (see query.h for the questions they answer).
//
// Each face is integrated over its parameter domain by Green's theorem: along its
// boundary curves, of the integral across the surface from the domain's low u edge.
// Both integrals are Gauss rules over the spans of the surface and of the boundary
// curves, refined (more points, then halved intervals) until two passes agree to a
// small fraction of the whole body's measure, within a fixed budget of surface
// evaluations per pass. A face's refinement does not depend on the other faces, so
// the cost grows with the number of faces and no faster.
#pragma once

#include <GProp_GProps.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Mat.hxx>
#include <gp_Pnt.hxx>

namespace tvk {

enum class MeasureKind {
    area,    // of the faces: the integrals of 1, x, x x over the surface
    volume,  // enclosed by the faces: the integrals of 1, x, x x over the solid
};

// The shape's properties (mass, centre, matrix of inertia about `location`) of the
// kind, as OpenCASCADE's own property objects carry them, so that its principal
// properties answer for them. With `moments` false only the mass is integrated (the
// rest stays 0). *accuracy (when given) receives the largest relative change of the
// last refinement among the faces. False when a face cannot be integrated this way
// (a face without its boundary curves on the surface, or one that has not settled
// when its next pass would exceed the budget of evaluations): the caller measures
// it in another way.
bool measureShape(const TopoDS_Shape& shape, MeasureKind kind, const gp_Pnt& location, bool moments,
                  GProp_GProps& out, double* accuracy = nullptr);

// Properties of `mass` about `centre` with the matrix of inertia `tensor` about
// that centre (moments on the diagonal, negated products off it), for OpenCASCADE's
// principal properties of a tensor of the caller's own.
GProp_GProps propertiesAbout(double mass, const gp_Pnt& centre, const gp_Mat& tensor);

}  // namespace tvk
