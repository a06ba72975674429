// NURBS conversion of bodies over OpenCASCADE's shape converter.
#include "platform/kernel/geometry/spline_convert.h"

#include <BRepBuilderAPI_NurbsConvert.hxx>

#include "platform/kernel/bodies/ops_occt.h"

namespace tvk {

// Refuses a null shape, then converts the rest in one pass, with guardedOp around both steps.
OpResult convertToSplines(const Body& body) {
    return guardedOp("spline conversion", Fault::transform, [&]() -> OpResult {
        if (shapeOf(body).IsNull())
            return failedOp(Code::invalidArgument, "spline conversion: the body is empty");
        // The constructor itself runs the conversion, so no separate Perform call is needed before
        // op is read.
        BRepBuilderAPI_NurbsConvert op(shapeOf(body), Standard_True);
        return modifierResult(body, op);
    });
}

}  // namespace tvk
