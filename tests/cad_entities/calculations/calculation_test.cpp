// The calculation entity: its two texts round-trip in every encoding, an
// absent text stays absent, a version of 0 and a stored length beyond the
// record's block decline the record while the reader stays in step, undo of
// a change brings the old texts back (an absent name as absent), and the
// catalogue's insert and change are undo commands of their own.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "modeling/base/fio.h"
#include "modeling/cad_entities/calculations/calculation.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/undo/undolist.h"
#include "tests/cad_entities/curves/record_round_trip.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

constexpr signed char kModes[] = {FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC, FIO_MODE_TEXT, FIO_MODE_BINARY};

std::string EntityName(CalculationClass& c) {
    char buffer[256] = {};
    const char* name = c.GetName(buffer, sizeof buffer);
    return name != nullptr ? name : "";
}

TEST(CalculationRecord, KeepsBothTextsOrTheirAbsenceInEveryEncoding) {
    struct Case {
        std::optional<std::string> name, expression;
    };
    const Case cases[] = {
        {"Bolt length", "2*d + 3.5"},
        {std::nullopt, "x"},
        {"only a name", std::nullopt},
        {std::nullopt, std::nullopt},
        {"", ""},
    };
    TempDir dir;
    for (const Case& c : cases) {
        for (signed char mode : kModes) {
            SCOPED_TRACE(std::to_string(mode) + " " + c.name.value_or("(none)"));
            CalculationClass written;
            written.SetTexts(c.name, c.expression);
            CalculationClass read;
            RecordRoundTrip(
                dir.file("calc"), mode, [&](FILE* f) { EXPECT_EQ(written.WriteData(f, mode, 6), 101); },
                [&](FILE* f) { EXPECT_EQ(read.ReadData(f, mode), 101); });
            EXPECT_EQ(read.Name(), c.name);
            EXPECT_EQ(read.Expression(), c.expression);
        }
    }
}

TEST(CalculationRecord, ReadsNothingInPlainMode) {
    CalculationClass c;
    EXPECT_EQ(c.ReadData(nullptr, FIO_MODE_PLAIN), 100);
}

// A hand-made record: version, then name and expression as stored lengths
// with the bytes that follow.
void WriteRecord(FILE* out, signed char mode, int16_t version, int32_t nameLength, const std::string& name) {
    const long start = FIO_BeginBlock(out, mode);
    FIO_WriteShort(out, mode, version);
    if (version > 0) {
        FIO_WriteLong(out, mode, nameLength);
        FIO_WriteBytes(out, mode, name.c_str(), name.size() + 1);
        FIO_WriteLong(out, mode, 2);
        FIO_WriteBytes(out, mode, "e", 2);
    }
    FIO_EndBlock(out, mode, start);
}

// Version 0 and stored lengths that do not fit the block (or are negative)
// decline the record and step over its block, so the record after it reads;
// a version above 1 reads as version 1.
TEST(CalculationRecord, DamagedRecordsAreSteppedOverAndTheNextOneReads) {
    struct Case {
        const char* what;
        int16_t version;
        int32_t nameLength;
        int result;
    };
    const Case cases[] = {
        {"version 0", 0, 0, 100},
        {"length past the block", 1, 0x7FFFFFF0, 100},
        {"negative length", 1, -5, 100},
        {"a later version", 3, 4, 101},
    };
    TempDir dir;
    for (const Case& c : cases) {
        for (signed char mode : {FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC}) {
            SCOPED_TRACE(std::string(c.what) + " " + std::to_string(mode));
            CalculationClass damaged, next;
            RecordRoundTrip(
                dir.file("bad"), mode,
                [&](FILE* f) {
                    WriteRecord(f, mode, c.version, c.nameLength, "abc");
                    CalculationClass("n", "1+1", nullptr).WriteData(f, mode, 6);
                },
                [&](FILE* f) {
                    EXPECT_EQ(damaged.ReadData(f, mode), c.result);
                    EXPECT_EQ(next.ReadData(f, mode), 101);
                });
            if (c.result == 101) {
                EXPECT_EQ(damaged.Name(), "abc");
                EXPECT_EQ(damaged.Expression(), "e");
            } else {
                EXPECT_FALSE(damaged.Name().has_value());
            }
            EXPECT_EQ(next.Name(), "n");
            EXPECT_EQ(next.Expression(), "1+1");
        }
    }
}

TEST(Calculation, AFilledOneHasOnePointAtTheOriginAndTheLabelAsItsName) {
    CalculationClass c("w", "3*h", "Width");
    EXPECT_EQ(c.Type(), ENT_CALCULATION);
    ASSERT_EQ(c.NumDefPts(), 1);
    EXPECT_EQ(c.RefPts(0), Pt3D(0, 0, 0));
    EXPECT_EQ(EntityName(c), "Width");
    CalculationClass empty;
    EXPECT_EQ(empty.NumDefPts(), 0);
    empty.Draw(1);  // nothing to draw without a point
}

// The catalogue inserts a calculation and changes it, each one undo command;
// undoing the change brings back the old expression and label, redo the new,
// and undoing the insert takes the calculation away. An undo action outside
// 1..15 is logged and records nothing.
TEST(CalculationCatalogue, InsertAndChangeAreUndoneAndRedone) {
    EntListClass model(EntListOwnership::Owning);
    EntListClass* saved = ModelList;
    ModelList = &model;
    UndoList history;
    undo_SetCurrent(&history);
    EXPECT_EQ(calculation_Insert("w", nullptr, "Width"), nullptr);
    CalculationClass* c = calculation_Insert("w", "3*h", "Width");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(history.CountUndo(), 1);
    EXPECT_EQ(calculation_FindByName("w"), c);
    EXPECT_EQ(calculation_Change("nothing", "1", "x"), 0);
    EXPECT_EQ(calculation_Change("w", "4*h", "Wider"), 1);
    EXPECT_EQ(history.CountUndo(), 2);
    EXPECT_EQ(c->Expression(), "4*h");
    EXPECT_EQ(EntityName(*c), "Wider");
    history.PerformUndo(0);
    EXPECT_EQ(c->Expression(), "3*h");
    EXPECT_EQ(EntityName(*c), "Width");
    history.PerformRedo();
    EXPECT_EQ(c->Expression(), "4*h");
    history.PerformUndo(0);
    history.PerformUndo(0);
    EXPECT_NE(c->Flags().deleteState, ENT_LIVE);
    EXPECT_EQ(calculation_FindByName("w"), nullptr);
    {
        LogCapture log;
        EXPECT_EQ(c->Undo(0, 0), 0);
        EXPECT_EQ(c->Undo(16, 0), 0);
        EXPECT_TRUE(log.Contains("UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE"));
    }
    undo_SetCurrent(nullptr);
    history.Clear();
    ModelList = saved;
    model.Clear(1);
}

// Undo of a text change on a calculation without a name puts back the absent name.
TEST(CalculationCatalogue, UndoKeepsAnAbsentNameAbsent) {
    EntListClass model(EntListOwnership::Owning);
    EntListClass* saved = ModelList;
    ModelList = &model;
    UndoList history;
    undo_SetCurrent(&history);
    auto* c = new CalculationClass();
    c->SetTexts(std::nullopt, "1");
    ASSERT_TRUE(model.Append(c));
    {
        UndoCommandScope command("change");
        c->Undo(UNDO_MISC_DATA, 0);
        c->SetTexts("given", "2");
    }
    history.PerformUndo(0);
    EXPECT_FALSE(c->Name().has_value());
    EXPECT_EQ(c->Expression(), "1");
    undo_SetCurrent(nullptr);
    history.Clear();
    ModelList = saved;
    model.Clear(1);
}

}  // namespace
}  // namespace torvex::test
