// The line-pattern section of documents: the patterns the written entities
// use travel with their indices, and the reader renumbers the pens of the
// document's entities to the table of the program reading it, by whole name;
// the writer never changes the model.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "modeling/base/fio.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/drafting/patterns/pattern_document.h"
#include "modeling/drafting/patterns/pattern_table.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// Writes a document's pattern section under one pattern table and reads it back under another, in
// text and in binary mode. The table is global, so calling Table between Write and Read turns the
// writing program into the reading one. The test keeps ownership of the entities; the list given
// to Read holds raw pointers to them, through which their pens are renumbered, and is Reset at the
// end.
std::unique_ptr<EntData> Line(uint8_t pattern) {
    auto e = std::make_unique<EntData>();
    e->SetType(9);
    e->Pen().SetPattern(pattern);
    return e;
}

// The parameter is the FIO mode. Opening, writing or reading, and closing must all be given the
// same one.
class PatternDocument : public ::testing::TestWithParam<signed char> {
  protected:
    void TearDown() override { pattern_FreeTable(); }
    void Table(const std::string& text) {
        WriteFileBytes(dir_.file("voda.lin"), text);
        pattern_InitTableFrom(dir_.file("voda.lin"));
    }
    bool Write(const std::vector<EntData*>& entities) {
        FILE* f = FIO_Open(GetParam(), FIO_OP_WRITE, dir_.file("section").c_str());
        if (f == nullptr)
            return false;
        const bool ok = pattern_WriteDocument(f, GetParam(), entities);
        // The close stands first in the condition so that the file is closed even when writing
        // failed; a failed close also counts as a failed write.
        return FIO_Close(f, GetParam()) && ok;
    }
    int Read(EntListClass* entities, std::string* error) {
        FILE* f = FIO_Open(GetParam(), FIO_OP_READ, dir_.file("section").c_str());
        // -1 keeps a file that did not open apart from the reader's own results, 1 for success and
        // 0 for a refused section.
        if (f == nullptr)
            return -1;
        const int result = pattern_ReadDocument(f, GetParam(), entities, error);
        FIO_Close(f, GetParam());
        return result;
    }
    TempDir dir_;
};

// Patterns 1 to 5 of the writing program.
constexpr const char* kWriter =
    "ONE,1\nA,1,-1\nTWO,2\nA,2,-2\nDASH,3\nA,3,-3\nFOUR,4\nA,4,-4\nFIVE,5\nA,5,-5\n";
// The reader has the name of pattern 3 at 7 and that of 5 at 5; DASHDOT
// comes before DASH, which a match by prefix would take.
constexpr const char* kReader =
    "DASHDOT,x\nA,9,-9\nPAT-B,x\nA,1,-1\nPAT-C,x\nA,1,-1\nPAT-D,x\nA,1,-1\nFIVE,5\nA,5,-5\nPAT-F,x\nA,1,-"
    "1\nDASH,3\nA,3,-3\n";

// DASH is 3 for the writer and 7 for the reader, so a and c go from 3 to 7, while FIVE is 5 in
// both tables and b stays. Pattern 0, the solid line, is not renumbered.
TEST_P(PatternDocument, PensOfTheDocumentAreRenumberedToTheReadingTable) {
    Table(kWriter);
    auto a = Line(3), b = Line(5), c = Line(3), solid = Line(0);
    ASSERT_TRUE(Write({a.get(), b.get(), c.get(), solid.get()}));
    Table(kReader);
    ASSERT_EQ(pattern_FindExact("DASH"), 7);
    EntListClass list;
    for (EntData* e : {a.get(), b.get(), c.get(), solid.get()})
        list.Append(e);
    std::string error;
    ASSERT_EQ(Read(&list, &error), 1) << error;
    EXPECT_EQ(a->Pen().GetPattern(), 7);
    EXPECT_EQ(b->Pen().GetPattern(), 5);
    EXPECT_EQ(c->Pen().GetPattern(), 7);
    EXPECT_EQ(solid->Pen().GetPattern(), 0);
    list.Reset();
}

TEST_P(PatternDocument, APatternTheReaderLacksIsAddedAndAFullTableGivesTheSolidLine) {
    Table(kWriter);
    auto four = Line(4);
    ASSERT_TRUE(Write({four.get()}));
    EntListClass list;
    list.Append(four.get());
    // OTHER takes index 1, so the missing FOUR is added at 2 together with its values.
    Table("OTHER,o\nA,1,-1\n");
    ASSERT_EQ(Read(&list, nullptr), 1);
    EXPECT_EQ(four->Pen().GetPattern(), 2);
    EXPECT_EQ(pattern_FindExact("FOUR"), 2);
    EXPECT_EQ(pattern_Entry(2)->values[1], -4);

    std::string full;
    // One entry fewer than the table size, because the solid line already takes index 0. That
    // leaves no slot for FOUR.
    for (int i = 1; i < PATTERN_TABLE_SIZE; ++i)
        full += "P" + std::to_string(i) + ",p\nA,1,-1\n";
    Table(full);
    // The first reading changed this pen to 2. It is set back to 4, the index the section file was
    // written with, before the same file is read again.
    four->Pen().SetPattern(4);
    ASSERT_EQ(Read(&list, nullptr), 1);
    EXPECT_EQ(four->Pen().GetPattern(), 0);
    list.Reset();
}

// The writer's table ends at 5, so 40 names nothing. Writing must leave the pen at 40; only the
// reading turns it into 0, and the valid pen 2 beside it keeps its pattern.
TEST_P(PatternDocument, APenNamingAnEmptySlotIsWrittenUnchangedAndReadAsSolid) {
    Table(kWriter);
    auto empty = Line(40), used = Line(2);
    ASSERT_TRUE(Write({empty.get(), used.get()}));
    EXPECT_EQ(empty->Pen().GetPattern(), 40) << "saving changed the model";
    EntListClass list;
    list.Append(empty.get());
    list.Append(used.get());
    ASSERT_EQ(Read(&list, nullptr), 1);
    EXPECT_EQ(empty->Pen().GetPattern(), 0);
    EXPECT_EQ(used->Pen().GetPattern(), 2);
    list.Reset();
}

TEST_P(PatternDocument, ADamagedSectionIsRefusedAndRenumbersNothing) {
    Table(kWriter);
    auto three = Line(3);
    ASSERT_TRUE(Write({three.get()}));
    std::string bytes = ReadFileBytes(dir_.file("section"));
    // Half of the section is cut off. The pen must still be 3 afterwards, although the reading
    // table has DASH at 7, so nothing may be renumbered before the section has proved complete.
    WriteFileBytes(dir_.file("section"), bytes.substr(0, bytes.size() / 2));
    Table(kReader);
    EntListClass list;
    list.Append(three.get());
    std::string error;
    EXPECT_EQ(Read(&list, &error), 0);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(three->Pen().GetPattern(), 3);
    list.Reset();
}

INSTANTIATE_TEST_SUITE_P(Encodings, PatternDocument, ::testing::Values(FIO_MODE_TEXT, FIO_MODE_BINARY));

}  // namespace
}  // namespace torvex::test
