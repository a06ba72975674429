// The symbol entity: where the instance matrix puts a definition's points
// (flips, rotation, two-point direction), drags of the def points, extents of
// instances and empty definitions, copies refused where they must be, the
// record in both encodings, lookups by name, and definitions that would hold
// themselves refused while a damaged cycle still ends.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "modeling/base/fio.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/symbols/symbol.h"
#include "modeling/math/matrix3d.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// Builds symbol definitions, their members and their instances in a model list, then checks
// points, boxes, links and records, with points compared by the distance between them. The model
// fixture points the global model list at its own list for the length of a test. Its helpers
// follow one order: make the entity, append it, update it, and for a member then link it to its
// definition; the tests read matrices and boxes after that. The record tests need no model: they
// write one symbol to a file and read it into another, once for each encoding.
void ExpectNear(const Pt3D& a, const Pt3D& b, double tolerance = 1e-9) {
    EXPECT_NEAR(Pt3D_Distance(a, b), 0.0, tolerance)
        << "(" << a.x << ", " << a.y << ", " << a.z << ") against (" << b.x << ", " << b.y << ", " << b.z
        << ")";
}

// Uses the matrix stored in the instance, so it shows what the last update or transform left there
// and not a fresh calculation.
Pt3D Place(const SymbolClass& s, const Pt3D& q) {
    Pt3D out;
    Matrix3D_TransformPoint(&out, q, s.Data().instanceMatrix);
    return out;
}

class SymbolModel : public ::testing::Test {
  protected:
    void SetUp() override { ModelList = &model_; }
    // Clears the global pointer before the fixture, and the list it points at, are destroyed.
    void TearDown() override { ModelList = nullptr; }

    SymbolClass* Definition(const Pt3D& base, const char* name) {
        SymbolClass* d = nullptr;
        EXPECT_TRUE(symbol_NewDefinition(&d, base, name));
        return d;
    }
    // Makes a line and ties it to the definition through a symbol link. That link is what makes it
    // a member; being in the same model list isn't enough. The caller gets a bare pointer for
    // later changes and doesn't own the line.
    LineClass* Member(SymbolClass* d, const Pt3D& a, const Pt3D& b) {
        auto* line = new LineClass(&a, &b);
        EXPECT_TRUE(model_.Append(line));
        line->Update();
        link_Add(line, d, LINK_SYMBOL, 0, LINK_STATE_ATTACHED);
        return line;
    }
    // One point is the insertion point; a second one gives the direction of the X axis. The angle
    // is in degrees about Z.
    SymbolClass* Instance(SymbolClass* d, std::vector<Pt3D> points, int8_t flip = 0, double degrees = 0,
                          const Pt3D& scale = Pt3D(1, 1, 1)) {
        SymbolClass* s = symbol_NewInstance(d, static_cast<int>(points.size()), points.data(), flip, scale,
                                            Pt3D(0, 0, degrees));
        EXPECT_NE(s, nullptr);
        EXPECT_TRUE(model_.Append(s));
        s->Update();
        return s;
    }

    EntListClass model_;
};

// A definition point q lands at ((q - B) scaled, flipped, rotated) + insertion.
TEST_F(SymbolModel, TheInstanceMatrixPlacesDefinitionPoints) {
    // The base point is off the origin on purpose of the arithmetic: in the quarter turn, (2, 1,
    // 0) less the base is (1, 0, 0), which turns to (0, 1, 0). Without the subtraction it would
    // land at (-1, 2, 0).
    SymbolClass* d = Definition({1, 1, 0}, "box");
    struct Case {
        const char* what;
        std::vector<Pt3D> points;
        int8_t flip;
        double degrees;
        Pt3D scale;
        Pt3D q;
        Pt3D expected;
    } cases[] = {
        {"plain move", {{10, 0, 0}}, 0, 0, {1, 1, 1}, {2, 1, 0}, {11, 0, 0}},
        {"scaled about the base point", {{0, 0, 0}}, 0, 0, {2, 3, 1}, {2, 2, 0}, {2, 3, 0}},
        {"quarter turn", {{0, 0, 0}}, 0, 90, {1, 1, 1}, {2, 1, 0}, {0, 1, 0}},
        {"flip 1: half turn about Y", {{0, 0, 0}}, 1, 0, {1, 1, 1}, {2, 2, 0}, {-1, 1, 0}},
        {"flip 2: half turn about X", {{0, 0, 0}}, 2, 0, {1, 1, 1}, {2, 2, 0}, {1, -1, 0}},
        // The flip acts first: turning first would give (0, 1, 0) flipped to (0, 1, 0).
        {"flip 1 then a quarter turn", {{0, 0, 0}}, 1, 90, {1, 1, 1}, {2, 1, 0}, {0, -1, 0}},
        // Two points: the X axis turns onto the direction; rotation and flip are not used.
        {"two points", {{5, 5, 0}, {5, 9, 0}}, 1, 45, {1, 1, 1}, {2, 1, 0}, {5, 6, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SymbolClass* s = Instance(d, c.points, c.flip, c.degrees, c.scale);
        ExpectNear(Place(*s, c.q), c.expected);
        // The inverse is stored beside the matrix and not derived on demand, so each case also
        // checks that the two were updated together, the scaled one included.
        Matrix3D product = Matrix3D_Multiply(s->Data().instanceMatrix, s->Data().inverseMatrix);
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(product.m[r][k], r == k ? 1.0 : 0.0, 1e-12);
    }
}

// Mode 3 isn't the two flips combined, which would be a half turn about Z; it gives the same
// matrix as mode 2. The rotation and the insertion point are there so that the whole matrix is
// compared and not just its flip.
TEST_F(SymbolModel, FlipThreeGivesFlipTwosMatrix) {
    SymbolClass* d = Definition({0, 0, 0}, "s");
    SymbolClass* two = Instance(d, {{3, 4, 0}}, 2, 30);
    SymbolClass* three = Instance(d, {{3, 4, 0}}, 3, 30);
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k)
            EXPECT_DOUBLE_EQ(two->Data().instanceMatrix.m[r][k], three->Data().instanceMatrix.m[r][k]);
}

TEST_F(SymbolModel, WithoutADefinitionTheMatrixIsTheIdentityAndTheBoxStaysAsItWas) {
    const Pt3D p(4, 4, 0);
    SymbolClass* s = symbol_NewInstance(nullptr, 1, &p, 0, Pt3D(2, 2, 2), Pt3D(0, 0, 90));
    ASSERT_NE(s, nullptr);
    // This instance is never appended to the model, so the test has to own it.
    std::unique_ptr<SymbolClass> owned(s);
    s->Update();
    ExpectNear(Place(*s, {1, 2, 3}), {1, 2, 3});
    // An inverted box, low corner far up and high corner far down, is the empty start that
    // measuring widens. Finding the limit still in place shows that nothing was added.
    Pt3D lo(ENT_FAR_LIMIT, ENT_FAR_LIMIT, ENT_FAR_LIMIT), hi(-ENT_FAR_LIMIT, -ENT_FAR_LIMIT, -ENT_FAR_LIMIT);
    s->GetExtents(17, &lo, &hi);
    EXPECT_EQ(lo.x, ENT_FAR_LIMIT);
    EXPECT_EQ(s->Clone(Matrix3D()), nullptr);
}

// Dragging the insertion point of a two-point instance moves it whole;
// dragging the direction point turns it.
TEST_F(SymbolModel, DraggingTheMarksOfATwoPointInstance) {
    SymbolClass* d = Definition({0, 0, 0}, "s");
    Member(d, {0, 0, 0}, {1, 0, 0});
    Matrix3D move;
    move.SetIdentity();
    move.Translate(2, 3, 0);

    SymbolClass* s = Instance(d, {{0, 0, 0}, {1, 0, 0}});
    // Marks point 0, the insertion point, so that the transform below applies to it. The temporary
    // vector lives until the end of this statement, long enough for the call to read from it.
    s->SetPointMarks(1, std::vector<int32_t>{0}.data(), 1);
    s->Transform(1, move);
    ExpectNear(s->RefPts(0), {2, 3, 0});
    // The direction point wasn't marked but moves along, from (1, 0, 0) to (3, 3, 0); otherwise
    // the instance would turn as well as move.
    ExpectNear(s->RefPts(1), {3, 3, 0});
    ExpectNear(Place(*s, {1, 0, 0}), {3, 3, 0});

    SymbolClass* t = Instance(d, {{0, 0, 0}, {1, 0, 0}});
    t->SetPointMarks(1, std::vector<int32_t>{1}.data(), 1);
    Matrix3D up;
    up.SetIdentity();
    up.Translate(-1, 1, 0);
    t->Transform(1, up);
    ExpectNear(t->RefPts(0), {0, 0, 0});
    // The direction point went from (1, 0, 0) to (0, 1, 0) while the insertion point stayed, so
    // the X axis now points along Y and carries the definition's (1, 0, 0) there.
    ExpectNear(Place(*t, {1, 0, 0}), {0, 1, 0}, 1e-9);
}

TEST_F(SymbolModel, ExtentsOfInstancesAndOfEmptyDefinitions) {
    SymbolClass* d = Definition({0, 0, 0}, "s");
    Member(d, {0, 0, 0}, {2, 1, 0});
    SymbolClass* s = Instance(d, {{10, 10, 0}}, 0, 90);
    Pt3D lo(ENT_FAR_LIMIT, ENT_FAR_LIMIT, ENT_FAR_LIMIT), hi(-ENT_FAR_LIMIT, -ENT_FAR_LIMIT, -ENT_FAR_LIMIT);
    s->GetExtents(17, &lo, &hi);
    // The line's far end (2, 1, 0) turns to (-1, 2, 0) and lands at (9, 12, 0); its near end lands
    // at (10, 10, 0). The box of the two runs from 9 to 10 in x and from 10 to 12 in y.
    ExpectNear(lo, {9, 10, 0});
    ExpectNear(hi, {10, 12, 0});

    SymbolClass* empty = Definition({5, 5, 0}, "empty");
    SymbolClass* e = Instance(empty, {{7, 8, 0}});
    // The box has to be emptied again, because measuring widens what it is given and would keep
    // the corners of the first instance.
    lo = Pt3D(ENT_FAR_LIMIT, ENT_FAR_LIMIT, ENT_FAR_LIMIT);
    hi = Pt3D(-ENT_FAR_LIMIT, -ENT_FAR_LIMIT, -ENT_FAR_LIMIT);
    e->GetExtents(17, &lo, &hi);
    // With no members the box shrinks to the insertion point; the base point (5, 5, 0) doesn't
    // show in it.
    ExpectNear(lo, {7, 8, 0});
    ExpectNear(hi, {7, 8, 0});
}

// While a run of link additions is open, an instance measures the members its
// definition has at that moment: one added after earlier instances counts,
// one unlinked or deleted stops counting.
TEST_F(SymbolModel, ExtentsInsideARunOfAdditionsFollowTheMembers) {
    auto box = [](SymbolClass* s) {
        Pt3D lo(ENT_FAR_LIMIT, ENT_FAR_LIMIT, ENT_FAR_LIMIT),
            hi(-ENT_FAR_LIMIT, -ENT_FAR_LIMIT, -ENT_FAR_LIMIT);
        s->GetExtents(17, &lo, &hi);
        return std::vector<Pt3D>{lo, hi};
    };
    // The run stays open until the end of the test, so every measurement below is taken inside it.
    LinkAppendRun run;
    SymbolClass* d = Definition({0, 0, 0}, "pin");
    Member(d, {0, 0, 0}, {1, 1, 0});
    for (int i = 0; i < 5; ++i)
        Instance(d, {{10.0 * i, 0, 0}});
    SymbolClass* s = Instance(d, {{100, 0, 0}});
    std::vector<Pt3D> b = box(s);
    ExpectNear(b[0], {100, 0, 0});
    ExpectNear(b[1], {101, 1, 0});

    LineClass* wide = Member(d, {-2, 0, 0}, {0, 3, 0});
    b = box(s);
    // The new member reaches from x = -2 to 0 and up to y = 3, so the box of the instance at 100
    // grows to 98 on the left and to 3 at the top, though the instance was made before that
    // member.
    ExpectNear(b[0], {98, 0, 0});
    ExpectNear(b[1], {101, 3, 0});

    Instance(d, {{200, 0, 0}});
    link_Unlink(wide, d);
    b = box(s);
    ExpectNear(b[0], {100, 0, 0});
    ExpectNear(b[1], {101, 1, 0});

    LineClass* tall = Member(d, {0, 0, 0}, {0, 5, 0});
    b = box(s);
    ExpectNear(b[1], {101, 5, 0});
    // Sets the delete state alone, with no call to unlink, and the member must still drop out of
    // the next measurement.
    tall->Flags().SetDeleteState(ENT_DELETED);
    b = box(s);
    ExpectNear(b[1], {101, 1, 0});
}

TEST_F(SymbolModel, CopiesFollowTheSameDefinitionAndDefinitionsAreNotCopied) {
    SymbolClass* d = Definition({0, 0, 0}, "s");
    SymbolClass* s = Instance(d, {{1, 0, 0}});
    Matrix3D move;
    move.SetIdentity();
    move.Translate(0, 5, 0);
    std::unique_ptr<EntData> copy(s->Clone(move));
    ASSERT_NE(copy, nullptr);
    SymbolClass* back = nullptr;
    ASSERT_TRUE(symbol_GetDefinition(copy.get(), &back));
    EXPECT_EQ(back, d);
    ExpectNear(copy->RefPts(0), {1, 5, 0});
    ExpectNear(Place(*symbol_Of(copy.get()), {0, 0, 0}), {1, 5, 0});
    // The copy counts although it was never appended to the model: it follows the definition
    // through its link.
    EXPECT_EQ(symbol_CountInstances(d), 2);
    EXPECT_EQ(d->Clone(move), nullptr);
    // The test owns the copy and destroys it before the model goes, so its links are taken off
    // while both ends still exist.
    link_RemoveAll(copy.get(), 0, 0);
}

TEST_F(SymbolModel, FindDefinitionIsCaseSensitiveAndTheFirstWins) {
    SymbolClass* first = Definition({0, 0, 0}, "Valve");
    Definition({0, 0, 0}, "Valve");
    SymbolClass* lower = Definition({0, 0, 0}, "valve");
    EXPECT_EQ(symbol_FindDefinition(&model_, "Valve"), first);
    EXPECT_EQ(symbol_FindDefinition(&model_, "valve"), lower);
    EXPECT_EQ(symbol_FindDefinition(&model_, "VALVE"), nullptr);
    EXPECT_EQ(symbol_CountDefinitions(), 3);
    // Indexes follow the order of creation from 0, with the duplicate name keeping its own place:
    // 2 is the lower-case one, and 3 is one past the end and finds nothing.
    symbol_SetCurrentIndex(2);
    SymbolClass* current = nullptr;
    ASSERT_TRUE(symbol_GetCurrentDefinition(&current));
    EXPECT_EQ(current, lower);
    symbol_SetCurrentIndex(3);
    EXPECT_FALSE(symbol_GetCurrentDefinition(&current));
    // The manager's rows agree with the lookups by index.
    Instance(lower, {{0, 0, 0}});
    const std::vector<SymbolRow> rows = symbol_DefinitionRows();
    ASSERT_EQ(rows.size(), 3u);
    for (int32_t i = 0; i < 3; ++i) {
        std::string name, count;
        ASSERT_TRUE(symbol_GetDefinitionInfo(i, &name, &count));
        EXPECT_EQ(rows[static_cast<size_t>(i)].name, name);
        EXPECT_EQ(rows[static_cast<size_t>(i)].count, count);
    }
    // The count is text with two trailing blanks, and the comparison is exact.
    EXPECT_EQ(rows[2].count, "1  ");
    // The current index is set outside the fixture, so it is put back by hand for the tests that
    // follow.
    symbol_SetCurrentIndex(0);
}

// A definition placed into one it contains would draw and measure without
// end: such a placement is refused, and a cycle that a damaged document
// brings still ends.
TEST_F(SymbolModel, DefinitionsThatWouldHoldThemselves) {
    SymbolClass* a = Definition({0, 0, 0}, "a");
    SymbolClass* b = Definition({0, 0, 0}, "b");
    Member(a, {0, 0, 0}, {1, 1, 0});
    SymbolClass* bInA = Instance(b, {{0, 0, 0}});
    link_Add(bInA, a, LINK_SYMBOL, 0, LINK_STATE_ATTACHED);
    // The first argument is the definition to be placed, the second the one that would receive it.
    // The answer depends on that order: a already holds b, so a into b is refused, while b into a
    // once more is fine.
    EXPECT_TRUE(symbol_WouldNest(a, a));
    EXPECT_TRUE(symbol_WouldNest(a, b)) << "a holds b: placing a into b nests b in itself";
    EXPECT_FALSE(symbol_WouldNest(b, a));

    // The cycle of a damaged document: b holds an instance of a.
    SymbolClass* aInB = Instance(a, {{0, 0, 0}});
    // Linked directly, without asking first whether the placement nests, which is how the test
    // gets its cycle.
    link_Add(aInB, b, LINK_SYMBOL, 0, LINK_STATE_ATTACHED);
    SymbolClass* top = Instance(a, {{0, 0, 0}});
    Pt3D lo(ENT_FAR_LIMIT, ENT_FAR_LIMIT, ENT_FAR_LIMIT), hi(-ENT_FAR_LIMIT, -ENT_FAR_LIMIT, -ENT_FAR_LIMIT);
    top->GetExtents(17, &lo, &hi);
    // The cycle adds nothing to the box: a's own line from (0, 0, 0) to (1, 1, 0) is all that
    // counts.
    ExpectNear(lo, {0, 0, 0});
    ExpectNear(hi, {1, 1, 0});
    top->Draw(1);  // ends
}

// The parameter is the encoding. Both subtypes write to the same path in the test's own temporary
// directory, one after the other.
class SymbolRecord : public ::testing::TestWithParam<signed char> {
  protected:
    std::string Path() const { return dir_.file("symbol"); }
    TempDir dir_;
};

TEST_P(SymbolRecord, ARecordReadsBackAndADefinitionIsHiddenWithIdentityMatrices) {
    for (uint8_t subType : {SYMBOL_INSTANCE, SYMBOL_DEFINITION}) {
        SCOPED_TRACE(static_cast<int>(subType));
        SymbolClass s;
        s.SetSubType(subType);
        SymbolData& d = s.Data();
        // The components differ from one another, so fields read in the wrong order would show.
        d.scale = Pt3D(2, 3, 4);
        d.rotation = Pt3D(0.5, 0.25, 30);
        d.xAxis = Pt3D(0, 1, 0);
        d.yAxis = Pt3D(-1, 0, 0);
        d.instanceMatrix.SetIdentity();
        d.instanceMatrix.Translate(1, 2, 3);
        d.inverseMatrix.SetIdentity();
        d.inverseMatrix.Translate(-1, -2, -3);
        s.SetSymbolName(std::string(100, 'n'));
        d.flipMode = 2;
        FILE* f = FIO_Open(GetParam(), FIO_OP_WRITE, Path().c_str());
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(s.WriteData(f, GetParam(), 10), ENT_READ_OK);
        // The file must be closed before it is opened again for reading, so that all of the record
        // has been written out.
        ASSERT_TRUE(FIO_Close(f, GetParam()));
        SymbolClass back;
        back.SetSubType(subType);
        f = FIO_Open(GetParam(), FIO_OP_READ, Path().c_str());
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(back.ReadData(f, GetParam()), ENT_READ_OK);
        FIO_Close(f, GetParam());
        const SymbolData& r = back.Data();
        EXPECT_EQ(r.scale, Pt3D(2, 3, 4));
        EXPECT_EQ(r.rotation, Pt3D(0.5, 0.25, 30));
        EXPECT_EQ(r.xAxis, Pt3D(0, 1, 0));
        EXPECT_EQ(r.yAxis, Pt3D(-1, 0, 0));
        // Of the 100 characters given, 79 come back: a longer name is cut without an error.
        EXPECT_EQ(back.SymbolName(), std::string(79, 'n'));
        EXPECT_EQ(r.flipMode, 2);
        // Both subtypes start with a move of (1, 2, 3) in the matrix. The instance reads it back,
        // while the definition comes back with no move at all, whatever was set before writing.
        // The x part of the move sits in row 3, column 0.
        const double tx = subType == SYMBOL_DEFINITION ? 0.0 : 1.0;
        EXPECT_DOUBLE_EQ(r.instanceMatrix.m[3][0], tx);
        EXPECT_DOUBLE_EQ(r.inverseMatrix.m[3][0], -tx);
        EXPECT_EQ(back.Flags().hiddenState, subType == SYMBOL_DEFINITION ? 1 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Encodings, SymbolRecord, ::testing::Values(FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC));

}  // namespace
}  // namespace torvex::test
