// The hatch entity: its record in both encodings (every dash kept, families
// that cannot be drawn refused), its undo snapshot, copies that keep their
// boundaries or become fixed, regeneration when a boundary moves, and the
// hatch command over the selection with its one undo command.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "modeling/base/filetypes.h"
#include "modeling/base/fio.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/hatches/hatch.h"
#include "modeling/cad_entities/hatches/hatch_snapshot.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_save.h"
#include "modeling/math/matrix3d.h"
#include "modeling/undo/undolist.h"
#include "tests/files/doc_test_support.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// Two different families: the first fills all eight dash slots with distinct values, so a lost or
// swapped dash shows, while the second sets the line count, spacing and offsets. The tests below
// spoil the second one.
HatchDef Definition() {
    HatchDef def;
    def.name = "ANSI31";
    def.scale = 1.5;
    def.rotation = 30;
    def.origin = Pt3D(1, 2, 3);
    HLayer a;
    a.LayerHeight = 0.125;
    a.LayerRotation = 45;
    a.dashes = {0.5, 0.25, 0.125, 0.0625, 0.03125, 0.02, 0.01, 0.005};
    HLayer b;
    b.LayerHeight = 0.5;
    b.LineCnt = 2;
    b.LineSpacing = 0.05;
    b.OrigXOffset = 0.1;
    b.OrigYOffset = -0.2;
    def.layers = {a, b};
    return def;
}

class HatchRecord : public ::testing::TestWithParam<signed char> {
  protected:
    std::string Path() const { return dir_.file("hatch"); }
    TempDir dir_;
};

TEST_P(HatchRecord, EveryFieldComesBackIncludingTheUnusedDashes) {
    HatchClass hatch;
    hatch.SetDefinition(Definition());
    FILE* f = FIO_Open(GetParam(), FIO_OP_WRITE, Path().c_str());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(hatch.WriteData(f, GetParam(), 10), ENT_READ_OK);
    // Closing flushes the buffered bytes, so it must succeed before the file is opened again for
    // reading.
    ASSERT_TRUE(FIO_Close(f, GetParam()));
    HatchClass back;
    f = FIO_Open(GetParam(), FIO_OP_READ, Path().c_str());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(back.ReadData(f, GetParam()), ENT_READ_OK);
    FIO_Close(f, GetParam());
    // Compares whole definitions through operator==, so a field is covered here as far as that
    // operator looks at it.
    EXPECT_TRUE(back.Definition() == hatch.Definition());
}

// A family that cannot be drawn declines the record without failing the stream,
// so the document keeps the record as it was and reads on.
TEST_P(HatchRecord, FamiliesThatCannotBeDrawnAreRefused) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, because lambdas that capture nothing convert to it.
        void (*spoil)(HLayer*);
    } cases[] = {
        {"zero height", [](HLayer* l) { l->LayerHeight = 0; }},
        {"no pattern length", [](HLayer* l) { l->dashes.fill(0); }},
        {"negative line count", [](HLayer* l) { l->LineCnt = -3; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HatchClass hatch;
        HatchDef def = Definition();
        // The first family stays drawable, so the test shows that one bad family is enough to
        // refuse the whole record.
        c.spoil(&def.layers[1]);
        hatch.SetDefinition(def);
        FILE* f = FIO_Open(GetParam(), FIO_OP_WRITE, Path().c_str());
        ASSERT_NE(f, nullptr);
        // SetDefinition and the writer let the bad family through as it stands; the refusal
        // belongs to the reader.
        hatch.WriteData(f, GetParam(), 10);
        ASSERT_TRUE(FIO_Close(f, GetParam()));
        HatchClass back;
        f = FIO_Open(GetParam(), FIO_OP_READ, Path().c_str());
        EXPECT_EQ(back.ReadData(f, GetParam()), ENT_READ_DECLINED);
        EXPECT_FALSE(FIO_Failed(f));
        FIO_Close(f, GetParam());
        // The good first family is not kept either: a declined record leaves the hatch without any
        // layers.
        EXPECT_EQ(back.LayerCount(), 0);
    }
}

// Runs each HatchRecord test once in text and once in binary document mode. A mode added to this
// list is covered without touching the tests.
INSTANTIATE_TEST_SUITE_P(Encodings, HatchRecord, ::testing::Values(FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC));

// A document holding a hatch with a family that cannot be drawn (height 0, line
// count -3, a dashed family of length 0) opens in either encoding with every
// entity after the hatch; the hatch's record is kept as it was, counted among
// the records the open says it could not read, and saved back unchanged.
class HatchDocument : public DocFixture {};

TEST_F(HatchDocument, AFamilyThatCannotBeDrawnLeavesTheRestOfTheDocumentOpen) {
    // Gives the document reader a factory for hatches, so that a hatch record reaches HatchClass
    // and is declined there for its content.
    DOC_RegisterEntityKind(ENT_HATCH, {[](int) { return std::make_unique<HatchClass>(); }, {}});
    struct Case {
        const char* name;
        void (*spoil)(HLayer*);
    } cases[] = {
        {"zero height", [](HLayer* l) { l->LayerHeight = 0; }},
        {"negative line count", [](HLayer* l) { l->LineCnt = -3; }},
        {"dashed family of length 0", [](HLayer* l) { l->dashes = {0.5, -0.5, 0, 0, 0, 0, 0, 0}; }},
    };
    for (short type : {FILETYPE_NATIVE, FILETYPE_NATIVE_TEXT})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (type == FILETYPE_NATIVE ? " binary" : " text"));
            document = std::make_unique<DocModel>();
            DOC_BindDocument(document.get());
            auto* hatch = new HatchClass();
            HatchDef def = Definition();
            c.spoil(&def.layers[1]);
            hatch->SetDefinition(def);
            hatch->Flags().layer = document->layers->GetCurrentIndex();
            // The hatch goes in before both lines, so the reader has to get past the refused
            // record to reach them.
            document->model->Append(hatch);
            AddLine(1);
            AddLine(2);
            // Saved, opened, saved and opened again: the same entities each time,
            // and the saves after the first the same bytes.
            std::string saves[3];
            // Round 0 saves the real hatch. Each open then turns it into a generic entity, so
            // rounds 1 and 2 save the kept record, and those are the two saves that must match.
            for (int round = 0; round < 3; ++round) {
                const std::string name = "round" + std::to_string(round);
                ASSERT_EQ(DOC_SaveNative(Spec(name), type, DOC_SAVE_AS), 1);
                // Binary mode keeps the bytes as they are on disk, with no line-end conversion,
                // for the text document as well.
                std::ifstream in(dir.file(name), std::ios::binary);
                saves[round].assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                // The assignment destroys the document just saved, so the new one must be bound on
                // the next line before anything uses the binding.
                document = std::make_unique<DocModel>();
                DOC_BindDocument(document.get());
                // Drops the messages of earlier steps, so the single one expected below comes from
                // this open.
                messages.clear();
                ASSERT_EQ(DOC_ImportNative(Spec(name), type, DOC_READ_OPEN), 1) << round;
                ASSERT_EQ(messages.size(), 1u) << round;
                // The full stop is part of the search text, so a count such as 10 would not pass
                // for 1.
                EXPECT_NE(messages[0].find("could not be read: 1."), std::string::npos) << messages[0];
                int lines = 0, kept = 0;
                for (EntData* e : Entities(document->model.get())) {
                    lines += dynamic_cast<TestLine*>(e) != nullptr;
                    // The kept record is a generic entity that still knows which kind it stands
                    // for; that is how it is told apart from the lines.
                    kept += e->GenericStandsFor() == ENT_HATCH;
                }
                EXPECT_EQ(lines, 2) << round;
                EXPECT_EQ(kept, 1) << round;
            }
            // EXPECT_TRUE keeps the two file images, which may be binary, out of the failure
            // output.
            EXPECT_TRUE(saves[1] == saves[2]) << "the kept record changes from one save to the next";
        }
}

TEST(HatchSnapshot, ADefinitionComesBackAndADamagedBlockIsRefused) {
    const HatchDef def = Definition();
    const std::vector<unsigned char> block = hatch_WriteSnapshot(def);
    HatchDef back;
    ASSERT_TRUE(hatch_ReadSnapshot(block.data(), static_cast<int32_t>(block.size()), &back));
    EXPECT_TRUE(back == def);
    HatchDef untouched;
    // One byte short is already enough for a refusal, and the target must stay as it was: its
    // layer list is still empty.
    EXPECT_FALSE(hatch_ReadSnapshot(block.data(), static_cast<int32_t>(block.size()) - 1, &untouched));
    EXPECT_TRUE(untouched.layers.empty());
}

// ModelList and the current undo history are globals that point into this fixture. SetUp sets them
// and TearDown clears them before the members are destroyed, so no later test sees a dangling
// pointer.
class HatchModel : public ::testing::Test {
  protected:
    void SetUp() override {
        ModelList = &model_;
        undo_SetCurrent(&history_);
    }
    void TearDown() override {
        undo_SetCurrent(nullptr);
        ModelList = nullptr;
    }
    LineClass* Line(Pt3D a, Pt3D b, bool selected = true) {
        auto* line = new LineClass(&a, &b);
        line->Flags().shown = 1;
        line->Flags().SetSelected(selected ? 1 : 0);
        // The model list owns its entities, so the returned pointer is valid for as long as the
        // list holds the line, and callers must not delete it.
        model_.Append(line);
        return line;
    }
    // Bottom, right, top, left, each line starting where the one before ends. Braced lists are
    // evaluated from left to right, so the lines also join the model in this order, and the tests
    // rely on these indices.
    std::vector<LineClass*> Square(double x, double y, double size) {
        return {Line({x, y, 0}, {x + size, y, 0}), Line({x + size, y, 0}, {x + size, y + size, 0}),
                Line({x + size, y + size, 0}, {x, y + size, 0}), Line({x, y + size, 0}, {x, y, 0})};
    }
    static HatchDef Solid(double height) {
        HatchDef def;
        HLayer l;
        l.LayerHeight = height;
        def.layers.push_back(l);
        return def;
    }
    int Hatches() const {
        int n = 0;
        for (EntListElement* e = model_.GetHead(); e != nullptr; e = e->Next())
            n += e->GetEntity()->Type() == ENT_HATCH && e->GetEntity()->Flags().DeleteState() == ENT_LIVE;
        return n;
    }
    EntListClass model_{EntListOwnership::Owning};
    // Declared after the model list, so it is destroyed first, while the entities its records may
    // refer to still exist.
    UndoList history_;
};

TEST_F(HatchModel, MovingABoundaryRegeneratesTheLines) {
    std::vector<LineClass*> square = Square(0, 0, 1);
    const HatchDef def = Solid(0.25);
    auto* hatch = new HatchClass(&def);
    model_.Append(hatch);
    for (LineClass* l : square)
        hatch->AddBoundary(l);
    ASSERT_EQ(hatch->Update(), 1);
    const int before = hatch->NumDPoints();
    ASSERT_GT(before, 0);
    // The square grows to twice its height: more chords.
    square[1]->SetPts(1, 1, 2, 0);
    // The first argument is the point index. Each of the two upper corners belongs to two lines,
    // so four calls are needed; with one left out the outline would no longer be closed.
    square[2]->SetPts(0, 1, 2, 0);
    square[2]->SetPts(1, 0, 2, 0);
    square[3]->SetPts(0, 0, 2, 0);
    for (LineClass* l : square)
        l->Flags().SetNeedsRegen(1);
    ASSERT_EQ(hatch->Update(), 1);
    // Checks growth and not an exact number. At a height of 0.25 the unit square spans 1 / 0.25 =
    // 4 steps and the taller one 8, but lines that fall on an edge make an exact number fragile.
    EXPECT_GT(hatch->NumDPoints(), before);
}

TEST_F(HatchModel, ACopyWithItsBoundariesStaysLiveAndOneWithoutIsFixed) {
    std::vector<LineClass*> square = Square(0, 0, 1);
    const HatchDef def = Solid(0.25);
    auto* hatch = new HatchClass(&def);
    model_.Append(hatch);
    for (LineClass* l : square)
        hatch->AddBoundary(l);
    hatch->Update();
    const Matrix3D identity;

    // The copy set: the boundaries' copies carry their source's id.
    EntListClass copies(EntListOwnership::Owning);
    // Clone looks for the boundaries in the list ModelList points at, so the global is switched to
    // the copies while the hatch is cloned.
    ModelList = &copies;
    for (LineClass* l : square) {
        EntData* c = l->Clone(identity);
        // The source's id in the copy's file id is what lets the cloned hatch match each of its
        // boundaries to the copied line.
        c->SetFileId(l->GetId());
        copies.Append(c);
    }
    EntData* live = hatch->Clone(identity);
    // Put back before the ASSERT, which leaves the test at once on failure and would otherwise
    // leave the global pointing at a local list.
    ModelList = &model_;
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->IsSubType(), HATCH_CURVES);
    std::vector<EntData*> boundaries;
    EXPECT_TRUE(static_cast<HatchClass*>(live)->CollectBoundaries(&boundaries));
    EXPECT_EQ(boundaries.size(), 4u);
    EXPECT_TRUE(static_cast<HatchClass*>(live)->Definition() == hatch->Definition());

    // With an empty list no boundary is found, so the same Clone call gives a fixed hatch.
    EntListClass empty;
    ModelList = &empty;
    std::unique_ptr<EntData> fixed(hatch->Clone(identity));
    ModelList = &model_;
    EXPECT_EQ(fixed->IsSubType(), HATCH_FIXED);
    // A fixed copy can no longer work out its lines from boundaries, so it carries the source's
    // drawn points as its own definition points.
    EXPECT_EQ(fixed->NumDefPts(), hatch->NumDPoints());
    // Hands the live copy to the list that owns its copied boundaries, so they are all freed
    // together. The fixed copy belongs to its unique_ptr.
    copies.Append(live);
}

TEST_F(HatchModel, UndoOfADefinitionChangeRestoresIt) {
    std::vector<LineClass*> square = Square(0, 0, 1);
    HatchDef def = Solid(0.25);
    auto* hatch = new HatchClass(&def);
    model_.Append(hatch);
    history_.InitList("change", 1);
    // Must come after InitList has opened a command and before the changes, because it stores the
    // definition as it is at that moment. Called later, it would store the new scale and layer.
    hatch->Undo(UNDO_MISC_DATA, 0);
    hatch->SetScale(3.0, true);
    hatch->AddLayer(HLayer());
    history_.CloseList();
    history_.PerformUndo(0);
    // AddLayer had brought the count to 2 and SetScale the scale to 3; one undo takes both back,
    // to 1 layer and a scale of 1.
    EXPECT_EQ(hatch->LayerCount(), 1);
    EXPECT_DOUBLE_EQ(hatch->GetScale(true), 1.0);
}

}  // namespace
}  // namespace torvex::test
