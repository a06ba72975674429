// Rounds between faces and fillets between sheets (see blend_faces.h).
#include "platform/kernel/blends/blend_faces.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_BuilderAlgo.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shell.hxx>

#include <algorithm>

#include "platform/kernel/blends/blend.h"
#include "platform/kernel/blends/blend_law.h"
#include "platform/kernel/bodies/ops_occt.h"

namespace tvk {
namespace {

// A point inside the face: the middle of its parameter box when that lies on the face,
// else the first point of a grid over the box that does.
bool PointInside(const TopoDS_Face& face, gp_Pnt& out) {
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    // The box bounds the trimmed face, not the surface under it. With a hole or a concave outline
    // its middle can fall outside the face, hence the grid that follows.
    BRepTools::UVBounds(face, u0, u1, v0, v1);
    BRepAdaptor_Surface surface(face);
    constexpr int kGrid = 7;
    for (int k = -1; k < kGrid * kGrid; ++k) {
        // k = -1 is the middle of the box; 0 to 48 are the centres of a 7 by 7 grid, row by row.
        // For k = 10 the column is 3 and the row 1, so fu = 3.5/7 = 0.5 and fv = 1.5/7, about
        // 0.214. Cell centres keep the samples off the border of the box.
        const double fu = k < 0 ? 0.5 : (k % kGrid + 0.5) / kGrid;
        const double fv = k < 0 ? 0.5 : (k / kGrid + 0.5) / kGrid;
        const gp_Pnt2d uv(u0 + fu * (u1 - u0), v0 + fv * (v1 - v0));
        BRepClass_FaceClassifier classifier(face, uv, 1e-7);
        // A point on the boundary does not count: on a piece cut by the other sheet it could lie
        // on the crossing itself, where SideOf finds no side.
        if (classifier.State() == TopAbs_IN) {
            out = surface.Value(uv.X(), uv.Y());
            return true;
        }
    }
    return false;
}

// +1 when the point lies on the side of the sheet its normals point to, -1 behind, 0
// when that cannot be told (on the sheet, or the nearest point has no normal).
int SideOf(const TopoDS_Shape& sheet, const gp_Pnt& p) {
    BRepExtrema_DistShapeShape dist(BRepBuilderAPI_MakeVertex(p).Vertex(), sheet);
    if (!dist.IsDone() || dist.NbSolution() == 0 || dist.Value() < 1e-9)
        return 0;
    // Several points of the sheet can be equally near. The first one inside a face with a defined
    // normal decides; those on edges and vertices are passed over because they have no single
    // normal.
    for (int i = 1; i <= dist.NbSolution(); ++i) {
        if (dist.SupportTypeShape2(i) != BRepExtrema_IsInFace)
            continue;
        const TopoDS_Face face = TopoDS::Face(dist.SupportOnShape2(i));
        double u = 0, v = 0;
        dist.ParOnFaceS2(i, u, v);
        BRepAdaptor_Surface surface(face);
        BRepLProp_SLProps props(surface, u, v, 1, 1e-9);
        if (!props.IsNormalDefined())
            continue;
        // The normal comes from the surface alone and ignores the face's orientation, so a
        // reversed face needs it turned to give the sheet's front.
        gp_Dir n = props.Normal();
        if (face.Orientation() == TopAbs_REVERSED)
            n.Reverse();
        // The vector runs from the sheet to p, so a positive product means p is in front. Only the
        // sign is used.
        const double side = gp_Vec(dist.PointOnShape2(i), p).Dot(gp_Vec(n));
        return side > 0 ? 1 : -1;
    }
    // Nearest on an edge or a vertex of the sheet: the point lies beyond its border, on
    // neither side.
    return 0;
}

// The pieces the general fuse made of one input's faces.
std::vector<TopoDS_Face> PiecesOf(BRepAlgoAPI_BuilderAlgo& fuse, const TopoDS_Shape& input) {
    std::vector<TopoDS_Face> out;
    for (TopExp_Explorer x(input, TopAbs_FACE); x.More(); x.Next()) {
        const TopTools_ListOfShape& images = fuse.Modified(x.Current());
        // No images means the fuse did not split or replace the face. It then stands as its own
        // piece, unless the fuse dropped it.
        if (images.IsEmpty()) {
            if (!fuse.IsDeleted(x.Current()))
                out.push_back(TopoDS::Face(x.Current()));
            continue;
        }
        for (TopTools_ListIteratorOfListOfShape it(images); it.More(); it.Next())
            out.push_back(TopoDS::Face(it.Value()));
    }
    return out;
}

// Joins faces whose borders lie within 1e-6 of each other. The result need not be a shell, and may
// be null, so sheetOfFaces checks it before making a body.
TopoDS_Shape Sew(const std::vector<TopoDS_Face>& faces) {
    BRepBuilderAPI_Sewing sewing(1e-6);
    for (const TopoDS_Face& f : faces)
        sewing.Add(f);
    sewing.Perform();
    return sewing.SewedShape();
}

}  // namespace

// Two faces can meet along several separate edges; all of them go to one filletEdges call, so they
// are rounded in a single operation. The same face given twice is refused, since it would share
// every edge with itself.
OpResult filletFacePair(const Body& body, int face1, int face2, double radius) {
    if (face1 < 0 || face1 >= body.faceCount() || face2 < 0 || face2 >= body.faceCount() || face1 == face2)
        return failedOp(Code::invalidArgument, "face round: two different faces are needed");
    std::vector<int> shared;
    const std::vector<int> second = body.faceEdges(face2);
    for (int e : body.faceEdges(face1)) {
        if (std::find(second.begin(), second.end(), e) != second.end())
            shared.push_back(e);
    }
    if (shared.empty())
        return failedOp(Code::failed, Fault::facesDoNotMeet,
                        "face round: the two faces meet along no edge; they cannot be rounded");
    return filletEdges(body, shared, radius);
}

// Sources are listed by the position of the result's edge, so the index is the answer: sources
// {4}, {}, {7} give {1}. The history must be filled for this to find anything.
std::vector<int> newEdges(const OpResult& result) {
    std::vector<int> out;
    for (size_t i = 0; i < result.history.edgeSources.size(); ++i) {
        if (result.history.edgeSources[i].empty())
            out.push_back(static_cast<int>(i));
    }
    return out;
}

// Splits both sheets where they cross, keeps the pieces in front of the other sheet, and gathers
// them in one shell. `seam` is emptied first, so a failed call leaves no old positions in it.
OpResult joinSheetsAtCrossing(const Body& a, const Body& b, std::vector<int>& seam) {
    seam.clear();
    if (a.faceCount() == 0 || b.faceCount() == 0)
        return failedOp(Code::invalidArgument, "sheet join: both inputs need faces");
    return guardedOp("sheet join", Fault::sheetJoin, [&]() -> OpResult {
        // The general fuse keeps every piece of both inputs, so the choice of what stays is made
        // below.
        BRepAlgoAPI_BuilderAlgo fuse;
        TopTools_ListOfShape arguments;
        arguments.Append(shapeOf(a));
        arguments.Append(shapeOf(b));
        fuse.SetArguments(arguments);
        fuse.SetRunParallel(Standard_False);
        fuse.Build();
        if (!fuse.IsDone())
            return failedOp(Code::failed, "sheet join: the sheets cannot be intersected");
        std::vector<TopoDS_Face> keptA, keptB;
        // The side is measured against the whole sheet b, not its pieces. Take a flat in z = 0
        // facing +z and b in x = 0 facing +x: from (0.5, 0, 0) the nearest point of b is on the
        // crossing line, inside b's face but on an edge of its pieces, where SideOf would give 0.
        // Here it gives 1 and the piece is kept; the piece around x = -0.5 gives -1 and goes.
        for (const TopoDS_Face& f : PiecesOf(fuse, shapeOf(a))) {
            gp_Pnt p;
            if (PointInside(f, p) && SideOf(shapeOf(b), p) > 0)
                keptA.push_back(f);
        }
        for (const TopoDS_Face& f : PiecesOf(fuse, shapeOf(b))) {
            gp_Pnt p;
            if (PointInside(f, p) && SideOf(shapeOf(a), p) > 0)
                keptB.push_back(f);
        }
        if (keptA.empty() || keptB.empty())
            return failedOp(Code::failed, "sheet join: the sheets do not cross in front of each other");
        // The fuse made the pieces share their crossing edges: one shell of them is joined.
        TopoDS_Shell shell;
        BRep_Builder builder;
        builder.MakeShell(shell);
        for (const TopoDS_Face& f : keptA)
            builder.Add(shell, f);
        for (const TopoDS_Face& f : keptB)
            builder.Add(shell, f);
        TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
        TopExp::MapShapesAndAncestors(shell, TopAbs_EDGE, TopAbs_FACE, edgeFaces);
        // IsSame disregards orientation, so a face is recognised even if the shell holds it turned
        // the other way.
        auto inList = [](const std::vector<TopoDS_Face>& list, const TopoDS_Shape& f) {
            return std::any_of(list.begin(), list.end(), [&](const TopoDS_Face& g) { return g.IsSame(f); });
        };
        std::vector<TopoDS_Shape> seamEdges;
        for (int i = 1; i <= edgeFaces.Extent(); ++i) {
            bool fromA = false, fromB = false;
            for (TopTools_ListIteratorOfListOfShape it(edgeFaces(i)); it.More(); it.Next()) {
                fromA = fromA || inList(keptA, it.Value());
                fromB = fromB || inList(keptB, it.Value());
            }
            // An edge with faces from both sheets joins them; edges between pieces of one sheet
            // are left out.
            if (fromA && fromB)
                seamEdges.push_back(edgeFaces.FindKey(i));
        }
        if (seamEdges.empty())
            return failedOp(Code::failed, "sheet join: the sheets do not meet");
        OpResult r;
        r.body = makeBody(shell);
        // filletEdges takes positions, not shapes, so the seam is looked up in the new body's own
        // topology. The positions hold for that body only.
        for (const TopoDS_Shape& e : seamEdges) {
            const int position = r.body->topology().edgePositionOf(e);
            if (position >= 0)
                seam.push_back(position);
        }
        return r;
    });
}

// The seam positions belong to the joined body, and the new faces' positions to the rounded one;
// each list must go with its own body.
OpResult filletSheets(const Body& a, const Body& b, double radius, bool keepInputs) {
    std::vector<int> seam;
    OpResult joined = joinSheetsAtCrossing(a, b, seam);
    if (!joined.ok())
        return joined;
    OpResult rounded = filletEdges(*joined.body, seam, radius);
    if (!rounded.ok() || keepInputs)
        return rounded;
    // Faces without a source are the ones the rounding made; the trimmed sheets' faces continue
    // earlier ones and drop out.
    const std::vector<int> blend = newFaces(rounded);
    if (blend.empty())
        return failedOp(Code::failed, "sheet fillet: the fillet made no faces");
    return sheetOfFaces(*rounded.body, blend);
}

OpResult sheetOfFaces(const Body& body, const std::vector<int>& faces) {
    if (faces.empty())
        return failedOp(Code::invalidArgument, "sheet: no faces given");
    for (int f : faces) {
        if (f < 0 || f >= body.faceCount())
            return failedOp(Code::invalidArgument, "sheet: no face at that position");
    }
    return guardedOp("sheet", Fault::sheetMaking, [&]() -> OpResult {
        std::vector<TopoDS_Face> list;
        for (int f : faces)
            list.push_back(faceAt(body, f));
        // A single face has nothing to be sewn to and is used as it is.
        TopoDS_Shape sewn = list.size() == 1 ? TopoDS_Shape(list.front()) : Sew(list);
        if (sewn.IsNull())
            return failedOp(Code::failed, Fault::nothingToSew, "sheet: the faces cannot be sewn");
        // A bare face is wrapped, so that a sheet of one face is also held in a shell.
        if (sewn.ShapeType() == TopAbs_FACE) {
            TopoDS_Shell shell;
            BRep_Builder builder;
            builder.MakeShell(shell);
            builder.Add(shell, sewn);
            sewn = shell;
        }
        OpResult r;
        r.body = makeBody(sewn);
        // Sewing can drop a face, for instance one that shrinks to nothing within the tolerance.
        // Comparing counts turns that into a failure instead of a sheet with a gap.
        if (r.body->faceCount() != static_cast<int>(faces.size()))
            return failedOp(Code::failed, "sheet: faces were lost while sewing");
        return r;
    });
}

}  // namespace tvk
