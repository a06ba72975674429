// Body checks: the verdict is the checker's own, warnings come from the log, the
// problem code table (last named status wins), and curves of the failing edge uses.
#include "modeling/acis/queries/body_check.h"

#include <gtest/gtest.h>

#include <BRepBuilderAPI_Copy.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Curve.hxx>
#include <ShapeFix_ShapeTolerance.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <fstream>

#include "modeling/acis/session/link.h"
#include "modeling/base/kellist.h"
#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/features/primitives.h"
#include "tests/acis/acis_fakes.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

using tvk::CheckStatus;

tvk::BodyPtr Box() {
    return tvk::makeBlock(tvk::Frame{}, 2, 2, 2).body;
}

// A box whose first edge's curve was moved away from both its faces.
tvk::BodyPtr BoxWithAStrayEdge() {
    // BRepBuilderAPI_Copy duplicates geometry as well as topology, so the edit below reaches only
    // this body and not the box it came from.
    BRepBuilderAPI_Copy copy(tvk::shapeOf(*Box()));
    const TopoDS_Shape shape = copy.Shape();
    // The explorer's first edge is the one the later tests address as edge 0. The handle shares
    // its underlying data with shape, so updating the edge changes the body built from shape.
    const TopoDS_Edge edge = TopoDS::Edge(TopExp_Explorer(shape, TopAbs_EDGE).Current());
    double first = 0, last = 0;
    Handle(Geom_Curve) curve = Handle(Geom_Curve)::DownCast(BRep_Tool::Curve(edge, first, last)->Copy());
    // A box edge runs along one axis, so this shift carries it 0.5 off each of its two face
    // planes, far more than the 1e-7 tolerance can cover. The vertices and faces stay where they
    // were.
    curve->Translate(gp_Vec(0.5, 0.5, 0.5));
    BRep_Builder().UpdateEdge(edge, curve, 1e-7);
    return tvk::makeBody(shape);
}

// A sound box whose tolerances are wider than the model's.
tvk::BodyPtr WideBox() {
    BRepBuilderAPI_Copy copy(tvk::shapeOf(*Box()));
    const TopoDS_Shape shape = copy.Shape();
    // Only the tolerances of the faces, edges and vertices change. The geometry stays exact, which
    // is why the body still counts as valid and gives just a warning.
    ShapeFix_ShapeTolerance().SetTolerance(shape, 1e-3);
    return tvk::makeBody(shape);
}

// A file that can't be opened reads as an empty string, the same as an empty log.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(BodyChecks, TheCheckersVerdictDecides) {
    struct Case {
        const char* name;
        tvk::BodyPtr body;
        int16_t valid, warnings;
    } cases[] = {
        {"a sound box", Box(), 1, 0},
        {"a sound box of wide tolerances", WideBox(), 1, 1},
        {"a box with a stray edge", BoxWithAStrayEdge(), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The start value of -1 is no expected count, so the check below also proves that the call
        // writes the warnings.
        int16_t warnings = -1;
        EXPECT_EQ(GEI_CheckEntity(KernelObject::OfBody(c.body), &warnings, nullptr), c.valid);
        EXPECT_EQ(warnings, c.warnings);
        EXPECT_EQ(GEI_IsEntityValid(KernelObject::OfBody(c.body)), c.valid);
        // The program's log says what was found.
        EXPECT_EQ(ReadAll(GEI_CheckLogPath()).find("Error") != std::string::npos, c.valid == 0);
        // With the caller's log the verdict is the same and the warnings stay 0.
        TempDir dir;
        FILE* log = std::fopen(dir.file("caller.log").c_str(), "w+");
        // For the wide box, warnings still holds 1 from the first call, so the 0 expected
        // afterwards must have been written by this one.
        EXPECT_EQ(GEI_CheckEntity(KernelObject::OfBody(c.body), &warnings, log), c.valid);
        // Closing flushes the buffered text, so it has to come before the file is read back.
        std::fclose(log);
        EXPECT_EQ(warnings, 0);
        EXPECT_EQ(ReadAll(dir.file("caller.log")).find("Error") != std::string::npos, c.valid == 0);
    }
    // The log is this process's own, in the user's temp folder.
    EXPECT_NE(GEI_CheckLogPath().find("checkEntity-"), std::string::npos);
    EXPECT_EQ(GEI_IsEntityValid(KernelObject{}), 0);
    FakeBodyEntity none(ENT_SOLID);
    EXPECT_EQ(GEI_IsBodyValid(&none), 0);
}

// An error line ends the scan, but a warning on that same line still counts: the third row gives 1
// and 1, while the second never reaches its warning. Matching ignores case.
TEST(BodyChecks, TheLogScanStopsAtTheFirstError) {
    TempDir dir;
    const struct {
        const char* text;
        int16_t error, warnings;
    } cases[] = {
        {"Warning: wide\nError: bad\n", 1, 1},
        {"Error: bad\nwarning: wide\n", 1, 0},
        {"an error and a warning on one line\n", 1, 1},
        {"Warning: wide\n", 0, 1},
        {"", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the scan, and trunc drops the previous row's text.
        std::ofstream(dir.file("scan.log"), std::ios::trunc) << c.text;
        int16_t warnings = -1;
        EXPECT_EQ(GEI_ScanCheckLog(&warnings, dir.file("scan.log").c_str()), c.error);
        EXPECT_EQ(warnings, c.warnings);
    }
    int16_t warnings = -1;
    // A missing log counts as no error and no warnings, and the count is still written.
    EXPECT_EQ(GEI_ScanCheckLog(&warnings, dir.file("missing.log").c_str()), 0);
    EXPECT_EQ(warnings, 0);
}

// Swapping the same two statuses changes the answer from 2 to 4, so order matters. A status
// without a code, such as checkFail after noSurface, leaves the earlier result standing. With none
// named, the code is 1 and the message 0; otherwise the message here is the code plus 14.
TEST(BodyChecks, ProblemCodesComeFromTheLastNamedStatus) {
    const struct {
        std::vector<CheckStatus> statuses;
        int16_t code;
        uint32_t message;
    } cases[] = {
        {{}, 1, 0},
        {{CheckStatus::emptyShell}, 1, 0},
        {{CheckStatus::invalidPointOnCurve, CheckStatus::no3DCurve}, 2, 16},
        {{CheckStatus::no3DCurve, CheckStatus::invalidPointOnCurve}, 4, 18},
        {{CheckStatus::noSurface, CheckStatus::checkFail}, 2, 16},
        {{CheckStatus::invalid3DCurve}, 3, 17},
        {{CheckStatus::invalidDegeneratedFlag}, 5, 19},
        {{CheckStatus::invalidCurveOnSurface}, 6, 20},
        {{CheckStatus::selfIntersectingWire}, 7, 21},
        {{CheckStatus::invalidRange}, 8, 22},
        {{CheckStatus::invalidToleranceValue}, 9, 23},
        {{CheckStatus::notClosed}, 10, 24},
    };
    for (const auto& c : cases) {
        uint32_t message = 99;
        EXPECT_EQ(GEI_ProblemCode(c.statuses, &message), c.code);
        EXPECT_EQ(message, c.message);
    }
}

TEST(BodyChecks, EdgesAndFacesGiveAProblemAndItsMessage) {
    const tvk::BodyPtr stray = BoxWithAStrayEdge();
    FakeBodyEntity curve(ENT_ACURVE);
    std::string message = "old";
    // Zero means there was nothing to check, 1 a sound edge and higher codes a problem. The old
    // text is cleared even when there is no edge.
    EXPECT_EQ(GEI_CheckEdge(&curve, &message), 0);  // no edge
    EXPECT_EQ(message, "");
    GEI_SetBody(&curve, KernelObject::OfEdge(stray, 0));
    // Code 6 is the one the table above gives for invalidCurveOnSurface.
    EXPECT_EQ(GEI_CheckEdge(&curve, &message), 6);
    EXPECT_EQ(message, "Kernel data: An edge leaves its face's surface.\n");
    GEI_SetBody(&curve, KernelObject::OfEdge(Box(), 0));
    EXPECT_EQ(GEI_CheckEdge(&curve, &message), 1);
    EXPECT_EQ(message, "");

    FakeBodyEntity solid(ENT_SOLID);
    EXPECT_EQ(GEI_CheckFace(&solid, &message), 0);
    GEI_SetBody(&solid, KernelObject::OfBody(Box()));
    EXPECT_EQ(GEI_CheckFace(&solid, &message), 1);
}

TEST(BodyChecks, FailingEdgeUsesBecomeCurves) {
    FakeBodyEntity solid(ENT_SOLID);
    kelList curves;
    GEI_SetBody(&solid, KernelObject::OfBody(Box()));
    GEI_GetBadEdgeCurves(&solid, &curves);
    EXPECT_EQ(curves.GetCount(), 0);
    GEI_SetBody(&solid, KernelObject::OfBody(BoxWithAStrayEdge()));
    GEI_GetBadEdgeCurves(&solid, &curves);
    // One curve for each use of the stray edge the checker finds failing.
    std::vector<tvk::EdgeUse> uses;
    ASSERT_TRUE(tvk::badEdgeUses(*solid.object.body, uses).ok());
    // Without this check, the count comparison below could pass with no curves at all.
    ASSERT_FALSE(uses.empty());
    for (const tvk::EdgeUse& use : uses)
        EXPECT_EQ(use.edge, 0);
    ASSERT_EQ(curves.GetCount(), static_cast<int32_t>(uses.size()));
    for (int i = 0; i < curves.GetCount(); ++i) {
        // The test takes ownership here, so each curve is deleted at the end of its pass and its
        // list entry must not be used again.
        std::unique_ptr<EntData> curve(static_cast<EntData*>(curves.GetAt(i)));
        EXPECT_EQ(curve->Category(), 1);
        EXPECT_EQ(curve->Flags().displayMode, 2);
    }
}

}  // namespace
}  // namespace torvex::test
