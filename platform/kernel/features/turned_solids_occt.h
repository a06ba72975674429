// The solids turned about an axis (sphere, torus, cylinder and cone) built face by
// face with BRep_Builder, in the layout OpenCASCADE's one-axis makers give them: the
// same faces, edges and vertices in the same order, with the same orientations,
// surfaces, curves and parameter ranges. The makers reach that layout through a
// general revolution (every edge tested for closure on every face, every face's
// parameter points recomputed); built directly, a primitive costs a fraction of
// that, and the ids a rebuild carries over by position land where they did.
#pragma once

#include <TopoDS_Shape.hxx>
#include <gp_Ax2.hxx>

namespace tvk {

// The sphere of `radius` about the origin of `ax`, its poles on the axis.
TopoDS_Shape turnedSphere(const gp_Ax2& ax, double radius);

// The torus about the axis of `ax`: the ring of `major` radius, the tube of `minor`
// (0 < minor < major).
TopoDS_Shape turnedTorus(const gp_Ax2& ax, double major, double minor);

// The cylinder or cone on the base circle of `baseRadius` about the origin of `ax`,
// `height` along its axis, with the top circle of `topRadius` (0: a cone's apex;
// equal to baseRadius: a cylinder). Both radii and the height are positive sizes
// above the tolerance, except a top radius of 0.
TopoDS_Shape turnedCylinderCone(const gp_Ax2& ax, double baseRadius, double topRadius, double height);

}  // namespace tvk
