// The program's wiring installs the real subsystems in place of the stand-ins.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/session/link.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/fio.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/acurve.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/conic.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/cad_entities/curves/freeform_kernel.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/nurbdata.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/curves/spline.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/files/doc_exchange.h"
#include "modeling/files/doc_factory.h"
#include "modeling/main/program_services.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undo_services.h"
#include "modeling/undo/undolist.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// Writes one entity and reads its record back through the document's factory.
std::unique_ptr<EntData> ReadBack(EntData& written, const std::string& path) {
    FILE* out = FIO_Open(FIO_MODE_TEXT, FIO_OP_WRITE, path.c_str());
    written.Write(out, FIO_MODE_TEXT, FILE_SAVE_GENERATION_CURRENT);
    FIO_Close(out, FIO_MODE_TEXT);
    FILE* in = FIO_Open(FIO_MODE_TEXT, FIO_OP_READ, path.c_str());
    EntListClass list(EntListOwnership::Borrowing);
    const int read = DOC_ReadEntity(in, FIO_MODE_TEXT, written.Type(), written.IsSubType(), list);
    FIO_Close(in, FIO_MODE_TEXT);
    EXPECT_EQ(read, ENT_READ_OK);
    std::unique_ptr<EntData> entity(list.HeadEntity());
    list.Reset();
    return entity;
}

TEST(ProgramServices, DocumentsReadCurvesAsCurveClasses) {
    TempDir dir;
    program_InstallServices();
    const Pt3D pts[2] = {{0, 0, 0}, {1, 2, 3}};
    LineClass line(pts, 2);
    line.SetEdgeId(-1);
    PointClass point(Pt3D(4, 5, 6));
    auto readLine = ReadBack(line, dir.file("line"));
    auto readPoint = ReadBack(point, dir.file("point"));
    program_RemoveServices();
    auto* asLine = dynamic_cast<LineClass*>(readLine.get());
    ASSERT_NE(asLine, nullptr);
    EXPECT_EQ(asLine->EdgeId(), -1);
    EXPECT_EQ(asLine->RefPts(1), Pt3D(1, 2, 3));
    ASSERT_NE(dynamic_cast<PointClass*>(readPoint.get()), nullptr);
    EXPECT_EQ(readPoint->RefPts(0), Pt3D(4, 5, 6));
}

TEST(ProgramServices, DocumentsReadCirclesConicsAndEllipses) {
    TempDir dir;
    AppSettingsScope app;
    program_InstallServices();
    CircleClass circle(Pt3D(1, 2, 3), 4.5);
    ConicClass conic;
    conic.SetSubType(CONIC_THREE_POINTS);
    const Pt3D pts[3] = {{0, 0, 0}, {2, 0, 0}, {1, 1, 0}};
    conic.AssignPts(pts, 3);
    conic.SetRhoValue(0.6);
    ASSERT_EQ(conic.Update(), 1);
    EllipseClass ellipse(Pt3D(0, 0, 1), Pt3D(3, 0, 0), Pt3D(0, 0, 1), 0, 180, 0.5, 2);
    auto readCircle = ReadBack(circle, dir.file("circle"));
    auto readConic = ReadBack(conic, dir.file("conic"));
    auto readEllipse = ReadBack(ellipse, dir.file("ellipse"));
    program_RemoveServices();
    auto* c = dynamic_cast<CircleClass*>(readCircle.get());
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->Data() == circle.Data());
    auto* k = dynamic_cast<ConicClass*>(readConic.get());
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(k->Data() == conic.Data());
    auto* e = dynamic_cast<EllipseClass*>(readEllipse.get());
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->Data() == ellipse.Data());
}

// Ellipses and conics build their exact kernel edges through the program's
// wiring; the stand-in builds none, so their updates are refused without it.
TEST(ProgramServices, AnalyticCurvesBuildTheirKernelEdges) {
    AppSettingsScope app;
    EllipseClass ellipse;
    ellipse.SetSubType(ELLIPSE_PARALLELOGRAM);
    const Pt3D corners[3] = {{-2, -1, 0}, {2, -1, 0}, {2, 1, 0}};
    ellipse.AssignPts(corners, 3);
    EXPECT_EQ(ellipse.Update(), 0);
    program_InstallServices();
    ASSERT_EQ(ellipse.Update(), 1);
    EXPECT_EQ(GEI_GetCurveEdge(&ellipse).kind, tvk::TopoKind::edge);
    double length = 0;
    EXPECT_EQ(curve_Kernel().CurveLength(ellipse, 0.01, &length, 0, 1), 1);
    EXPECT_NEAR(length, 9.688448220547675, 1e-9);  // the perimeter of the 2 by 1 ellipse
    // A circle's edge is made when asked for, and its pieces come back as circles.
    CircleClass circle(Pt3D(), 1.0);
    EXPECT_FALSE(link_Services().HasKernelBody(circle));
    kelList pieces;
    GEI_SplitCurveAtPoint(&circle, Pt3D(0, 1, 0), &pieces);
    ASSERT_EQ(pieces.GetCount(), 1);
    std::unique_ptr<EntData> piece(static_cast<EntData*>(pieces.GetAt(0)));
    EXPECT_NE(dynamic_cast<CircleClass*>(piece.get()), nullptr);
    program_RemoveServices();
    EXPECT_EQ(ellipse.Update(), 0);
}

// Splines and B-splines build their edges through the program's wiring (the
// stand-ins build none), come back from documents as their classes, and the
// free-form kernel services answer with the edges' B-spline data.
TEST(ProgramServices, FreeformCurvesBuildTheirKernelEdges) {
    TempDir dir;
    AppSettingsScope app;
    const Pt3D pts[4] = {{0, 0, 0}, {1, 2, 0}, {3, 1, 0}, {4, 3, 1}};
    SplineClass spline(pts, 4);
    EXPECT_FALSE(spline.KernelField());
    BSplClass bspline(pts, 4, BSPL_CONTROL_POINTS);
    EXPECT_EQ(bspline.Update(), 0);
    NurbDataClass data;
    EXPECT_EQ(curve_FreeformKernel().EdgeToSplineArray(bspline, &data, true), 0);
    program_InstallServices();
    ASSERT_EQ(spline.Update(), 1);
    ASSERT_EQ(bspline.Update(), 1);
    EXPECT_EQ(curve_FreeformKernel().EdgeToSplineArray(bspline, &data, true), 1);
    EXPECT_EQ(data.NumControlPoints(), 4);
    auto readSpline = ReadBack(spline, dir.file("spline"));
    auto readBSpline = ReadBack(bspline, dir.file("bspline"));
    program_RemoveServices();
    auto* s = dynamic_cast<SplineClass*>(readSpline.get());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Slopes(), spline.Slopes());
    auto* b = dynamic_cast<BSplClass*>(readBSpline.get());
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->Record() == bspline.Record());
    EXPECT_EQ(curve_FreeformKernel().EdgeToSplineArray(bspline, &data, true), 0);
}

// Spline point files are read through the generic import, and kernel bodies of
// curves become kernel-backed curves.
TEST(ProgramServices, SplineFilesAndKernelCurves) {
    TempDir dir;
    AppSettingsScope app;
    EntListClass model(EntListOwnership::Owning);
    EntListClass* saved = ModelList;
    ModelList = &model;
    const std::string path = dir.file("points.spl");
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("0 0 0\r\n1 2 0\r\n3 1 0\r\n", f);
    std::fclose(f);
    FileSpec spec;
    spec.SetPath(path);
    program_InstallServices();
    EXPECT_EQ(FILE_Import(spec, 15, 102), 1);
    ASSERT_NE(dynamic_cast<BSplClass*>(model.HeadEntity()), nullptr);
    const tvk::OpResult wire = tvk::geom::makeSegment({0, 0, 0}, {1, 1, 1});
    EntData *solid = nullptr, *surface = nullptr, *curve = nullptr;
    ASSERT_EQ(GEI_EntityFromBody(KernelObject::OfBody(wire.body), &solid, &surface, &curve), 1);
    std::unique_ptr<EntData> owned(curve);
    EXPECT_NE(dynamic_cast<ACurveClass*>(curve), nullptr);
    program_RemoveServices();
    model.Clear(1);
    ModelList = saved;
}

// Undoing a spline's point change through the program's history brings its
// points and its slope records back (the history resets the slopes after the
// points, and the records recorded with them follow).
TEST(ProgramServices, SplineUndoRestoresPointsAndSlopes) {
    AppSettingsScope app;
    program_InstallServices();
    const Pt3D pts[3] = {{0, 0, 0}, {1, 2, 0}, {3, 1, 0}};
    SplineClass spline(pts, 3);
    SplineSlope fixed[3] = {{SPLINE_SLOPE_FIXED, 0.5}, {SPLINE_SLOPE_FIXED, 0.7}, {SPLINE_SLOPE_AUTO, 1.0}};
    spline.UpdateSlopes(2, fixed);
    const std::vector<SplineSlope> before = spline.Slopes();
    UndoList history;
    undo_SetCurrent(&history);
    ASSERT_EQ(history.InitList("move", 1), 1);
    spline.Undo(UNDO_PTS, 0);
    spline.SetPts(1, 5, 5, 5);
    SplineSlope automatic[3] = {};
    spline.UpdateSlopes(2, automatic);
    history.CloseList();
    undo_Services().ResetSplineSegments(spline);
    for (const SplineSlope& slope : spline.Slopes())
        EXPECT_EQ(slope.kind, SPLINE_SLOPE_AUTO);
    history.PerformUndo(0);
    EXPECT_EQ(spline.RefPts(1), Pt3D(1, 2, 0));
    EXPECT_EQ(spline.Slopes(), before);
    undo_SetCurrent(nullptr);
    history.Clear();
    program_RemoveServices();
}

// Curves reach the kernel interface's curve calls, and the link code sees their edges.
TEST(ProgramServices, CurvesReachTheKernelInterface) {
    const Pt3D a(0, 0, 0), b(3, 4, 0);
    LineClass line(&a, &b);
    double length = 0;
    EXPECT_EQ(curve_Kernel().CurveLength(line, 0.01, &length, 0, 1), 0);  // the stand-in
    program_InstallServices();
    EXPECT_EQ(curve_Kernel().CurveLength(line, 0.01, &length, 0, 1), 1);
    EXPECT_DOUBLE_EQ(length, 5.0);
    EXPECT_TRUE(link_Services().HasKernelBody(line));
    line.Update();  // the edge goes with the change
    EXPECT_FALSE(link_Services().HasKernelBody(line));
    program_RemoveServices();
    EXPECT_EQ(curve_Kernel().CurveLength(line, 0.01, &length, 0, 1), 0);
}

// Deleting construction lines is one command of the current history.
TEST(ProgramServices, CurveCommandsGoToTheCurrentHistory) {
    AppSettingsScope app;
    EntListClass model(EntListOwnership::Owning);
    EntListClass* saved = ModelList;
    ModelList = &model;
    UndoList history;
    undo_SetCurrent(&history);
    program_InstallServices();
    const Pt3D pts[2] = {{0, 0, 0}, {1, 0, 0}};
    auto* guide = new LineClass(pts, 2);
    guide->Flags().shown = 1;
    guide->MakeConstruction();
    model.Append(guide);
    line_DeleteConstructionLines();
    EXPECT_EQ(history.CountUndo(), 1);
    EXPECT_EQ(guide->Flags().deleteState, ENT_DELETED);
    history.PerformUndo(0);
    EXPECT_EQ(guide->Flags().deleteState, ENT_LIVE);
    program_RemoveServices();
    undo_SetCurrent(nullptr);
    history.Clear();
    model.Clear(1);
    ModelList = saved;
}

}  // namespace
}  // namespace torvex::test
