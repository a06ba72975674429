// The constraint entity: its record in every encoding with and without edge
// references (none written below the first generation that keeps them), a
// damaged record declined and stepped over, copies that own their edge
// references, the anchors of several constraints spread along one line, the
// fixed and offset anchors, default names and undo actions.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "modeling/base/fio.h"
#include "modeling/cad_entities/constraints/dcm_class.h"
#include "modeling/cad_entities/constraints/sketch_queries.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "tests/cad_entities/curves/record_round_trip.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

constexpr signed char kModes[] = {FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC, FIO_MODE_TEXT, FIO_MODE_BINARY};

EdgeRef SampleEdge(int32_t id) {
    EdgeRef e;
    e.StartPoint = Pt3D(1, 2, 3);
    e.EndPoint = Pt3D(4, 5, 6);
    e.StartTangent = Pt3D(0, 1, 0);
    e.EndTangent = Pt3D(0, 0, 1);
    e.FaceId1 = 11;
    e.FaceId2 = 12;
    e.Length = 7.5;
    e.CurveType = 3;
    e.EdgeId = id;
    e.EdgeCount = 24;
    return e;
}

bool SameEdge(const EdgeRef& a, const EdgeRef& b) {
    return a.StartPoint == b.StartPoint && a.EndPoint == b.EndPoint && a.StartTangent == b.StartTangent &&
           a.EndTangent == b.EndTangent && a.FaceId1 == b.FaceId1 && a.FaceId2 == b.FaceId2 &&
           a.Length == b.Length && a.CurveType == b.CurveType && a.EdgeId == b.EdgeId &&
           a.EdgeCount == b.EdgeCount;
}

void Fill(DCMClass& c, int edges) {
    c.SetKind(dcmkind::offset);
    c.Value = 0.625;
    c.HelpParam1 = 0.25;
    c.HelpParam2 = 0.75;
    c.RefPoint = Pt3D(-1.5, 2.5, 0.125);
    c.Shown = 0;
    c.Reserved = 77;
    c.EdgeIds = {5, 9};
    c.PointSelectors = {DCM_SEL_END, DCM_SEL_CENTRE};
    if (edges >= 1)
        c.EdgeRefs[0] = std::make_unique<EdgeRef>(SampleEdge(5));
    if (edges >= 2)
        c.EdgeRefs[1] = std::make_unique<EdgeRef>(SampleEdge(9));
}

TEST(DCMRecord, KeepsEveryFieldWithAndWithoutEdgeReferencesInEveryEncoding) {
    TempDir dir;
    for (int edges : {0, 1, 2}) {
        for (signed char mode : kModes) {
            SCOPED_TRACE(std::to_string(mode) + " edges " + std::to_string(edges));
            DCMClass written;
            Fill(written, edges);
            DCMClass read;
            RecordRoundTrip(
                dir.file("dcm"), mode, [&](FILE* f) { EXPECT_EQ(written.WriteData(f, mode, 6), 101); },
                [&](FILE* f) { EXPECT_EQ(read.ReadData(f, mode), 101); });
            EXPECT_EQ(read.Kind(), dcmkind::offset);
            EXPECT_EQ(read.Value, 0.625);
            EXPECT_EQ(read.HelpParam1, 0.25);
            EXPECT_EQ(read.HelpParam2, 0.75);
            EXPECT_EQ(read.RefPoint, Pt3D(-1.5, 2.5, 0.125));
            EXPECT_EQ(read.Shown, 0);
            EXPECT_EQ(read.Reserved, 77);
            EXPECT_EQ(read.EdgeIds[0], 5);
            EXPECT_EQ(read.EdgeIds[1], 9);
            EXPECT_EQ(read.PointSelectors[0], DCM_SEL_END);
            EXPECT_EQ(read.PointSelectors[1], DCM_SEL_CENTRE);
            for (int e = 0; e < 2; ++e) {
                ASSERT_EQ(read.EdgeRefs[static_cast<size_t>(e)] != nullptr, e < edges);
                if (e < edges) {
                    EXPECT_TRUE(SameEdge(*read.EdgeRefs[static_cast<size_t>(e)],
                                         *written.EdgeRefs[static_cast<size_t>(e)]));
                }
            }
        }
    }
}

// Generation 0 keeps no edge references: their presence is written as absent,
// so that the reader never waits for a record that is not there.
TEST(DCMRecord, TheFirstGenerationWritesNoEdgeReferencesAndReadsBackWhole) {
    TempDir dir;
    for (signed char mode : kModes) {
        SCOPED_TRACE(mode);
        DCMClass written;
        Fill(written, 2);
        DCMClass read;
        RecordRoundTrip(
            dir.file("dcm0"), mode, [&](FILE* f) { EXPECT_EQ(written.WriteData(f, mode, 0), 101); },
            [&](FILE* f) { EXPECT_EQ(read.ReadData(f, mode), 101); });
        EXPECT_EQ(read.EdgeRefs[0], nullptr);
        EXPECT_EQ(read.EdgeRefs[1], nullptr);
        EXPECT_EQ(read.EdgeIds[1], 9);
    }
}

// A block whose fields run past its length, one of an unknown kind and one
// with a tail a later version added: the first two are declined and stepped
// over (the document keeps them as they stand), the third is read.
TEST(DCMRecord, DamagedRecordsAreDeclinedAndSteppedOverByTheirBlock) {
    TempDir dir;
    struct Case {
        const char* name;
        int16_t kind;
        bool cutShort;
        bool tail;
        int result;
    };
    const Case cases[] = {
        {"counts past the block", dcmkind::parallel, true, false, 100},
        {"unknown kind", 57, false, false, 100},
        {"a later tail", dcmkind::parallel, false, true, 101},
    };
    for (const Case& c : cases) {
        for (signed char mode : {FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(mode));
            ErrorCapture errors;
            DCMClass read;
            read.Value = 3.0;
            RecordRoundTrip(
                dir.file("bad"), mode,
                [&](FILE* f) {
                    const long start = FIO_BeginBlock(f, mode);
                    FIO_WriteShort(f, mode, 1);
                    FIO_WriteRecordStart(f, mode, "DCM");
                    FIO_WriteShort(f, mode, c.kind);
                    FIO_WriteDouble(f, mode, 1.0);
                    if (c.cutShort) {
                        FIO_WriteRecordEnd(f, mode);
                        FIO_EndBlock(f, mode, start);
                        FIO_WriteDouble(f, mode, 2.0);
                        return;
                    }
                    FIO_WriteDouble(f, mode, 0.5);
                    FIO_WriteDouble(f, mode, 0.5);
                    Pt3D().WriteRecord(f, mode, "dcm pt");
                    FIO_WriteShort(f, mode, 1);
                    for (int i = 0; i < 5; ++i)
                        FIO_WriteLong(f, mode, 0);
                    FIO_WriteHex(f, mode, 0);
                    FIO_WriteHex(f, mode, 0);
                    FIO_WriteRecordEnd(f, mode);
                    if (c.tail)
                        FIO_WriteDouble(f, mode, 99.0);
                    FIO_EndBlock(f, mode, start);
                },
                [&](FILE* f) {
                    EXPECT_EQ(read.ReadData(f, mode), c.result);
                    if (c.cutShort) {
                        EXPECT_EQ(FIO_ReadDouble(f, mode), 2.0);
                    }
                });
            if (c.result == 100) {
                EXPECT_EQ(read.Value, 3.0) << "a declined record changes nothing";
                EXPECT_FALSE(errors.ErrorLines().empty());
            } else {
                EXPECT_EQ(read.Value, 1.0);
            }
        }
    }
}

class DCMLinked : public ::testing::Test {
  protected:
    void TearDown() override {
        for (auto& e : entities_)
            link_RemoveAll(e.get(), 0, 0);
    }
    template <class T, class... A>
    T* Make(A&&... args) {
        auto* e = new T(std::forward<A>(args)...);
        entities_.emplace_back(e);
        return e;
    }
    LineClass* Line(Pt3D a, Pt3D b) {
        auto* line = Make<LineClass>(&a, &b);
        line->Update();
        return line;
    }
    DCMClass* Constraint(int16_t kind, EntData* g1, EntData* g2 = nullptr) {
        auto* c = Make<DCMClass>(kind);
        link_Add(g1, c, LINK_CONSTRAINTS, 0, LINK_STATE_NORMAL);
        if (g2 != nullptr)
            link_Add(g2, c, LINK_CONSTRAINTS, 0, LINK_STATE_NORMAL);
        return c;
    }
    std::vector<std::unique_ptr<EntData>> entities_;
};

TEST_F(DCMLinked, SymbolsOfCountedKindsSpreadEvenlyAlongTheirLineInLinkOrder) {
    LineClass* line = Line({0, 0, 0}, {8, 0, 0});
    LineClass* other = Line({0, 2, 0}, {8, 2, 0});
    DCMClass* a = Constraint(dcmkind::parallel, line, other);
    DCMClass* tangent = Constraint(dcmkind::tangent, line, other);
    DCMClass* b = Constraint(dcmkind::horizontal, line);
    DCMClass* coincident = Constraint(dcmkind::coincident, line, other);
    DCMClass* c = Constraint(dcmkind::perpendicular, line, other);
    EXPECT_DOUBLE_EQ(a->AnchorParameter(), 0.25);
    EXPECT_DOUBLE_EQ(b->AnchorParameter(), 0.5);
    EXPECT_DOUBLE_EQ(c->AnchorParameter(), 0.75);
    // Kinds that are not counted leave the others where they are.
    EXPECT_DOUBLE_EQ(tangent->AnchorParameter(), 0.25);
    EXPECT_DOUBLE_EQ(coincident->AnchorParameter(), 0.5);
    ASSERT_EQ(b->Update(), 1);
    ASSERT_EQ(b->NumDefPts(), 1);
    EXPECT_EQ(b->RefPts(0), Pt3D(4, 0, 0));
    DCMClass lonely(dcmkind::parallel);
    EXPECT_DOUBLE_EQ(lonely.AnchorParameter(), 0.5);
}

// An equal constraint marks both of its lines: an anchor on each.
TEST_F(DCMLinked, AnEqualConstraintHasAnAnchorOnEachGeometry) {
    LineClass* first = Line({0, 0, 0}, {4, 0, 0});
    LineClass* second = Line({0, 2, 0}, {0, 6, 0});
    DCMClass* equal = Constraint(dcmkind::equalLength, first, second);
    ASSERT_EQ(equal->Update(), 1);
    ASSERT_EQ(equal->NumDefPts(), 2);
    EXPECT_EQ(equal->RefPts(0), Pt3D(2, 0, 0));
    EXPECT_EQ(equal->RefPts(1), Pt3D(0, 4, 0));
    // Without its second geometry it stands by the first alone.
    DCMClass* alone = Constraint(dcmkind::equalLength, first);
    ASSERT_EQ(alone->Update(), 1);
    EXPECT_EQ(alone->NumDefPts(), 1);
}

TEST_F(DCMLinked, FixedAnchorsAtADefinitionPointOrAlongTheLineAndOffsetsKeepBothRadii) {
    LineClass* line = Line({0, 0, 0}, {4, 0, 0});
    DCMClass* end = Constraint(dcmkind::fixed, line);
    end->Value = 1;
    ASSERT_EQ(end->Update(), 1);
    EXPECT_EQ(end->RefPts(0), Pt3D(4, 0, 0));
    end->Value = -1;
    ASSERT_EQ(end->Update(), 1);
    EXPECT_EQ(end->RefPts(0), Pt3D(2, 0, 0));

    auto* small = Make<CircleClass>(Pt3D(0, 0, 0), 1.0);
    auto* large = Make<CircleClass>(Pt3D(0, 0, 0), 3.0);
    DCMClass* offset = Constraint(dcmkind::offset, small, large);
    ASSERT_EQ(offset->Update(), 1);
    EXPECT_EQ(offset->NumDefPts(), 2);
    EXPECT_DOUBLE_EQ(offset->RefPoint.x, 1.0);
    EXPECT_DOUBLE_EQ(offset->RefPoint.y, 3.0);

    // A coincidence without its second geometry cannot be placed.
    DCMClass* alone = Constraint(dcmkind::coincident, line);
    EXPECT_EQ(alone->Update(), 0);
}

TEST_F(DCMLinked, ClonesOwnTheirEdgeReferencesAndMoveWithTheMatrix) {
    auto* c = Make<DCMClass>(dcmkind::tangent);
    Fill(*c, 2);
    const Pt3D anchor(1, 1, 0);
    c->AssignPts(&anchor, 1);
    Matrix3D move;
    move.Translate(2, 0, 0);
    std::unique_ptr<EntData> copy(c->Clone(move));
    auto* clone = dynamic_cast<DCMClass*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone->GetId(), c->GetId());
    ASSERT_NE(clone->EdgeRefs[0], nullptr);
    EXPECT_NE(clone->EdgeRefs[0].get(), c->EdgeRefs[0].get());
    EXPECT_TRUE(SameEdge(*clone->EdgeRefs[1], *c->EdgeRefs[1]));
    EXPECT_EQ(clone->Value, c->Value);
    EXPECT_EQ(clone->PointSelectors, c->PointSelectors);
    EXPECT_EQ(clone->RefPts(0), Pt3D(3, 1, 0));
    // Deleting the source leaves the copy's records whole.
    c->EdgeRefs[0].reset();
    c->EdgeRefs[1].reset();
    EXPECT_EQ(clone->EdgeRefs[0]->EdgeId, 5);
    EXPECT_EQ(clone->EdgeRefs[1]->FaceId2, 12);
}

TEST(DCMClass, KindsNamesAndUndoActions) {
    EXPECT_EQ(DCM_KINDS.size(), 23u);
    for (int16_t kind : DCM_KINDS)
        EXPECT_TRUE(dcm_IsKnownKind(kind)) << kind;
    EXPECT_FALSE(dcm_IsKnownKind(0));
    EXPECT_TRUE(dcm_KindIsHidden(dcmkind::linearDimension));
    EXPECT_FALSE(dcm_KindIsHidden(dcmkind::parallel));

    DCMClass parallel(dcmkind::parallel);
    char buffer[8];
    parallel.DefaultName(buffer, sizeof buffer, 0);
    EXPECT_EQ(std::string(buffer), std::string("Paralle"));  // cut to the buffer, terminated
    const std::string withId = parallel.DefaultName(nullptr, 0, 1);
    EXPECT_EQ(withId, "Parallel_" + std::to_string(parallel.GetId()));
    DCMClass ellipse(dcmkind::ellipseXRadius);
    EXPECT_NE(std::string(ellipse.DefaultName(nullptr, 0, 0)).find(" 0"), std::string::npos);

    ErrorCapture errors;
    EXPECT_EQ(parallel.Undo(0, 0), 0);
    EXPECT_EQ(parallel.Undo(16, 0), 0);
    ASSERT_EQ(errors.ErrorLines().size(), 2u);
    EXPECT_NE(errors.ErrorLines()[0].find("UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE"),
              std::string::npos);
    EXPECT_EQ(parallel.Undo(4, 0), 0);
}

}  // namespace
}  // namespace torvex::test
