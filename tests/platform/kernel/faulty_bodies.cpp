/*
 * Takes the faces of a block from makeBlock and puts them back together by hand with BRep_Builder,
 * which neither sews faces nor checks that a shell closes. The shell and solid keep whatever gap
 * or doubled edge they were given, and makeBody wraps them for the caller.
 */
#include "tests/platform/kernel/faulty_bodies.h"

#include <BRepBuilderAPI_Copy.hxx>
#include <BRep_Builder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>

#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/features/primitives.h"

namespace torvex::test {

tvk::BodyPtr OpenShellBody(double side, const tvk::Point3& centre) {
    tvk::Frame frame;
    frame.origin = centre;
    const tvk::OpResult block = tvk::makeBlock(frame, side, side, side);
    BRep_Builder builder;
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    int n = 0;
    // Five of the six faces, still sharing the edges between them, so only the missing face's
    // border is free.
    for (TopExp_Explorer f(tvk::shapeOf(*block.body), TopAbs_FACE); f.More() && n < 5; f.Next(), ++n)
        builder.Add(shell, f.Current());
    TopoDS_Solid solid;
    builder.MakeSolid(solid);
    builder.Add(solid, shell);
    return tvk::makeBody(solid);
}

tvk::BodyPtr UnsewnBlockBody() {
    const tvk::OpResult block = tvk::makeBlock(tvk::Frame{}, 1, 1, 1);
    BRep_Builder builder;
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    // Copying each face alone gives it its own edges and vertices: neighbours coincide but share
    // nothing.
    for (TopExp_Explorer f(tvk::shapeOf(*block.body), TopAbs_FACE); f.More(); f.Next())
        builder.Add(shell, BRepBuilderAPI_Copy(f.Current()).Shape());
    TopoDS_Solid solid;
    builder.MakeSolid(solid);
    builder.Add(solid, shell);
    return tvk::makeBody(solid);
}

}  // namespace torvex::test
