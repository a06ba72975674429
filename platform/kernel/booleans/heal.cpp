// Healing and cleaning bodies (see heal.h).
#include "platform/kernel/booleans/heal.h"

#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepTools_History.hxx>
#include <BRep_Tool.hxx>
#include <ShapeBuild_ReShape.hxx>
#include <ShapeExtend.hxx>
#include <ShapeFix_Shape.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>

#include "platform/kernel/bodies/history_occt.h"
#include "platform/kernel/bodies/ops_occt.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/booleans/booleans.h"

namespace tvk {
namespace {

// Both tests are needed: a closed shell that was never made a solid fails the first, a solid with
// a gap in its boundary the second.
bool closedSolid(const Body& body) {
    return body.kind() == BodyKind::solid && isClosed(body);
}

// The only shell of a shape that has no solid, or a null shell.
TopoDS_Shell loneShell(const TopoDS_Shape& shape) {
    // The shells of a solid are already wrapped, so the callers must not make a second solid from
    // one of them.
    if (TopExp_Explorer(shape, TopAbs_SOLID).More())
        return {};
    TopoDS_Shell shell;
    int count = 0;
    // The loop keeps the last shell it meets, which is the answer only when the count is one. With
    // two shells the result is null, and the callers leave the sewn shape as it is.
    for (TopExp_Explorer ex(shape, TopAbs_SHELL); ex.More(); ex.Next(), ++count)
        shell = TopoDS::Shell(ex.Current());
    return count == 1 ? shell : TopoDS_Shell();
}

}  // namespace

OpResult healBody(const BodyPtr& body, double tolerance, bool* closed) {
    // Cleared before anything can fail, so the early returns and the failures below leave it
    // false.
    if (closed != nullptr)
        *closed = false;
    if (!body || body->faceCount() == 0)
        return failedOp(Code::invalidArgument, "healing: the body has no faces");
    if (closedSolid(*body)) {
        if (closed != nullptr)
            *closed = true;
        OpResult same;
        same.body = body;
        same.history = History::identity(body->faceCount(), body->edgeCount());
        return same;
    }
    return guardedOp("healing", Fault::healing, [&]() -> OpResult {
        BRepBuilderAPI_Sewing sewing(tolerance);
        sewing.Add(shapeOf(*body));
        sewing.Perform();
        TopoDS_Shape shape = sewing.SewedShape();
        if (shape.IsNull())
            return failedOp(Code::failed, Fault::nothingToSew, "healing: sewing gave nothing");
        // Working precision and largest tolerance are the same value, so the fixing may not loosen
        // an edge or vertex beyond the tolerance asked for.
        ShapeFix_Shape fix(shape);
        fix.SetPrecision(tolerance);
        fix.SetMaxTolerance(tolerance);
        fix.Perform();
        shape = fix.Shape();
        // Looked up after the fixing, which may have replaced the shell that the sewing made.
        const TopoDS_Shell shell = loneShell(shape);
        if (!shell.IsNull() && BRep_Tool::IsClosed(shell)) {
            // Made without orienting: a shell facing inwards stays so.
            BRepBuilderAPI_MakeSolid solid(shell);
            // When no solid can be made, the shape stays the shell and the body is still returned.
            if (solid.IsDone())
                shape = solid.Solid();
        }
        OpResult r;
        r.body = makeBody(shape);
        if (closed != nullptr)
            *closed = closedSolid(*r.body);
        return r;
    });
}

OpResult sewBodies(std::span<const BodyPtr> bodies, double tolerance, bool* closed) {
    if (closed != nullptr)
        *closed = false;
    return guardedOp("sewing", Fault::sewing, [&]() -> OpResult {
        std::vector<const Body*> inputs;
        // A zero or negative tolerance becomes 1e-6; 0.01 stays 0.01.
        BRepBuilderAPI_Sewing sewing(tolerance > 0.0 ? tolerance : 1e-6);
        for (const BodyPtr& b : bodies) {
            // One null or faceless body fails the whole call. Since none is skipped, position i in
            // `inputs` is position i in `bodies`, and the history's input numbers can be read
            // against the caller's list.
            if (!b || b->faceCount() == 0)
                return failedOp(Code::invalidArgument, "sewing: a body has no faces");
            inputs.push_back(b.get());
            sewing.Add(shapeOf(*b));
        }
        if (inputs.empty())
            return failedOp(Code::invalidArgument, "sewing: no bodies");
        // Holds for a single input only: two closed solids still go through the sewing, since
        // their faces may meet each other.
        if (inputs.size() == 1 && closedSolid(*inputs.front())) {
            // One closed solid has nothing left to sew.
            if (closed != nullptr)
                *closed = true;
            OpResult same;
            same.body = bodies.front();
            same.history = History::identity(same.body->faceCount(), same.body->edgeCount());
            return same;
        }
        sewing.Perform();
        // Asked once Perform has returned; the sewn shape is then dropped instead of being made
        // into a body.
        if (interruptRequested())
            return failedOp(Code::interrupted, "sewing: interrupted");
        TopoDS_Shape shape = sewing.SewedShape();
        if (shape.IsNull())
            return failedOp(Code::failed, Fault::nothingToSew, "sewing: sewing gave nothing");
        const TopoDS_Shell shell = loneShell(shape);
        if (!shell.IsNull() && BRep_Tool::IsClosed(shell)) {
            BRepBuilderAPI_MakeSolid solid(shell);
            if (solid.IsDone())
                shape = solid.Solid();
        }
        // Taken once the shape is final, after the shell may have become a solid: the history and
        // the ids carried over both refer to this topology.
        auto topology = makeTopology(shape);
        TopTools_ListOfShape scratch;
        // The answer refers to `scratch`, which the next call overwrites, so a list must be read
        // before the next shape is asked about. The sewing answers separately for the shapes it
        // was given and for their subshapes, hence the two questions. An empty list means it
        // recorded no change.
        auto modified = [&](const TopoDS_Shape& s) -> const TopTools_ListOfShape& {
            scratch.Clear();
            if (sewing.IsModified(s))
                scratch.Append(sewing.Modified(s));
            else if (sewing.IsModifiedSubShape(s))
                scratch.Append(sewing.ModifiedSubShape(s));
            return scratch;
        };
        OpResult r;
        r.history = buildHistory(inputs, *topology, modified, {});
        // Needs the history built just before it, which tells which input each face and edge came
        // from.
        r.body = carryOver(inputs, topology, r.history);
        if (closed != nullptr)
            *closed = closedSolid(*r.body);
        return r;
    });
}

namespace {

// Whether a face bounds a closed region by itself: each of its edges is a seam
// (used twice by the face) or degenerate.
bool closesAlone(const TopoDS_Shape& shape) {
    // Sewing may answer with something other than a face, and the cast below would throw on it.
    if (shape.ShapeType() != TopAbs_FACE)
        return false;
    const TopoDS_Face& face = TopoDS::Face(shape);
    // Without this flag a face with no edges would pass the loop untested and count as closed.
    bool any = false;
    for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next()) {
        any = true;
        const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
        // A whole sphere passes: its one seam is closed on the face and its two pole edges are
        // degenerate. The side of a cylinder has a seam too, but its two end circles are used once
        // each, so it fails.
        if (!BRep_Tool::Degenerated(edge) && !BRep_Tool::IsClosed(edge, face))
            return false;
    }
    return any;
}

}  // namespace

std::vector<std::vector<size_t>> groupByEdges(std::span<const BodyPtr> bodies, double tolerance,
                                              std::vector<bool>* closed) {
    const size_t n = bodies.size();
    // A union-find forest over body positions: a body whose parent is itself is the root of its
    // group, and at first each body is one.
    std::vector<size_t> parent(n);
    for (size_t i = 0; i < n; ++i)
        parent[i] = i;
    auto root = [&](size_t i) {
        // Halves the path while climbing. With the chain 3, 2, 1, 0, root(3) points 3 at 1, goes
        // on to 1 and ends at 0.
        while (parent[i] != i)
            i = parent[i] = parent[parent[i]];
        return i;
    };
    std::vector<char> closedGroup(n, 0);
    const Outcome sewn = guarded("grouping by shared edges", [&]() -> Outcome {
        BRepBuilderAPI_Sewing sewing(tolerance > 0.0 ? tolerance : 1e-6);
        std::vector<std::pair<TopoDS_Shape, size_t>> faces;
        // Noted by body and not by root, because roots still change while the faces are being gone
        // through.
        std::vector<char> looseClosed(n, 0), looseOpen(n, 0);
        for (size_t i = 0; i < n; ++i) {
            if (!bodies[i])
                continue;
            for (TopExp_Explorer f(shapeOf(*bodies[i]), TopAbs_FACE); f.More(); f.Next()) {
                // Faces are added one by one, each remembered with its body, so that the sewing
                // can be asked below what became of each.
                sewing.Add(f.Current());
                faces.emplace_back(f.Current(), i);
            }
        }
        if (faces.empty())
            return Outcome::success();
        sewing.Perform();
        const TopoDS_Shape result = sewing.SewedShape();
        // Each face of the result belongs to the shell it lies in (a loose face
        // to a shell of its own).
        TopTools_IndexedDataMapOfShapeListOfShape owners;
        TopExp::MapShapesAndAncestors(result, TopAbs_FACE, TopAbs_SHELL, owners);
        TopTools_IndexedMapOfShape shells;
        TopExp::MapShapes(result, TopAbs_SHELL, shells);
        // Holds the first body found in each shell, -1 for none yet. Map indices start at 1, hence
        // the extra place.
        std::vector<long> shellBody(static_cast<size_t>(shells.Extent()) + 1, -1);
        for (const auto& [face, body] : faces) {
            const TopoDS_Shape made = sewing.IsModified(face) ? sewing.Modified(face) : face;
            const int at = owners.FindIndex(made);
            if (at == 0 || owners(at).IsEmpty()) {
                // A face in no shell closes on its own when every edge of it is
                // a seam or degenerate (a whole sphere); else its group is open.
                (closesAlone(made) ? looseClosed : looseOpen)[body] = 1;
                continue;
            }
            const int shell = shells.FindIndex(owners(at).First());
            if (shell == 0)
                continue;
            // The first body seen in a shell stands for it, and later ones are joined to its
            // group. A body with faces in two shells so links the bodies of both.
            long& first = shellBody[static_cast<size_t>(shell)];
            if (first < 0)
                first = static_cast<long>(body);
            else
                parent[root(body)] = root(static_cast<size_t>(first));
        }
        // A group is closed when every shell its faces lie in is, and every
        // face in no shell closes on its own.
        std::vector<char> open(n, 0);
        // Must follow the joining loop: only now is root(i) final. A body with both kinds of loose
        // face counts as open.
        for (size_t i = 0; i < n; ++i) {
            if (looseOpen[i])
                open[root(i)] = 1;
            else if (looseClosed[i])
                closedGroup[root(i)] = 1;
        }
        for (int s = 1; s <= shells.Extent(); ++s) {
            if (shellBody[static_cast<size_t>(s)] < 0)
                continue;
            const size_t r = root(static_cast<size_t>(shellBody[static_cast<size_t>(s)]));
            if (BRep_Tool::IsClosed(shells(s)))
                closedGroup[r] = 1;
            else
                open[r] = 1;
        }
        // One open shell or face outweighs the closed ones: a group with a closed and an open
        // shell has both flags set and ends as not closed.
        for (size_t i = 0; i < n; ++i)
            closedGroup[i] = closedGroup[i] && !open[i];
        return Outcome::success();
    });
    (void)sewn;  // a sewing that fails leaves every body a group of its own
    std::vector<std::vector<size_t>> groups;
    std::vector<long> groupOf(n, -1);
    for (size_t i = 0; i < n; ++i) {
        // The root need not be the lowest member. If bodies 0 and 2 share one shell and then 1 and
        // 2 another, 2 is put under 0 and 0 under 1, so the root is 1; `groupOf[1]` still gets the
        // group opened at body 0.
        const size_t r = root(i);
        if (groupOf[r] < 0) {
            groupOf[r] = static_cast<long>(groups.size());
            groups.emplace_back();
        }
        groups[static_cast<size_t>(groupOf[r])].push_back(i);
    }
    if (closed != nullptr) {
        closed->assign(groups.size(), false);
        // The flags are kept at the roots, so only a root's position is read.
        for (size_t i = 0; i < n; ++i)
            if (closedGroup[i] && root(i) == i)
                (*closed)[static_cast<size_t>(groupOf[i])] = true;
    }
    return groups;
}

OpResult makeTolerant(const BodyPtr& body, double tolerance) {
    if (!body)
        return failedOp(Code::invalidArgument, "making tolerant: no body");
    return guardedOp("making tolerant", Fault::healing, [&]() -> OpResult {
        ShapeFix_Shape fix(shapeOf(*body));
        fix.SetPrecision(tolerance);
        fix.SetMaxTolerance(tolerance);
        fix.Perform();
        // DONE is set when the fixing changed something. Without it the same body goes back, with
        // a history that maps its faces and edges to themselves.
        if (!fix.Status(ShapeExtend_DONE)) {
            OpResult same;
            same.body = body;
            same.history = History::identity(body->faceCount(), body->edgeCount());
            return same;
        }
        auto topology = makeTopology(fix.Shape());
        Handle(ShapeBuild_ReShape) context = fix.Context();
        TopTools_ListOfShape scratch;
        auto modified = [&](const TopoDS_Shape& s) -> const TopTools_ListOfShape& {
            scratch.Clear();
            // The context answers the shape itself when nothing replaced it, so only a different
            // shape counts as modified. IsSame ignores orientation: a shape that was merely
            // reversed is not listed.
            const TopoDS_Shape v = context.IsNull() ? s : context->Value(s);
            if (!v.IsNull() && !v.IsSame(s))
                scratch.Append(v);
            return scratch;
        };
        std::vector<const Body*> inputs{body.get()};
        OpResult r;
        r.history = buildHistory(inputs, *topology, modified, {});
        r.body = carryOver(inputs, topology, r.history);
        return r;
    });
}

OpResult cleanBody(const BodyPtr& body) {
    if (!body)
        return failedOp(Code::invalidArgument, "cleaning: no body");
    // Spares the merge, and the new body it would make, when no faces or edges can be joined.
    if (!mayMergeSameDomain(*body)) {
        OpResult same;
        same.body = body;
        same.history = History::identity(body->faceCount(), body->edgeCount());
        return same;
    }
    return guardedOp("cleaning", Fault::healing, [&]() -> OpResult {
        ShapeUpgrade_UnifySameDomain unify(shapeOf(*body), /*UnifyEdges=*/true, /*UnifyFaces=*/true,
                                           /*ConcatBSplines=*/false);
        unify.Build();
        auto topology = makeTopology(unify.Shape());
        const Handle(BRepTools_History) hist = unify.History();
        // Static because the lambda below returns a reference, which must outlive the call.
        static const TopTools_ListOfShape none;
        auto modified = [&](const TopoDS_Shape& s) -> const TopTools_ListOfShape& {
            return hist.IsNull() ? none : hist->Modified(s);
        };
        // Merging takes edges away for good, so removals are reported as well. For two coplanar
        // triangles that share a diagonal, both faces are modified into the one merged face and
        // the diagonal is removed.
        auto deleted = [&](const TopoDS_Shape& s) { return !hist.IsNull() && hist->IsRemoved(s); };
        std::vector<const Body*> inputs{body.get()};
        OpResult r;
        r.history = buildHistory(inputs, *topology, modified, deleted);
        r.body = carryOver(inputs, topology, r.history);
        return r;
    });
}

}  // namespace tvk
