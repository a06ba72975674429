// Shells, thickening, offsets, face removal and planar face moves over OpenCASCADE's
// offset, draft and defeaturing algorithms (see local_ops.h).
#include "platform/kernel/features/local_ops.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Defeaturing.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepGProp.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepOffsetAPI_DraftAngle.hxx>
#include <BRepOffset_MakeOffset.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <ElCLib.hxx>
#include <GProp_GProps.hxx>
#include <GeomLib_IsPlanarSurface.hxx>
#include <Geom_Surface.hxx>
#include <Precision.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shell.hxx>
#include <gp_Circ.hxx>
#include <gp_Cylinder.hxx>
#include <gp_Lin.hxx>
#include <gp_Pln.hxx>
#include <gp_Torus.hxx>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/kernel/bodies/body_ids.h"
#include "platform/kernel/bodies/history_occt.h"
#include "platform/kernel/bodies/ops_occt.h"
#include "platform/kernel/booleans/booleans.h"

namespace tvk {
namespace {

// From this many faces on, the validity check of a result runs on several threads.
constexpr int kParallelCheckFaces = 64;

LocalOpFaultHook& faultHook() {
    static LocalOpFaultHook hook;
    return hook;
}

bool injected(LocalOpKind kind, const LocalOptions& options, size_t faces = 0) {
    return faultHook() && faultHook()({kind, options, static_cast<int>(faces)});
}

OpResult refusedByHook(const char* what) {
    return failedOp(Code::failed, std::string(what) + ": refused by the test seam");
}

double toleranceOf(const LocalOptions& options) {
    return options.resolution > 0.0 ? options.resolution : std::max(sessionTolerances().linear, 1e-7);
}

bool validFace(const Body& body, int face) {
    return face >= 0 && face < body.faceCount();
}

// The finished result: checked, then wrapped with the ids carried through the history.
// `modified` answers what an input face or edge became; a sub-shape it does not know and
// that is still in the result is unchanged.
template <class Modified, class Deleted>
OpResult finishLocal(const std::vector<const Body*>& inputs, const TopoDS_Shape& shape, Modified&& modified,
                     Deleted&& deleted, const char* what, bool wantSolid, const LocalOptions& options) {
    if (shape.IsNull())
        return failedOp(Code::failed, std::string(what) + ": the kernel made nothing");
    // The check only answers yes or no, so it may run on several threads: on a body of many
    // faces it costs about as much as the operation itself.
    if (options.check) {
        TopTools_IndexedMapOfShape faces;
        TopExp::MapShapes(shape, TopAbs_FACE, faces);
        if (!BRepCheck_Analyzer(shape, Standard_True, faces.Extent() >= kParallelCheckFaces).IsValid())
            return failedOp(Code::invalidResult, std::string(what) + ": the result is not a valid body");
    }
    auto topology = makeTopology(shape);
    OpResult r;
    r.history = buildHistory(inputs, *topology, modified, deleted);
    r.body = carryOver(inputs, topology, r.history);
    if (!r.body)
        return failedOp(Code::invalidResult, std::string(what) + ": the result is not a valid body");
    if (wantSolid) {
        if (r.body->kind() != BodyKind::solid)
            return failedOp(Code::invalidResult, std::string(what) + ": the result is not a closed solid");
        if (options.checkInverted) {
            GProp_GProps props;
            BRepGProp::VolumeProperties(shape, props);
            if (props.Mass() <= 0.0)
                return failedOp(Code::invalidResult, std::string(what) + ": the result is inside out");
        }
    }
    return r;
}

// What an input face or edge became in the offset builder's result: itself where the
// result holds it unchanged, else what the builder modified or generated it into (the
// offset builder reports most offset faces as generated). A shell's open faces and its
// kept faces' inner walls are new: there, only unchanged shapes continue.
struct OffsetHistory {
    BRepOffset_MakeOffset& op;
    const TopTools_IndexedMapOfShape& result;
    bool unchangedOnly;
    TopTools_ListOfShape out;
    const TopTools_ListOfShape& operator()(const TopoDS_Shape& s) {
        out.Clear();
        if (result.Contains(s)) {
            out.Append(s);
            return out;
        }
        if (unchangedOnly)
            return out;
        try {
            const TopTools_ListOfShape& mods = op.Modified(s);
            const TopTools_ListOfShape& from = mods.IsEmpty() ? op.Generated(s) : mods;
            for (TopTools_ListOfShape::Iterator it(from); it.More(); it.Next())
                if (it.Value().ShapeType() == s.ShapeType())
                    out.Append(it.Value());
        } catch (const Standard_Failure&) {
        }
        return out;
    }
};

std::string offsetError(const char* what, BRepOffset_Error error) {
    switch (error) {
        case BRepOffset_NotConnectedShell:
            return std::string(what) + ": the faces do not form one connected shell";
        case BRepOffset_CannotTrimEdges:
        case BRepOffset_CannotFuseVertices:
        case BRepOffset_CannotExtentEdge:
            return std::string(what) + ": the offset faces cannot be joined";
        case BRepOffset_NullOffset:
            return std::string(what) + ": nothing to offset";
        default:
            return std::string(what) + ": the kernel could not offset the faces";
    }
}

// The error number of the offset builder's failure.
Fault offsetFault(BRepOffset_Error error) {
    switch (error) {
        case BRepOffset_NotConnectedShell:
        case BRepOffset_CannotTrimEdges:
        case BRepOffset_CannotFuseVertices:
        case BRepOffset_CannotExtentEdge:
            return Fault::offsetCannotJoin;
        case BRepOffset_NullOffset:
            return Fault::distanceZero;
        default:
            return Fault::none;
    }
}

// A rounded face (a cylinder, a sphere or a torus's tube) that a wall of the
// thickness closes up: the face bends away from the wall's side and its radius is
// not above the thickness, so its offset would turn inside out. The first such
// face among those that keep a wall (not open), or -1; its radius in *radius.
int roundThinnerThanWall(const Body& body, const std::vector<int>& open, double thickness, double* radius) {
    for (int f = 0; f < body.faceCount(); ++f) {
        if (std::find(open.begin(), open.end(), f) != open.end())
            continue;
        const TopoDS_Face& face = faceAt(body, f);
        BRepAdaptor_Surface surface(face);
        double r = 0.0;
        gp_Pnt centre;
        const double u = (surface.FirstUParameter() + surface.LastUParameter()) / 2.0;
        const double v = (surface.FirstVParameter() + surface.LastVParameter()) / 2.0;
        const gp_Pnt p = surface.Value(u, v);
        switch (surface.GetType()) {
            case GeomAbs_Cylinder: {
                const gp_Cylinder c = surface.Cylinder();
                r = c.Radius();
                const gp_Lin axis(c.Axis());
                centre = ElCLib::Value(ElCLib::Parameter(axis, p), axis);
                break;
            }
            case GeomAbs_Sphere:
                r = surface.Sphere().Radius();
                centre = surface.Sphere().Location();
                break;
            case GeomAbs_Torus: {
                const gp_Torus t = surface.Torus();
                r = t.MinorRadius();
                // The tube's centre: the point of the torus's middle circle nearest p.
                const gp_Circ middle(t.Position().Ax2(), t.MajorRadius());
                centre = ElCLib::Value(ElCLib::Parameter(middle, p), middle);
                break;
            }
            default:
                continue;
        }
        BRepLProp_SLProps props(surface, u, v, 1, Precision::Confusion());
        if (!props.IsNormalDefined() || r <= 0.0)
            continue;
        gp_Dir normal = props.Normal();
        if (face.Orientation() == TopAbs_REVERSED)
            normal.Reverse();
        // A convex face (bulging out of the solid) shrinks under a wall inside it, a
        // concave one under a wall outside.
        const bool convex = gp_Vec(centre, p).Dot(gp_Vec(normal)) > 0.0;
        const bool shrinks = convex ? thickness < 0.0 : thickness > 0.0;
        if (shrinks && r <= std::abs(thickness) + Precision::Confusion()) {
            *radius = r;
            return f;
        }
    }
    return -1;
}

// How far the volume of a wall may stray from its faces' area times its
// thickness: the faces' bending makes a wall over a rounded or hollow solid
// somewhat larger or smaller, never by these factors. A shell whose wall comes
// out larger than this (the kernel offset only some faces, so most of the solid
// stays) or an offset or thickening that moves less material than this (only
// some faces moved) is not the operation asked for.
constexpr double kWallExcess = 2.0;
constexpr double kWallShortfall = 0.25;

double volumeOfShape(const TopoDS_Shape& shape) {
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    return props.Mass();
}

double areaOfFace(const TopoDS_Face& face) {
    GProp_GProps props;
    BRepGProp::SurfaceProperties(face, props);
    return props.Mass();
}

// The area of the body's faces, those in `except` left out.
double areaOfFaces(const Body& body, const std::vector<int>& except = {}) {
    double area = 0.0;
    for (int f = 0; f < body.faceCount(); ++f)
        if (std::find(except.begin(), except.end(), f) == except.end())
            area += areaOfFace(faceAt(body, f));
    return area;
}

// Why a result the kernel answered is not a closed solid holding material, or
// "" when it is.
std::string notASolidResult(const Body& result) {
    if (result.kind() != BodyKind::solid || result.faceCount() == 0)
        return "the result is not a closed solid";
    if (volumeOfShape(shapeOf(result)) <= 0.0)
        return "the result holds no material";
    return "";
}

// Why a shell the kernel answered is not the hollowed solid asked for, or "".
// Besides a closed solid it must have every open face opened, and a wall
// (inside the faces) must take material away, and no more than the wall can
// hold: the kernel sometimes offsets only some of the faces and leaves most of
// the solid in place.
std::string shellShortfall(const Body& body, const Body& result, const std::vector<int>& open,
                           double thickness, const std::vector<FaceOffset>& own) {
    std::string why = notASolidResult(result);
    if (!why.empty())
        return why;
    for (int f : open) {
        const Id id = body.faceId(f);
        if (id != kNoId && result.findFace(id) >= 0)
            return "a face to open is still closed";
    }
    if (thickness > 0.0)
        return "";
    double wall = std::abs(thickness);
    for (const FaceOffset& f : own)
        wall = std::max(wall, std::abs(f.offset));
    const double before = volumeOfShape(shapeOf(body));
    const double after = volumeOfShape(shapeOf(result));
    if (before - after <= before * 1e-9)
        return "the solid was not hollowed";
    if (after > kWallExcess * areaOfFaces(body, open) * wall)
        return "only part of the solid was hollowed";
    return "";
}

// Why an offset or thickening that should move `expected` of volume (signed:
// positive adds material) is not done, or "": the result must be a closed
// solid and its volume must change the right way by a fair part of that.
// A sheet holds no volume: what its open faces would enclose is no measure of it.
std::string offsetShortfall(const Body& body, const Body& result, double expected) {
    std::string why = notASolidResult(result);
    if (!why.empty())
        return why;
    const double before = body.kind() == BodyKind::solid ? volumeOfShape(shapeOf(body)) : 0.0;
    const double change = volumeOfShape(shapeOf(result)) - before;
    if (change * (expected < 0.0 ? -1.0 : 1.0) < kWallShortfall * std::abs(expected))
        return "only part of the faces moved";
    return "";
}

// Why the faces of a whole-solid offset do not lie at the distance asked, or
// "". Every face of such an offset is the offset of a face of the solid, so a
// point inside it lies |distance| from the solid. A volume test alone passes
// an inward offset past a tube that the builder answers with the tube turned
// inside out: a thinner solid, but at the wrong distance. One point per face,
// at the middle of its parameters where that lies on the face.
std::string offsetDistanceFault(const Body& body, const Body& result, double distance, double tolerance) {
    const double slack = 0.02 * std::abs(distance) + 10.0 * tolerance;
    // The distance to the solid's faces: to the solid itself a point inside
    // it would be at distance 0.
    TopoDS_Compound faces;
    BRep_Builder builder;
    builder.MakeCompound(faces);
    for (TopExp_Explorer e(shapeOf(body), TopAbs_FACE); e.More(); e.Next())
        builder.Add(faces, e.Current());
    for (int f = 0; f < result.faceCount(); ++f) {
        const TopoDS_Face face = faceAt(result, f);
        double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
        BRepTools::UVBounds(face, u0, u1, v0, v1);
        const gp_Pnt2d middle((u0 + u1) / 2.0, (v0 + v1) / 2.0);
        BRepClass_FaceClassifier inside(face, middle, tolerance);
        if (inside.State() != TopAbs_IN)
            continue;
        const gp_Pnt point = BRep_Tool::Surface(face)->Value(middle.X(), middle.Y());
        BRepExtrema_DistShapeShape nearest(BRepBuilderAPI_MakeVertex(point).Vertex(), faces);
        if (!nearest.IsDone())
            continue;
        if (std::abs(nearest.Value() - std::abs(distance)) > slack)
            return "the faces did not move by the distance";
    }
    return "";
}

// A finished offset or thickening failed (Code::invalidResult, with the
// operation's `fault`) when offsetShortfall finds it short of `expected`.
OpResult checkedVolume(const Body& body, OpResult made, double expected, const char* what, Fault fault) {
    if (!made.ok())
        return made;
    const std::string why = offsetShortfall(body, *made.body, expected);
    if (why.empty())
        return made;
    return failedOp(Code::invalidResult, fault, std::string(what) + ": " + why);
}

// Runs the offset builder in one of its modes and finishes its result.
OpResult runOffset(const Body& body, BRepOffset_MakeOffset& op, bool thick, const char* what, bool wantSolid,
                   const LocalOptions& options) {
    if (thick)
        op.MakeThickSolid();
    else
        op.MakeOffsetShape();
    if (!op.IsDone())
        return failedOp(Code::failed, offsetFault(op.Error()), offsetError(what, op.Error()));
    TopTools_IndexedMapOfShape result;
    TopExp::MapShapes(op.Shape(), TopAbs_FACE, result);
    TopExp::MapShapes(op.Shape(), TopAbs_EDGE, result);
    OffsetHistory history{op, result, thick, {}};
    // A shape neither kept nor turned into another is gone.
    auto deleted = [&](const TopoDS_Shape& s) { return !result.Contains(s); };
    return finishLocal({&body}, op.Shape(), history, deleted, what, wantSolid, options);
}

// The plane of a planar face, its normal turned outwards (as the face faces).
bool facePlane(const Body& body, int face, gp_Pln& plane) {
    const TopoDS_Face& f = faceAt(body, face);
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(f);
    if (surface.IsNull())
        return false;
    GeomLib_IsPlanarSurface planar(surface, Precision::Confusion());
    if (!planar.IsPlanar())
        return false;
    plane = planar.Plan();
    if (f.Orientation() == TopAbs_REVERSED)
        plane.SetAxis(plane.Axis().Reversed());
    return true;
}

// Pushes every face's own offset into the builder; false when a position is bad.
bool addFaceOffsets(const Body& body, BRepOffset_MakeOffset& op, const std::vector<FaceOffset>& faces) {
    for (const FaceOffset& f : faces) {
        if (!validFace(body, f.face) || !std::isfinite(f.offset))
            return false;
        op.SetOffsetOnFace(faceAt(body, f.face), f.offset);
    }
    return true;
}

// History composed through an intermediate body: what the result continues of the
// intermediate's sources in the original input.
History compose(const History& first, const History& second) {
    History h;
    auto chain = [](const std::vector<std::vector<Origin>>& a, const std::vector<std::vector<Origin>>& b) {
        std::vector<std::vector<Origin>> out(b.size());
        for (size_t r = 0; r < b.size(); ++r) {
            for (const Origin& o : b[r]) {
                if (o.input != 0 || o.position < 0 || o.position >= static_cast<int>(a.size()))
                    continue;
                out[r].insert(out[r].end(), a[o.position].begin(), a[o.position].end());
            }
            std::sort(out[r].begin(), out[r].end());
            out[r].erase(std::unique(out[r].begin(), out[r].end()), out[r].end());
        }
        return out;
    };
    h.faceSources = chain(first.faceSources, second.faceSources);
    h.edgeSources = chain(first.edgeSources, second.edgeSources);
    h.faceDeleted = first.faceDeleted;
    h.edgeDeleted = first.edgeDeleted;
    return h;
}

// The planar face `face` (on the plane `from`) tilted onto the plane `to`, which is not
// parallel to it: the face turns about the line where the two planes meet. The draft
// tilts it about that line, measured against the direction in the face square to it.
OpResult tiltOntoPlane(const Body& body, int face, const gp_Pln& from, const gp_Pln& to,
                       const LocalOptions& /*options*/) {
    const gp_Dir n1 = from.Axis().Direction();
    const gp_Dir n2 = to.Axis().Direction();
    const gp_Vec cross = gp_Vec(n1).Crossed(gp_Vec(n2));
    const gp_Dir line(cross);
    const gp_Dir pull = gp_Dir(gp_Vec(line).Crossed(gp_Vec(n1)));
    // A point of the line: the face's origin moved along the pull until it meets `to`.
    const double along = gp_Vec(pull).Dot(gp_Vec(n2));
    const double dist = gp_Vec(from.Location(), to.Location()).Dot(gp_Vec(n2));
    const gp_Pnt onLine = from.Location().Translated(gp_Vec(pull) * (dist / along));
    const gp_Pln neutral(onLine, pull);
    const double tilt = std::acos(std::min(1.0, std::abs(gp_Vec(n1).Dot(gp_Vec(n2)))));
    OpResult last = failedOp(Code::failed, "match face: the face cannot be tilted onto the plane");
    for (double sign : {1.0, -1.0}) {
        BRepOffsetAPI_DraftAngle draft(shapeOf(body));
        draft.Add(faceAt(body, face), pull, sign * tilt, neutral);
        if (!draft.AddDone())
            continue;
        draft.Build();
        if (!draft.IsDone())
            continue;
        const TopoDS_Shape image = draft.ModifiedShape(faceAt(body, face));
        if (image.IsNull() || image.ShapeType() != TopAbs_FACE)
            continue;
        const Handle(Geom_Surface) s = BRep_Tool::Surface(TopoDS::Face(image));
        GeomLib_IsPlanarSurface planar(s, 1e-7);
        if (!planar.IsPlanar() || !planar.Plan().Axis().Direction().IsParallel(n2, 1e-7) ||
            planar.Plan().Distance(to.Location()) > 1e-6)
            continue;
        OpResult r = modifierResult(body, draft);
        if (!r.ok())
            continue;
        if (!BRepCheck_Analyzer(shapeOf(*r.body)).IsValid())
            continue;
        return r;
    }
    return last;
}

}  // namespace

LocalOpFaultHook setLocalOpFaultHook(LocalOpFaultHook hook) {
    LocalOpFaultHook old = std::move(faultHook());
    faultHook() = std::move(hook);
    return old;
}

OpResult shellBody(const Body& body, const std::vector<int>& open, double thickness,
                   const std::vector<FaceOffset>& own, const LocalOptions& options) {
    OpResult made = guardedOp("shell", Fault::shell, [&]() -> OpResult {
        if (!std::isfinite(thickness) || std::abs(thickness) < toleranceOf(options))
            return failedOp(Code::invalidArgument, Fault::thicknessNotPositive,
                            "shell: the wall thickness is zero");
        if (body.kind() != BodyKind::solid)
            return failedOp(Code::invalidArgument, Fault::notASolid, "shell: only a solid can be hollowed");
        if (injected(LocalOpKind::shell, options, open.size() + own.size()))
            return refusedByHook("shell");
        BRepOffset_MakeOffset op;
        op.Initialize(shapeOf(body), thickness, toleranceOf(options), BRepOffset_Skin, Standard_False,
                      options.repairSelfIntersections ? Standard_True : Standard_False, GeomAbs_Intersection);
        for (int f : open) {
            if (!validFace(body, f))
                return failedOp(Code::invalidArgument, "shell: a face to open is not on the body");
            op.AddFace(faceAt(body, f));
        }
        if (!addFaceOffsets(body, op, own))
            return failedOp(Code::invalidArgument, "shell: a face of its own thickness is not on the body");
        if (!open.empty())
            return runOffset(body, op, true, "shell", true, options);
        // No face open: the wall closes round a void. The offset solid (inwards) is taken
        // from the body, or the body from the offset solid (outwards); the void's faces are
        // new and carry no ids.
        OpResult offset = runOffset(body, op, false, "shell", true, options);
        if (!offset.ok())
            return offset;
        const BodyPtr wall = clearIds(*offset.body);
        OpResult r = thickness < 0.0 ? booleanOp(BooleanKind::subtract, body, {wall.get()})
                                     : booleanOp(BooleanKind::subtract, *wall, {&body});
        // The subtraction is a step of the shell: its failure is the shell's.
        if (!r.ok() && r.outcome.fault == Fault::subtract)
            r.outcome.fault = Fault::shell;
        if (r.ok() && thickness > 0.0)
            r.body = clearIds(*r.body);
        return r;
    });
    if (made.ok()) {
        std::string why;
        guarded("shell check", [&] {
            why = shellShortfall(body, *made.body, open, thickness, own);
            // A rounded face thinner than the wall closes up: whatever the kernel
            // made of it is not that wall.
            double radius = 0.0;
            if (why.empty() && roundThinnerThanWall(body, open, thickness, &radius) >= 0)
                why = "the wall is thicker than a rounded face";
            return Outcome::success();
        });
        if (!why.empty())
            made = failedOp(Code::invalidResult, Fault::shell, "shell: " + why);
    }
    // A wall the kernel could not make says which face stood in its way when a rounded
    // face (a blend, say) is thinner than the wall: the user then knows what to change.
    const bool settled =
        made.ok() || made.outcome.code == Code::invalidArgument || made.outcome.code == Code::interrupted;
    if (!settled) {
        double radius = 0.0;
        int face = -1;
        guarded("shell check", [&] {
            face = roundThinnerThanWall(body, open, thickness, &radius);
            return Outcome::success();
        });
        if (face >= 0) {
            made.outcome.fault = Fault::wallThickerThanRound;
            made.outcome.message =
                "shell: the wall is thicker than the radius " + std::to_string(radius) + " of a rounded face";
            made.outcome.culpritKind = TopoKind::face;
            made.outcome.culpritIndex = face;
            made.outcome.culpritId = body.faceId(face);
        }
    }
    return made;
}

OpResult thickenSheet(const Body& sheet, double thickness, bool bothSides, const LocalOptions& options) {
    return guardedOp("thicken", Fault::thicken, [&]() -> OpResult {
        if (!std::isfinite(thickness) || std::abs(thickness) < toleranceOf(options))
            return failedOp(Code::invalidArgument, Fault::distanceZero, "thicken: the thickness is zero");
        if (sheet.faceCount() == 0)
            return failedOp(Code::invalidArgument, Fault::bodyEmpty, "thicken: the body has no faces");
        if (injected(LocalOpKind::thicken, options))
            return refusedByHook("thicken");
        const bool selfInter = options.repairSelfIntersections;
        if (!bothSides) {
            BRepOffset_MakeOffset op;
            op.Initialize(shapeOf(sheet), thickness, toleranceOf(options), BRepOffset_Skin, Standard_False,
                          selfInter ? Standard_True : Standard_False, GeomAbs_Intersection, Standard_True);
            return checkedVolume(sheet, runOffset(sheet, op, false, "thicken", true, options),
                                 areaOfFaces(sheet) * std::abs(thickness), "thicken", Fault::thicken);
        }
        // Both sides: the sheet moved back by the thickness, then grown by twice it.
        BRepOffset_MakeOffset back;
        back.Initialize(shapeOf(sheet), -thickness, toleranceOf(options), BRepOffset_Skin, Standard_False,
                        selfInter ? Standard_True : Standard_False, GeomAbs_Intersection);
        LocalOptions sheetOptions = options;
        OpResult moved = runOffset(sheet, back, false, "thicken", false, sheetOptions);
        if (!moved.ok())
            return moved;
        BRepOffset_MakeOffset grow;
        grow.Initialize(shapeOf(*moved.body), 2.0 * thickness, toleranceOf(options), BRepOffset_Skin,
                        Standard_False, selfInter ? Standard_True : Standard_False, GeomAbs_Intersection,
                        Standard_True);
        OpResult thick = runOffset(*moved.body, grow, false, "thicken", true, options);
        if (!thick.ok())
            return thick;
        thick.history = compose(moved.history, thick.history);
        thick.body = carryOver({&sheet}, thick.body->topologyRef().lock(), thick.history);
        return checkedVolume(sheet, thick, 2.0 * areaOfFaces(sheet) * std::abs(thickness), "thicken",
                             Fault::thicken);
    });
}

OpResult sweepWire(const Body& wire, const Point3& vector) {
    return guardedOp("sweep", Fault::sweep, [&]() -> OpResult {
        if (wire.edgeCount() == 0)
            return failedOp(Code::invalidArgument, "sweep: the wire has no edges");
        const gp_Vec v = toVec(vector);
        if (!finite({vector.x, vector.y, vector.z}) || v.Magnitude() < 1e-9)
            return failedOp(Code::invalidArgument, Fault::sweepVectorZero, "sweep: the sweep vector is zero");
        BRepPrimAPI_MakePrism prism(shapeOf(wire), v, Standard_True);
        if (!prism.IsDone())
            return failedOp(Code::failed, "sweep: the kernel could not sweep the wire");
        // The profile's edges generate the faces; nothing of the wire itself continues.
        TopTools_ListOfShape none;
        auto modified = [&](const TopoDS_Shape&) -> const TopTools_ListOfShape& { return none; };
        auto gone = [](const TopoDS_Shape&) { return true; };
        return finishLocal({&wire}, prism.Shape(), modified, gone, "sweep", false, {});
    });
}

OpResult offsetBody(const Body& body, double distance, const LocalOptions& options) {
    return guardedOp("offset", Fault::offset, [&]() -> OpResult {
        if (!std::isfinite(distance) || std::abs(distance) < toleranceOf(options))
            return failedOp(Code::invalidArgument, Fault::distanceZero, "offset: the distance is zero");
        if (body.kind() != BodyKind::solid)
            return failedOp(Code::invalidArgument, Fault::notASolid, "offset: only a solid can be offset");
        if (injected(LocalOpKind::offsetBody, options))
            return refusedByHook("offset");
        BRepOffset_MakeOffset op;
        op.Initialize(shapeOf(body), distance, toleranceOf(options), BRepOffset_Skin, Standard_False,
                      options.repairSelfIntersections ? Standard_True : Standard_False, GeomAbs_Intersection);
        OpResult made = checkedVolume(body, runOffset(body, op, false, "offset", true, options),
                                      areaOfFaces(body) * distance, "offset", Fault::offset);
        if (!made.ok())
            return made;
        const std::string why = offsetDistanceFault(body, *made.body, distance, toleranceOf(options));
        if (!why.empty())
            return failedOp(Code::invalidResult, Fault::offset, "offset: " + why);
        return made;
    });
}

OpResult offsetFaces(const Body& body, const std::vector<FaceOffset>& faces, const LocalOptions& options) {
    return guardedOp("offset faces", Fault::offsetFaces, [&]() -> OpResult {
        if (faces.empty())
            return failedOp(Code::invalidArgument, "offset faces: no face to offset");
        bool any = false;
        for (const FaceOffset& f : faces)
            any = any || std::abs(f.offset) >= toleranceOf(options);
        if (!any)
            return failedOp(Code::invalidArgument, Fault::distanceZero,
                            "offset faces: the offset distance is zero");
        if (body.kind() != BodyKind::solid)
            return failedOp(Code::invalidArgument, Fault::notASolid,
                            "offset faces: only faces of a solid can be offset");
        if (injected(LocalOpKind::offsetFaces, options, faces.size()))
            return refusedByHook("offset faces");
        BRepOffset_MakeOffset op;
        op.Initialize(shapeOf(body), 0.0, toleranceOf(options), BRepOffset_Skin, Standard_False,
                      options.repairSelfIntersections ? Standard_True : Standard_False, GeomAbs_Intersection);
        if (!addFaceOffsets(body, op, faces))
            return failedOp(Code::invalidArgument, "offset faces: a face is not on the body");
        OpResult made = runOffset(body, op, false, "offset faces", true, options);
        // Faces offset both ways may cancel out in volume: only offsets of one
        // sense are measured.
        double expected = 0.0;
        bool outwards = false, inwards = false;
        for (const FaceOffset& f : faces) {
            expected += areaOfFace(faceAt(body, f.face)) * f.offset;
            outwards = outwards || f.offset > 0.0;
            inwards = inwards || f.offset < 0.0;
        }
        if (outwards && inwards)
            return made;
        return checkedVolume(body, made, expected, "offset faces", Fault::offsetFaces);
    });
}

OpResult removeFaces(const Body& body, const std::vector<int>& faces) {
    return guardedOp("remove faces", Fault::removeFaces, [&]() -> OpResult {
        if (faces.empty())
            return failedOp(Code::invalidArgument, "remove faces: no face to remove");
        for (int f : faces)
            if (!validFace(body, f))
                return failedOp(Code::invalidArgument, "remove faces: a face is not on the body");
        if (injected(LocalOpKind::removeFaces, {}, faces.size()))
            return refusedByHook("remove faces");
        const LocalOptions options;
        if (body.kind() == BodyKind::solid) {
            BRepAlgoAPI_Defeaturing op;
            op.SetShape(shapeOf(body));
            op.SetRunParallel(Standard_False);
            op.SetToFillHistory(Standard_True);
            for (int f : faces)
                op.AddFaceToRemove(faceAt(body, f));
            op.Build();
            bool removed = op.IsDone() && !op.HasErrors() && !op.HasWarnings();
            if (removed) {
                TopTools_IndexedMapOfShape kept;
                TopExp::MapShapes(op.Shape(), TopAbs_FACE, kept);
                for (int f : faces)
                    removed = removed && !kept.Contains(faceAt(body, f));
            }
            if (removed) {
                auto modified = [&](const TopoDS_Shape& s) -> const TopTools_ListOfShape& {
                    return op.Modified(s);
                };
                auto deleted = [&](const TopoDS_Shape& s) { return op.IsDeleted(s) == Standard_True; };
                OpResult r =
                    finishLocal({&body}, op.Shape(), modified, deleted, "remove faces", true, options);
                if (r.ok())
                    return r;
            }
        }
        // The neighbours cannot close the gap: the faces are taken out and the body stays
        // open where they were.
        std::vector<bool> drop(body.faceCount(), false);
        for (int f : faces)
            drop[f] = true;
        BRep_Builder builder;
        TopoDS_Shell shell;
        builder.MakeShell(shell);
        for (int f = 0; f < body.faceCount(); ++f)
            if (!drop[f])
                builder.Add(shell, faceAt(body, f));
        TopTools_ListOfShape none;
        auto unchanged = [&](const TopoDS_Shape&) -> const TopTools_ListOfShape& { return none; };
        auto gone = [](const TopoDS_Shape&) { return false; };
        return finishLocal({&body}, shell, unchanged, gone, "remove faces", false, options);
    });
}

OpResult moveFaces(const Body& body, const std::vector<int>& faces, const Point3& vector,
                   const LocalOptions& options) {
    return guardedOp("move faces", Fault::moveFaces, [&]() -> OpResult {
        if (faces.empty())
            return failedOp(Code::invalidArgument, "move faces: no face to move");
        if (!finite({vector.x, vector.y, vector.z}))
            return failedOp(Code::invalidArgument, "move faces: the move is not a number");
        if (injected(LocalOpKind::moveFaces, options, faces.size()))
            return refusedByHook("move faces");
        // A plane moved by a vector is the plane offset by the vector's part along its
        // normal; the part within the plane leaves it where it is.
        std::vector<FaceOffset> offsets;
        for (int f : faces) {
            if (!validFace(body, f))
                return failedOp(Code::invalidArgument, "move faces: a face is not on the body");
            gp_Pln plane;
            if (!facePlane(body, f, plane)) {
                OpResult bad = failedOp(Code::failed, Fault::onlyPlanarFaces,
                                        "move faces: only planar faces can be moved");
                bad.outcome.culpritKind = TopoKind::face;
                bad.outcome.culpritId = body.faceId(f);
                bad.outcome.culpritIndex = f;
                return bad;
            }
            const double d = toVec(vector).Dot(gp_Vec(plane.Axis().Direction()));
            if (std::abs(d) >= toleranceOf(options))
                offsets.push_back({f, d});
        }
        if (offsets.empty()) {
            OpResult same;
            same.body = body.withIds(body.faceIds(), body.edgeIds(), body.bodyId());
            same.history = History::identity(body.faceCount(), body.edgeCount());
            return same;
        }
        OpResult r = offsetFaces(body, offsets, options);
        if (!r.ok())
            r.outcome.message = "move faces: the moved faces cannot be joined to their neighbours";
        return r;
    });
}

OpResult matchFaceToPlane(const Body& body, int face, const Body& target, int targetFace,
                          const LocalOptions& options) {
    return guardedOp("match face", Fault::matchFace, [&]() -> OpResult {
        if (!validFace(body, face) || !validFace(target, targetFace))
            return failedOp(Code::invalidArgument, "match face: the face is not on the body");
        gp_Pln from, to;
        if (!facePlane(target, targetFace, to))
            return failedOp(Code::invalidArgument, Fault::onlyPlanarFaces,
                            "match face: only a planar face can be matched onto");
        if (!facePlane(body, face, from))
            return failedOp(Code::invalidArgument, Fault::onlyPlanarFaces,
                            "match face: only a planar face can be moved onto a plane");
        if (injected(LocalOpKind::matchFace, options))
            return refusedByHook("match face");
        const gp_Dir n1 = from.Axis().Direction();
        const gp_Dir n2 = to.Axis().Direction();
        const gp_Vec cross = gp_Vec(n1).Crossed(gp_Vec(n2));
        if (cross.Magnitude() < 1e-9) {
            const double d = gp_Vec(from.Location(), to.Location()).Dot(gp_Vec(n1));
            if (std::abs(d) < toleranceOf(options)) {
                OpResult same;
                same.body = body.withIds(body.faceIds(), body.edgeIds(), body.bodyId());
                same.history = History::identity(body.faceCount(), body.edgeCount());
                return same;
            }
            OpResult r = offsetFaces(body, {{face, d}}, options);
            if (!r.ok())
                r.outcome.message = "match face: the face cannot be moved onto the plane";
            return r;
        }
        return tiltOntoPlane(body, face, from, to, options);
    });
}

OpResult transformFaces(const Body& body, const std::vector<int>& faces, const Matrix34& map,
                        const LocalOptions& options) {
    return guardedOp("transform faces", Fault::transformFaces, [&]() -> OpResult {
        if (faces.empty())
            return failedOp(Code::invalidArgument, "transform faces: no face to move");
        for (const auto& row : map.m)
            if (!finite({row[0], row[1], row[2]}) || !std::isfinite(row[3]))
                return failedOp(Code::invalidArgument, "transform faces: the map is not a number");
        const double(&a)[3][4] = map.m;
        // The cofactors of the linear part: a normal maps by the inverse transpose, which is
        // the cofactor matrix over the determinant (the sign keeps outer normals outside).
        const double c[3][3] = {{a[1][1] * a[2][2] - a[1][2] * a[2][1], a[1][2] * a[2][0] - a[1][0] * a[2][2],
                                 a[1][0] * a[2][1] - a[1][1] * a[2][0]},
                                {a[0][2] * a[2][1] - a[0][1] * a[2][2], a[0][0] * a[2][2] - a[0][2] * a[2][0],
                                 a[0][1] * a[2][0] - a[0][0] * a[2][1]},
                                {a[0][1] * a[1][2] - a[0][2] * a[1][1], a[0][2] * a[1][0] - a[0][0] * a[1][2],
                                 a[0][0] * a[1][1] - a[0][1] * a[1][0]}};
        const double det = a[0][0] * c[0][0] + a[0][1] * c[0][1] + a[0][2] * c[0][2];
        if (std::abs(det) < 1e-12)
            return failedOp(Code::invalidArgument, "transform faces: the map flattens the faces");
        if (injected(LocalOpKind::moveFaces, options, faces.size()))
            return refusedByHook("transform faces");
        struct Target {
            int face;
            gp_Pln plane;
        };
        std::vector<FaceOffset> offsets;
        std::vector<Target> tilted;
        for (int f : faces) {
            if (!validFace(body, f))
                return failedOp(Code::invalidArgument, "transform faces: a face is not on the body");
            gp_Pln plane;
            if (!facePlane(body, f, plane)) {
                OpResult bad = failedOp(Code::failed, Fault::onlyPlanarFaces,
                                        "move faces: only planar faces can be moved");
                bad.outcome.culpritKind = TopoKind::face;
                bad.outcome.culpritId = body.faceId(f);
                bad.outcome.culpritIndex = f;
                return bad;
            }
            const gp_Pnt p = plane.Location();
            const gp_Dir n = plane.Axis().Direction();
            const gp_Pnt q(a[0][0] * p.X() + a[0][1] * p.Y() + a[0][2] * p.Z() + a[0][3],
                           a[1][0] * p.X() + a[1][1] * p.Y() + a[1][2] * p.Z() + a[1][3],
                           a[2][0] * p.X() + a[2][1] * p.Y() + a[2][2] * p.Z() + a[2][3]);
            gp_Vec m((c[0][0] * n.X() + c[0][1] * n.Y() + c[0][2] * n.Z()) / det,
                     (c[1][0] * n.X() + c[1][1] * n.Y() + c[1][2] * n.Z()) / det,
                     (c[2][0] * n.X() + c[2][1] * n.Y() + c[2][2] * n.Z()) / det);
            const gp_Dir moved(m);
            if (moved.IsParallel(n, 1e-9)) {
                // A parallel plane: the face is offset to it (a face turned over in its own
                // plane stays where the plane is).
                const double d = gp_Vec(p, q).Dot(gp_Vec(n));
                if (std::abs(d) >= toleranceOf(options))
                    offsets.push_back({f, d});
            } else {
                tilted.push_back({f, gp_Pln(q, moved)});
            }
        }
        OpResult current;
        current.body = body.withIds(body.faceIds(), body.edgeIds(), body.bodyId());
        current.history = History::identity(body.faceCount(), body.edgeCount());
        if (!offsets.empty()) {
            current = offsetFaces(body, offsets, options);
            if (!current.ok()) {
                current.outcome.message = "move faces: the moved faces cannot be joined to their neighbours";
                return current;
            }
        }
        // Each tilted face in turn, found in the body as it stands through the history.
        for (const Target& t : tilted) {
            int at = -1;
            for (size_t r = 0; r < current.history.faceSources.size() && at < 0; ++r)
                for (const Origin& o : current.history.faceSources[r])
                    if (o.input == 0 && o.position == t.face)
                        at = static_cast<int>(r);
            gp_Pln from;
            if (at < 0 || !facePlane(*current.body, at, from))
                return failedOp(Code::failed, "transform faces: a turned face was lost on the way");
            OpResult r = tiltOntoPlane(*current.body, at, from, t.plane, options);
            if (!r.ok()) {
                r.outcome.message = "move faces: the turned faces cannot be joined to their neighbours";
                r.outcome.culpritKind = TopoKind::face;
                r.outcome.culpritId = body.faceId(t.face);
                r.outcome.culpritIndex = t.face;
                return r;
            }
            r.history = compose(current.history, r.history);
            current = std::move(r);
        }
        return current;
    });
}

}  // namespace tvk
