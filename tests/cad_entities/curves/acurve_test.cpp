// Kernel-backed curves: NURBS curves and their records of each generation with
// the kernel block, damaged blocks, helices (fix-ups on read and update, spiral,
// spring), failure marking, point editing, display segments and names, clones,
// and edge copies that follow their parent's edge.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "modeling/acis/session/body_xform.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/persistent_ids.h"
#include "modeling/acis/session/services.h"
#include "modeling/cad_entities/curves/acurve.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/freeform_kernel.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/files/doc_factory.h"
#include "modeling/ports/message_port.h"
#include "platform/kernel/bodies/body_ids.h"
#include "platform/kernel/features/primitives.h"
#include "tests/acis/acis_fakes.h"
#include "tests/cad_entities/curves/freeform_fixture.h"

namespace torvex::test {
namespace {

// A planar cubic of five control points.
NurbDataClass Cubic() {
    NurbDataClass r;
    r.degree = 3;
    r.controlPoints = {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}, {6, 1, 0}};
    r.weights.assign(5, 1.0);
    r.knots = {0, 0, 0, 0.5, 1, 1, 1};
    r.paramStart = 0;
    r.paramEnd = 1;
    return r;
}

class ACurveTest : public FreeformFixture {
  protected:
    static Pt3D At(CurveClass& c, double t) {
        Pt3D p;
        c.Evaluate(1, t, &p, nullptr);
        return p;
    }
    // Writes the record for a generation and reads it into `into` (whose def
    // points stand for the header's).
    void Reread(ACurveClass& written, int generation, ACurveClass& into,
                signed char mode = FIO_MODE_BINARY_DOC) {
        into.SetSubType(written.Flags().subType);
        if (written.AllocatedPts() > 0)
            into.AssignPts(written.AccessPts(ENT_PTS_START), written.AllocatedPts());
        RoundTrip(
            mode, [&](FILE* f) { EXPECT_EQ(written.WriteData(f, mode, generation), ENT_READ_OK); },
            [&](FILE* f) { EXPECT_EQ(into.ReadData(f, mode), ENT_READ_OK); });
    }
};

TEST_F(ACurveTest, NurbsCurveBuildsFromItsRecord) {
    ACurveClass curve(Cubic());
    ASSERT_EQ(curve.Update(), 1);
    ExpectNearPt(At(curve, 0), Pt3D(0, 0, 0), 1e-12);
    ExpectNearPt(At(curve, 1), Pt3D(6, 1, 0), 1e-12);
    EXPECT_EQ(curve.MakeNurbData(), 1);  // the def points come from the record
    ASSERT_EQ(curve.AllocatedPts(), 5);
    ExpectNearPt(curve.RefPts(3), Pt3D(4, 0, 0));
    EXPECT_EQ(curve.MakeNurbData(), 0);  // both there: nothing to do
}

// A curve made from its record and transformed before its def points were
// ever needed: the record, the def points and the edge all move (a
// translation keeps the edge and moves it, a non-uniform scale makes a new
// one).
TEST_F(ACurveTest, TransformMovesACurveMadeFromItsRecord) {
    struct Case {
        const char* name;
        double rows[4][4];
        double sx, sy;
        Pt3D move;
    };
    const Case cases[] = {
        {"translation", {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {-2, 5, 1, 1}}, 1, 1, Pt3D(-2, 5, 1)},
        {"scale and move", {{4, 0, 0, 0}, {0, 0.5, 0, 0}, {0, 0, 1, 0}, {1, 1, 0, 1}}, 4, 0.5, Pt3D(1, 1, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ACurveClass curve(Cubic());
        ASSERT_EQ(curve.Update(), 1);
        ASSERT_EQ(curve.AllocatedPts(), 0);
        curve.Transform(2, Matrix3D(c.rows[0], c.rows[1], c.rows[2], c.rows[3]));
        const NurbDataClass source = Cubic();
        ASSERT_NE(curve.NurbRecord(), nullptr);
        ASSERT_EQ(curve.NurbRecord()->NumControlPoints(), 5);
        for (int i = 0; i < 5; ++i) {
            const Pt3D& p = source.controlPoints[static_cast<size_t>(i)];
            const Pt3D moved(p.x * c.sx + c.move.x, p.y * c.sy + c.move.y, p.z + c.move.z);
            ExpectNearPt(curve.NurbRecord()->controlPoints[static_cast<size_t>(i)], moved, 1e-12);
            ExpectNearPt(curve.RefPts(i), moved, 1e-12);
        }
        ExpectNearPt(At(curve, 0), c.move, 1e-9);
        ExpectNearPt(At(curve, 1), Pt3D(6 * c.sx + c.move.x, c.sy + c.move.y, c.move.z), 1e-9);
    }
}

TEST_F(ACurveTest, RecordsOfEachGeneration) {
    ACurveClass curve(Cubic());
    ASSERT_EQ(curve.Update(), 1);
    curve.MakeNurbData();
    curve.Data().r[2] = 2.5;
    curve.Data().s3 = 4;
    for (signed char mode : {FIO_MODE_BINARY_DOC, FIO_MODE_TEXT_DOC}) {
        SCOPED_TRACE(static_cast<int>(mode));
        // Generation 2: version 1, no NURBS data, no kernel data.
        ACurveClass old;
        Reread(curve, 2, old, mode);
        EXPECT_EQ(old.NurbRecord(), nullptr);
        EXPECT_TRUE(old.expectsDocumentBody);
        EXPECT_EQ(old.Data().r[2], 2.5);
        // Generation 5: version 2, with the NURBS record, no kernel data.
        ACurveClass middle;
        Reread(curve, 5, middle, mode);
        ASSERT_NE(middle.NurbRecord(), nullptr);
        EXPECT_TRUE(*middle.NurbRecord() == *curve.NurbRecord());
        EXPECT_FALSE(middle.KernelField());
        // Generation 10: version 3 with the kernel block: the edge comes back.
        ACurveClass current;
        Reread(curve, 10, current, mode);
        ASSERT_TRUE(current.KernelField());
        EXPECT_EQ(current.Data().kernelState, 0);
        for (double t : {0.0, 0.3, 1.0})
            ExpectNearPt(At(current, t), At(curve, t), 1e-12);
        EXPECT_EQ(current.Data(), curve.Data());
    }
}

TEST_F(ACurveTest, GenerationTwoHeaderCallsNurbsCurvesKernelCurves) {
    ACurveClass curve(Cubic());
    ASSERT_EQ(curve.Update(), 1);
    curve.MakeNurbData();
    RoundTrip(
        FIO_MODE_BINARY_DOC, [&](FILE* f) { curve.Write(f, FIO_MODE_BINARY_DOC, 2); },
        [&](FILE* f) {
            ACurveClass back;
            EXPECT_EQ(back.Read(f, FIO_MODE_BINARY_DOC), ENT_READ_OK);
            EXPECT_EQ(back.Flags().subType, ACURVE_KERNEL);
        });
    EXPECT_EQ(curve.Flags().subType, ACURVE_NURBS);
}

TEST_F(ACurveTest, DamagedKernelBlockIsSteppedOver) {
    ACurveClass curve(Cubic());
    ASSERT_EQ(curve.Update(), 1);
    curve.MakeNurbData();
    // Written whole, then bytes inside the kernel block are spoiled.
    const std::string path = dir_.file("damaged.bin");
    FILE* out = FIO_Open(FIO_MODE_BINARY_DOC, FIO_OP_WRITE, path.c_str());
    ASSERT_NE(out, nullptr);
    const long start = std::ftell(out);
    curve.WriteData(out, FIO_MODE_BINARY_DOC, 10);
    const long end = std::ftell(out);
    FIO_WriteLong(out, FIO_MODE_BINARY_DOC, 0x5EED);
    ASSERT_TRUE(FIO_Close(out, FIO_MODE_BINARY_DOC));
    std::string bytes = ReadFileBytes(path);
    for (long i = end - 40; i < end - 20; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<char>(bytes[static_cast<std::size_t>(i)] ^ 0x5A);
    WriteFileBytes(path, bytes);

    FILE* in = FIO_Open(FIO_MODE_BINARY_DOC, FIO_OP_READ, path.c_str());
    ASSERT_NE(in, nullptr);
    ASSERT_EQ(std::ftell(in), start);
    ACurveClass back;
    back.SetSubType(ACURVE_NURBS);
    back.AssignPts(curve.AccessPts(ENT_PTS_START), 5);
    EXPECT_EQ(back.ReadData(in, FIO_MODE_BINARY_DOC), ENT_READ_OK);
    EXPECT_EQ(std::ftell(in), end);  // at the end of the block
    EXPECT_EQ(FIO_ReadLong(in, FIO_MODE_BINARY_DOC), 0x5EED);
    FIO_Close(in, FIO_MODE_BINARY_DOC);
    EXPECT_EQ(back.Data().kernelState, ACURVE_KERNEL_LOST);
    EXPECT_FALSE(back.KernelField());
    // A NURBS curve builds its edge again from its record.
    ASSERT_EQ(back.Update(), 1);
    ExpectNearPt(At(back, 0.5), At(curve, 0.5), 1e-12);
}

TEST_F(ACurveTest, ForeignKernelDataIsSteppedOverByTheRecordLength) {
    // A through-points curve whose kernel block is not in this program's form
    // (its tag spoiled): the record's length steps over it, the document reads on.
    const Pt3D pts[5] = {{0, 0, 0}, {2, 1, 0}, {4, 0, 0}, {1, 1, 0}, {5, 1, 0}};
    ACurveClass curve(pts, 5, ACURVE_THROUGH_POINTS);
    ASSERT_TRUE(curve.KernelField());
    const std::string path = dir_.file("foreign.bin");
    const signed char mode = FIO_MODE_BINARY_DOC;
    FILE* out = FIO_Open(mode, FIO_OP_WRITE, path.c_str());
    ASSERT_NE(out, nullptr);
    const long start = std::ftell(out);
    curve.WriteData(out, mode, 5);  // version 2: the same record without the kernel field
    const long withoutKernel = std::ftell(out) - start;
    curve.WriteData(out, mode, 10);
    const long end = std::ftell(out);
    FIO_WriteLong(out, mode, 0x5EED);
    ASSERT_TRUE(FIO_Close(out, mode));
    std::string bytes = ReadFileBytes(path);
    const long tagAt = start + withoutKernel + withoutKernel + 1 + 2;  // KernelState, then the flag
    for (long i = tagAt; i < tagAt + 4; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<char>(bytes[static_cast<std::size_t>(i)] ^ 0x33);
    WriteFileBytes(path, bytes);

    FILE* in = FIO_Open(mode, FIO_OP_READ, path.c_str());
    ASSERT_NE(in, nullptr);
    ACurveClass first, back;
    for (ACurveClass* c : {&first, &back}) {
        c->SetSubType(ACURVE_THROUGH_POINTS);
        c->AssignPts(pts, 5);
    }
    EXPECT_EQ(first.ReadData(in, mode), ENT_READ_OK);
    EXPECT_EQ(back.ReadData(in, mode), ENT_READ_OK);
    EXPECT_EQ(std::ftell(in), end);
    EXPECT_EQ(FIO_ReadLong(in, mode), 0x5EED);
    EXPECT_FALSE(FIO_Failed(in));
    FIO_Close(in, mode);
    EXPECT_EQ(back.Data().kernelState, ACURVE_KERNEL_LOST);
    EXPECT_TRUE(DOC_TakeEntityReadError().empty());
    // Its points give it its edge again.
    ASSERT_EQ(back.Update(), 1);
    ExpectNearPt(At(back, 1.0), pts[2], 1e-9);
}

TEST_F(ACurveTest, HelixRecordsAreCompletedOnRead) {
    const Pt3D axis[3] = {{0, 0, 0}, {0, 0, 10}, {2, 0, 0}};
    ACurveClass helix;
    helix.SetSubType(ACURVE_HELIX);
    helix.AssignPts(axis, 3);
    helix.Data().r[0] = 2;
    helix.Data().r[1] = 5;
    // Version 1: height from the axis, right-handed.
    ACurveClass v1;
    Reread(helix, 2, v1);
    EXPECT_EQ(v1.Data().r[3], 10.0);
    EXPECT_EQ(v1.Data().s1, 1);
    // Version 2: 2 R1 < R2 is a flat spiral; its height stays 0.
    ACurveClass v2;
    Reread(helix, 5, v2);
    EXPECT_EQ(v2.Data().r[3], 0.0);
    EXPECT_EQ(v2.Data().s1, 0);
    helix.Data().r[0] = 3;
    ACurveClass v2Helix;
    Reread(helix, 5, v2Helix);
    EXPECT_EQ(v2Helix.Data().r[3], 10.0);
}

TEST_F(ACurveTest, HelixSpiralAndSpring) {
    ACurveClass helix;
    helix.SetSubType(ACURVE_HELIX);
    const Pt3D axis[2] = {{1, 1, 0}, {1, 1, 12}};
    helix.AssignPts(axis, 2);
    helix.Data().r[0] = 1;   // pitch
    helix.Data().r[1] = 4;   // diameter
    helix.Data().r[3] = 12;  // height
    helix.Data().s1 = 1;
    ASSERT_EQ(helix.Update(), 1);
    // The third point is added on the start circle, square to the axis.
    ASSERT_EQ(helix.AllocatedPts(), 3);
    const Pt3D start = helix.RefPts(2) - helix.RefPts(0);
    EXPECT_NEAR(start.Length(), 2.0, 1e-12);
    EXPECT_NEAR(start.z, 0.0, 1e-12);
    for (double t : {0.0, 0.13, 0.5, 0.77, 1.0}) {
        const Pt3D p = At(helix, t) - Pt3D(1, 1, 0);
        EXPECT_NEAR(std::hypot(p.x, p.y), 2.0, 1e-5) << t;
    }
    EXPECT_NEAR(At(helix, 1.0).z, 12.0, 1e-7);
    helix.Flags().displayMode = 2;
    EXPECT_EQ(helix.DisplaySegments(), 50 * 6 * 3);
    // Right-handed: counterclockwise about the axis seen from its tip.
    const Pt3D early = At(helix, 0.01) - Pt3D(1, 1, 0);
    EXPECT_GT((start ^ early).z, 0.0);

    // A flat spiral winds outwards from a pitch off the axis, a pitch per turn, to the
    // start circle: (2 / 0.5 - 1) whole turns.
    helix.Data().r[3] = 0;
    helix.Data().r[0] = 0.5;
    ASSERT_EQ(helix.Update(), 1);
    ExpectNearPt(At(helix, 0.0), Pt3D(1, 1, 0) + start * 0.25, 1e-7);
    ExpectNearPt(At(helix, 1.0), helix.RefPts(2), 1e-6);
    // A tapered spring narrows by tan(taper) per unit of height.
    helix.Data().r[3] = 6;
    helix.Data().r[2] = 5;
    ASSERT_EQ(helix.Update(), 1);
    const Pt3D top = At(helix, 1.0) - Pt3D(1, 1, 6);
    EXPECT_NEAR(std::hypot(top.x, top.y), 2.0 - 6 * std::tan(5 * std::numbers::pi / 180), 1e-5);
    // No pitch: no curve.
    helix.Data().r[0] = 0;
    EXPECT_EQ(helix.Update(), 0);
}

TEST_F(ACurveTest, RepeatedFailuresStayFailures) {
    class Boxes : public AcisServices, public MessagePort {
      public:
        Boxes() : previousMessages_(message_PortInstalled() ? &message_Port() : nullptr) {
            message_SetPort(this);
        }
        ~Boxes() override { message_SetPort(previousMessages_); }
        MessagePort* previousMessages_;
        int shown = 0;
        int MessageBox(int, const std::string&, const std::string&) override { return ++shown; }
    } boxes;
    AcisServicesScope scope(&boxes);
    NurbDataClass broken = Cubic();
    broken.knots = {0, 0, 0, 1, 0.5, 1, 1};  // out of order: the kernel refuses it
    ACurveClass curve(broken);
    EXPECT_EQ(curve.Update(), 0);
    EXPECT_NE(curve.Data().displayMethod & ACURVE_UPDATE_FAILED, 0);
    EXPECT_EQ(boxes.shown, 1);
    // The second failure is a failure too; only its message is not shown again.
    EXPECT_EQ(curve.Update(), 0);
    EXPECT_NE(curve.Data().displayMethod & ACURVE_UPDATE_FAILED, 0);
    EXPECT_EQ(boxes.shown, 1);
    curve.SetNurbRecord(std::make_unique<NurbDataClass>(Cubic()));
    EXPECT_EQ(curve.Update(), 1);
    EXPECT_EQ(curve.Data().displayMethod & ACURVE_UPDATE_FAILED, 0);
}

TEST_F(ACurveTest, ThroughPointsEditing) {
    const Pt3D pts[6] = {{0, 0, 0}, {2, 1, 0}, {4, 0, 0}, {6, 1, 0}, {1, 1, 0}, {7, 1, 0}};
    ACurveClass curve(pts, 6, ACURVE_THROUGH_POINTS);
    curve.Data().r[0] = 1.0;
    ASSERT_EQ(curve.Update(), 1);
    // Free end handles lie on the end tangents, R1 long.
    EXPECT_NEAR(Pt3D_Distance(curve.RefPts(4), curve.RefPts(0)), 1.0, 1e-12);
    curve.AddPoint(Pt3D(2, 1, 0));  // already a point of the curve
    EXPECT_EQ(curve.AllocatedPts(), 6);
    curve.AddPoint(Pt3D(30, 10, 0));  // beyond the end: before the two handles
    ASSERT_EQ(curve.AllocatedPts(), 7);
    EXPECT_GT(curve.RefPts(4).x, 6.0);
    const Pt3D handle = curve.RefPts(6);
    curve.RemovePoint(handle);  // a handle is never removed
    EXPECT_EQ(curve.AllocatedPts(), 7);
    curve.RemovePoint(Pt3D(2, 1, 0));
    EXPECT_EQ(curve.AllocatedPts(), 6);

    const Pt3D four[4] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}};
    ACurveClass nurbs(four, 4, ACURVE_NURBS);
    nurbs.RemovePoint(four[1]);
    EXPECT_EQ(nurbs.AllocatedPts(), 4);
}

TEST_F(ACurveTest, DisplaySegmentsAndNames) {
    ACurveClass curve;
    const std::vector<Pt3D> twenty(20);
    curve.AssignPts(twenty.data(), 20);
    curve.Flags().displayMode = 4;
    EXPECT_EQ(curve.DisplaySegments(), 3998);

    class Texts : public CurveServices {
      public:
        std::string GetText(int id) override {
            return id == 3637 ? "Helix" : id == 3609 ? "Curve kind" : "Curve";
        }
    } texts;
    CurveServicesScope scope(&texts);
    curve.SetSubType(ACURVE_HELIX);
    curve.Flags().entityId = 42;
    EXPECT_STREQ(curve.DefaultName(nullptr, 0, 1), "Helix_42");
    curve.SetSubType(7);
    char buffer[8];
    EXPECT_STREQ(curve.DefaultName(buffer, sizeof buffer, 0), "Curve k");
}

TEST_F(ACurveTest, ClonesAreIndependent) {
    ACurveClass curve(Cubic());
    ASSERT_EQ(curve.Update(), 1);
    curve.MakeNurbData();
    std::unique_ptr<EntData> copy(curve.Clone(Matrix3D()));
    auto* clone = dynamic_cast<ACurveClass*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone->KernelField().body, curve.KernelField().body);
    clone->SetPts(2, 3, 9, 0);
    clone->SyncNurbData();
    ASSERT_EQ(clone->Update(), 1);
    ExpectNearPt(curve.NurbRecord()->controlPoints[2], Pt3D(3, 2, 0));
    EXPECT_GT(Pt3D_Distance(At(*clone, 0.5), At(curve, 0.5)), 0.1);
    // Reversal mirrors the knots too: the same curve traced backwards.
    NurbDataClass skewed = Cubic();
    skewed.knots = {0, 0, 0, 0.1, 1, 1, 1};
    ACurveClass back(skewed);
    ASSERT_EQ(back.Update(), 1);
    back.MakeNurbData();
    const Pt3D before = At(back, 0.3);
    back.Reverse(int16_t{0});
    ExpectNearPt(At(back, 0.7), before, 1e-9);
}

TEST_F(ACurveTest, EdgeCopyFollowsItsParent) {
    FakeBodyEntity surface(ENT_ASURF);
    tvk::Frame frame;
    const tvk::OpResult block = tvk::makeBlock(frame, 2, 2, 2);
    ASSERT_TRUE(block.ok());
    ASSERT_EQ(GEI_ReplaceBody(&surface, KernelObject::OfBody(block.body), true), 1);
    IdList ids;
    GEI_GetSubEntityIds(&surface, 2, &ids);
    ASSERT_GT(ids.GetCount(), 0);
    const int32_t edgeId = *ids.GetAt(3);

    std::unique_ptr<ACurveClass> copy(curve_NewEdgeCurve(&surface, edgeId));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Flags().hiddenState, 1);
    EXPECT_EQ(copy->Data().displayMethod & ACURVE_UPDATE_FAILED, 0);
    EXPECT_NEAR(copy->Length(0, 1), 2.0, 1e-9);
    const Pt3D before = At(*copy, 0);

    // The parent moves: the copy follows its edge.
    ASSERT_EQ(GEI_TranslateBody(&surface, Pt3D(5, 0, 0)), 1);
    ASSERT_EQ(copy->Update(), 1);
    ExpectNearPt(At(*copy, 0), before + Pt3D(5, 0, 0), 1e-9);

    // The parent's ids change: the copy finds the edge that matches its own.
    const tvk::BodyPtr renumbered =
        tvk::assignIds(*tvk::clearIds(*GEI_GetBody(&surface).body), true, tvk::globalIdCounter());
    GEI_SetBody(&surface, KernelObject::OfBody(renumbered));
    ASSERT_EQ(copy->Update(), 1);
    EXPECT_NE(copy->Data().pId, edgeId);
    ExpectNearPt(At(*copy, 0), before + Pt3D(5, 0, 0), 1e-9);

    // Without its parent it becomes a free NURBS curve.
    link_RemoveAll(copy.get(), 0, 0);
    ASSERT_EQ(copy->Update(), 1);
    EXPECT_EQ(copy->Flags().subType, ACURVE_NURBS);
    ASSERT_NE(copy->NurbRecord(), nullptr);
    EXPECT_EQ(curve_NewEdgeCurve(copy.get(), edgeId), nullptr);  // only solids and surfaces
}

TEST_F(ACurveTest, ExtractedEdgeCurveIsReplacedWhenItsParentChanges) {
    auto* surface = new FakeBodyEntity(ENT_ASURF);
    model_.Append(surface);
    tvk::Frame frame;
    ASSERT_EQ(GEI_ReplaceBody(surface, KernelObject::OfBody(tvk::makeBlock(frame, 2, 2, 2).body), true), 1);
    IdList ids;
    GEI_GetSubEntityIds(surface, 2, &ids);
    const int32_t edgeId = *ids.GetAt(0);
    ACurveClass* driver = nullptr;
    EntData* made = curve_ExtractEdge(surface, &driver, edgeId);
    ASSERT_NE(made, nullptr);
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(made->Type(), ENT_LINE);  // a straight edge gives a line
    EXPECT_EQ(driver->Data().s4, 1);
    EXPECT_FALSE(driver->KernelField());  // it drives the line, with no edge of its own
    made->Pen().SetColor(Color8(200, 10, 10));
    const Pt3D start = made->RefPts(0);

    // The parent moves: the driver's update puts a new line in the old one's place.
    ASSERT_EQ(GEI_TranslateBody(surface, Pt3D(0, 0, 3)), 1);
    ASSERT_EQ(driver->Update(), 1);
    EXPECT_EQ(made->Flags().deleteState, ENT_TEMPORARY);
    EntData* child = nullptr;
    ASSERT_TRUE(link_FindChild(driver->LinkHead(), LINK_EDGE_SURF, 1, &child));
    ASSERT_NE(child, made);
    ExpectNearPt(child->RefPts(0), start + Pt3D(0, 0, 3), 1e-9);
    EXPECT_TRUE(child->Pen() == made->Pen());                        // the attributes go with it
    EXPECT_EQ(curve_ExtractEdge(driver, nullptr, edgeId), nullptr);  // only solids and surfaces
}

TEST_F(ACurveTest, SpaceCurveFromTwoViews) {
    // A circle seen along z and a slanted line seen along y meet in an ellipse
    // on the cylinder x^2 + y^2 = 1, in the plane z = x.
    auto* circle = new CircleClass(Pt3D(0, 0, 0), 1.0, Pt3D(0, 0, 1));
    const Pt3D ends[2] = {{-2, 0, -2}, {2, 0, 2}};
    auto* slant = new LineClass(ends, 2);
    auto* result = new LineClass(ends, 2);  // the curve the space curve drives
    auto* space = new ACurveClass();
    space->SetSubType(ACURVE_SPACE_CURVE);
    space->Data().s4 = 1;
    space->Data().r[2] = 1;  // along z
    space->Data().r[4] = 1;  // along y
    for (EntData* e : std::initializer_list<EntData*>{circle, slant, result, space})
        model_.Append(e);
    link_Add(circle, space, LINK_SPACE_SPLINE, 0, 1);
    link_Add(slant, space, LINK_SPACE_SPLINE, 0, 1);
    link_Add(space, result, LINK_SPACE_SPLINE, 0, 1);
    ASSERT_EQ(space->Update(), 1);
    EXPECT_EQ(result->Flags().deleteState, ENT_TEMPORARY);
    EntData* made = nullptr;
    ASSERT_TRUE(link_FindChild(space->LinkHead(), LINK_SPACE_SPLINE, 1, &made));
    auto* curve = dynamic_cast<CurveClass*>(made);
    ASSERT_NE(curve, nullptr);
    for (int i = 0; i <= 10; ++i) {
        const Pt3D p = At(*curve, i / 10.0);
        EXPECT_NEAR(p.x * p.x + p.y * p.y, 1.0, 1e-4);
        EXPECT_NEAR(p.z, p.x, 1e-4);
    }
}

}  // namespace
}  // namespace torvex::test
