// Small helpers shared by the kernel's operation sources: frames, finite checks, and the
// final steps every operation takes.
#pragma once

#include <BRepBuilderAPI_ModifyShape.hxx>
#include <BRepTools_Modifier.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Ax2.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <functional>
#include <string>
#include <string_view>

#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/bodies/ops.h"

namespace tvk {

// True when every value is a finite number.
bool finite(std::initializer_list<double> values);

// The frame as an OpenCASCADE axis system (z = x × y, x made square to z); false when
// an axis is zero or the two are parallel.
bool toAx2(const Frame& frame, gp_Ax2& out);

// Runs an operation inside the exception guard: a failure, thrown or returned, gives a
// result with that outcome and neither body nor history.
OpResult guardedOp(std::string_view what, const std::function<OpResult()>& work);
// The same for an operation with an error number: a failure without one of its
// own gets the operation's.
OpResult guardedOp(std::string_view what, Fault operation, const std::function<OpResult()>& work);

// A failed result with a message.
OpResult failedOp(Code code, std::string message);
// A failed result whose reason has an error number of its own.
OpResult failedOp(Code code, Fault fault, std::string message);

// The normal of the face at surface parameters (u, v), turned as the face is oriented;
// false where the surface has no normal.
bool faceNormalAt(const TopoDS_Face& face, double u, double v, gp_Dir& normal);

// A sheet body of one shell holding the face, without ids.
OpResult sheetOfFace(const TopoDS_Face& face);

// Checks a new shape (not null, valid, a solid with positive volume when `solid`),
// reversing a solid that came out inside-out, and wraps it into a body without ids.
OpResult finishPrimitive(const TopoDS_Shape& shape, const char* what);
// The same for a solid whose construction cannot make an invalid body from sizes
// already checked (positive, finite, on a right-handed frame): a box, sphere,
// cylinder, cone, torus or prism BRepPrim made, such a solid stretched by positive
// factors along orthogonal axes, a polyhedron of planar faces that share their
// edges, a prism of a simple outline. Such a solid is valid and outward by
// construction, so the analyzer and the volume's sign, which cost many times the
// construction, are not run again.
OpResult finishExactPrimitive(const TopoDS_Shape& shape, const char* what);

// The result of a shape modifier (a transform, a copy, a draft): every input face and
// edge continues in its image, if it has one in the result.
OpResult modifierResult(const Body& body, BRepBuilderAPI_ModifyShape& op);
// The same for a modification run by a modifier over the body's shape: `shape` is
// the modified shape, already checked by the caller.
OpResult modifierResult(const Body& body, const BRepTools_Modifier& modifier, const TopoDS_Shape& shape);

}  // namespace tvk
