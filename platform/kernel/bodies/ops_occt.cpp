// Helpers shared by the kernel's operation sources.
#include "platform/kernel/bodies/ops_occt.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS_Shell.hxx>

#include <cmath>

#include "platform/kernel/bodies/history_occt.h"

namespace tvk {

// Supports operations at both ends: it turns a caller's frame into an axis system or refuses it,
// runs the work under a guard, and wraps the resulting shape into an OpResult. A new solid goes
// through one of the finish functions and gets no history. A modified body goes through
// modifierResult, which builds the history first and then carries the input's data over with it.
// Expected failures come back as results made by failedOp, and guardedOp strips whatever a failed
// operation had built.
bool finite(std::initializer_list<double> values) {
    for (double v : values) {
        if (!std::isfinite(v))
            return false;
    }
    return true;
}

bool toAx2(const Frame& frame, gp_Ax2& out) {
    const gp_Vec x = toVec(frame.xAxis);
    const gp_Vec y = toVec(frame.yAxis);
    // Checked before the lengths, because a NaN makes every "less than" test below false and would
    // pass as a good axis.
    if (!finite({frame.origin.x, frame.origin.y, frame.origin.z, frame.xAxis.x, frame.xAxis.y, frame.xAxis.z,
                 frame.yAxis.x, frame.yAxis.y, frame.yAxis.z}))
        return false;
    if (x.Magnitude() < 1e-14 || y.Magnitude() < 1e-14)
        return false;
    const gp_Vec z = x.Crossed(y);
    // The cross product's length is |x||y| sin(angle), so scaling the limit by both lengths makes
    // this a test of the angle alone. With axes 10 and 5 long, the limit is 5e-11, the same angle
    // as 1e-12 for unit axes.
    if (z.Magnitude() < 1e-12 * x.Magnitude() * y.Magnitude())
        return false;
    out = gp_Ax2(toPnt(frame.origin), gp_Dir(z), gp_Dir(x));
    return true;
}

OpResult guardedOp(std::string_view what, const std::function<OpResult()>& work) {
    OpResult result;
    const Outcome o = guarded(what, [&] {
        result = work();
        return result.outcome;
    });
    // Work may return a failure with a body or history already filled in; clearing the result
    // keeps callers from picking up half-made output.
    if (!o.ok()) {
        result = {};
        result.outcome = o;
    }
    return result;
}

OpResult guardedOp(std::string_view what, Fault operation, const std::function<OpResult()>& work) {
    OpResult result = guardedOp(what, work);
    result.outcome = withFault(std::move(result.outcome), operation);
    return result;
}

OpResult failedOp(Code code, std::string message) {
    OpResult r;
    r.outcome = Outcome::failure(code, std::move(message));
    return r;
}

OpResult failedOp(Code code, Fault fault, std::string message) {
    OpResult r;
    r.outcome = Outcome::failure(code, fault, std::move(message));
    return r;
}

OpResult sheetOfFace(const TopoDS_Face& face) {
    BRep_Builder builder;
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    builder.Add(shell, face);
    OpResult r;
    r.body = makeBody(shell);
    return r;
}

OpResult finishPrimitive(const TopoDS_Shape& made, const char* what) {
    if (made.IsNull())
        return failedOp(Code::failed, std::string(what) + ": the kernel made nothing");
    // Reverse below flips the orientation of this local handle only; the caller's shape keeps its
    // own.
    TopoDS_Shape shape = made;
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    // The sign of the volume tells which way the faces point: a unit cube turned inside-out
    // integrates to -1 and is reversed to +1.
    if (props.Mass() < 0.0) {
        shape.Reverse();
    } else if (props.Mass() == 0.0) {
        return failedOp(Code::invalidResult, std::string(what) + ": the solid has no volume");
    }
    BRepCheck_Analyzer check(shape);
    if (!check.IsValid())
        return failedOp(Code::invalidResult, std::string(what) + ": the solid is not valid");
    OpResult r;
    r.body = makeBody(shape);
    return r;
}

OpResult finishExactPrimitive(const TopoDS_Shape& made, const char* what) {
    if (made.IsNull())
        return failedOp(Code::failed, std::string(what) + ": the kernel made nothing");
    OpResult r;
    r.body = makeBody(made);
    return r;
}

bool faceNormalAt(const TopoDS_Face& face, double u, double v, gp_Dir& normal) {
    BRepAdaptor_Surface surface(face);
    BRepLProp_SLProps props(surface, u, v, 1, 1e-9);
    if (!props.IsNormalDefined())
        return false;
    normal = props.Normal();
    // The surface's normal ignores how the face uses it, so a reversed face needs it flipped.
    if (face.Orientation() == TopAbs_REVERSED)
        normal.Reverse();
    return true;
}

namespace {

// The result shape as the continuation of one input body: every face and edge of the
// input continues in its image, when `imageOf` gives one (a null shape: none).
template <typename ImageOf>
OpResult continuedBody(const Body& body, const TopoDS_Shape& shape, ImageOf imageOf) {
    OpResult r;
    auto topology = makeTopology(shape);
    TopTools_ListOfShape one;
    // Returns a reference to the one shared list, which the next call clears, so a caller must
    // finish with one answer before asking for another.
    auto modified = [&](const TopoDS_Shape& s) -> const TopTools_ListOfShape& {
        one.Clear();
        const TopoDS_Shape image = imageOf(s);
        if (!image.IsNull())
            one.Append(image);
        return one;
    };
    std::vector<const Body*> inputs{&body};
    // Must precede carryOver, which reads this history.
    r.history = buildHistory(inputs, *topology, modified, nullptr);
    r.body = carryOver(inputs, topology, r.history);
    return r;
}

}  // namespace

OpResult modifierResult(const Body& body, BRepBuilderAPI_ModifyShape& op) {
    // Tested first because Shape() throws on an operation that is not done.
    if (!op.IsDone())
        return failedOp(Code::failed, "the kernel could not change the body");
    return continuedBody(body, op.Shape(), [&](const TopoDS_Shape& s) {
        try {
            return op.ModifiedShape(s);
        } catch (const Standard_Failure&) {
            // A shape the modifier does not know has no image.
            return TopoDS_Shape();
        }
    });
}

OpResult modifierResult(const Body& body, const BRepTools_Modifier& modifier, const TopoDS_Shape& shape) {
    // Nothing is caught here, unlike in the overload above: an exception from ModifiedShape
    // reaches the caller.
    return continuedBody(body, shape, [&](const TopoDS_Shape& s) { return modifier.ModifiedShape(s); });
}

}  // namespace tvk
