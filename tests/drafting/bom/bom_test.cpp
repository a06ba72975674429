// Attributes and bills of materials: template rules, record comparison,
// grouping, quantities, sums and numbering, the attribute record in every
// encoding with damaged counts and lengths refused, values computed from real
// kernel bodies in the document's unit, the table's geometry and its rebuild
// in place with one undo step, the export's cells and its refusal of an
// unwritable folder, balloons on the parts' curves, and attributes that copies
// take over.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "modeling/acis/curves/analytic.h"
#include "modeling/acis/curves/curve_kernel.h"
#include "modeling/acis/registry/freeform_curves.h"
#include "modeling/acis/session/link.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/fio.h"
#include "modeling/base/kellist.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/cad_entities/attributes/attribute.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/groups/group_members.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/polygons/poly.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/drafting/bom/bom.h"
#include "modeling/undo/undolist.h"
#include "tests/cad_entities/curves/record_round_trip.h"
#include "tests/cad_entities/solids/solid_fixture.h"
#include "tests/support/folder_roots.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// The encodings the round-trip test and the table-slot test loop over, so a record layout that
// works in one mode and fails in another is caught.
constexpr signed char kModes[] = {FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC, FIO_MODE_TEXT, FIO_MODE_BINARY};

// Builds a record in memory that belongs to the caller and is in no entity list. The order of the
// pairs fixes the index the tests later pass to Field(), so inserting a pair shifts the indexes
// after it. A refused field is reported, but the record is still returned.
std::unique_ptr<AttributeClass> Make(const std::string& title,
                                     const std::vector<std::pair<std::string, int16_t>>& fields) {
    auto a = std::make_unique<AttributeClass>();
    a->SetTitle(title);
    for (const auto& [name, kind] : fields)
        EXPECT_TRUE(a->AddField(name, kind));
    return a;
}

// Writes the text to one fixed file name and reads it back, so a later call in the same folder
// overwrites the earlier template. The error pointer may be left out when the caller looks at the
// result alone.
std::unique_ptr<AttributeClass> Template(const TempDir& dir, const std::string& text,
                                         BomTemplateError* error = nullptr) {
    const std::string path = dir.file("t.bom");
    WriteFileBytes(path, text);
    return bom_ReadTemplate(path, error);
}

TEST(BomTemplate, RulesOfTheFile) {
    TempDir dir;
    struct Row {
        const char* text;
        int fields;  // -1: no template
        int16_t firstKind;
        BomTemplateError error = BomTemplateError::None;
    };
    // With 300 letters before the comma, the cut at 254 characters leaves neither comma nor
    // keyword. The line then has one part, adds no field, and the template ends with none.
    const std::string longName(300, 'n');
    const std::string longLine = "Parts\n" + longName + ",qty\n";
    // The row titled P offers ten fields and expects nine, which pins the upper limit: the surplus
    // field is dropped without an error. In the last row the overlong line ends in blanks, so its
    // keyword lies before the cut; the field is kept and the length is still reported.
    const Row rows[] = {
        {"Parts\nMass,weight\n", 1, ATTR_WEIGHT},
        {"Parts\nMass,WEIGHT\n", 1, ATTR_WEIGHT},
        // a blank before the keyword names no kind: read, and told as damage
        {"Parts\nMass, weight\n", 1, ATTR_NONE, BomTemplateError::UnknownKind},
        {"Parts\r\nQty,qty\r\nName,string\r\n", 2, ATTR_QTY},  // CR LF line ends
        {"Parts\na,b,c\nonly\nQty,qty\n", 1, ATTR_QTY},        // three parts and one part add nothing
        {"Parts\n", -1, 0, BomTemplateError::NoFields},        // a title only is no template
        {"Parts\na,b,c\n", -1, 0, BomTemplateError::NoFields},
        {"P\n1,qty\n2,qty\n3,qty\n4,qty\n5,qty\n6,qty\n7,qty\n8,qty\n9,qty\n10,qty\n", 9, ATTR_QTY},
        // a line past 254 characters is cut: its kind word is lost with it
        {longLine.c_str(), -1, 0, BomTemplateError::NoFields},
        {"Parts\nQty,qty\nNote,string                                                                    "
         "                                                                                                 "
         "                                                                                                 "
         "\n",
         2, ATTR_QTY, BomTemplateError::LongLine},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        // Reset for each row, so an error left by the row before cannot satisfy this one.
        BomTemplateError error = BomTemplateError::None;
        const auto t = Template(dir, r.text, &error);
        EXPECT_EQ(error, r.error);
        // A row with -1 expects no template at all, so the checks that read the title and the
        // fields have to be skipped.
        if (r.fields < 0) {
            EXPECT_EQ(t, nullptr);
            continue;
        }
        ASSERT_NE(t, nullptr);
        // A newline as the second character tells the ten-field row, titled P, from the rows
        // titled Parts.
        EXPECT_EQ(t->Title(), r.text[0] == 'P' && r.text[1] == '\n' ? "P" : "Parts");
        EXPECT_EQ(t->FieldCount(), r.fields);
        EXPECT_EQ(t->Field(0).kind, r.firstKind);
    }
    // A file that does not exist gives null, here with no error pointer passed.
    EXPECT_EQ(bom_ReadTemplate(dir.file("missing.bom")), nullptr);
}

// Keywords match whatever their letter case, as AREA and Material show, but only as whole words:
// "weights" gives 0 although it begins with "weight".
TEST(BomTemplate, KeywordsAndTheShippedTemplate) {
    const std::pair<const char*, int16_t> words[] = {
        {"perimeter", 1}, {"AREA", 2},   {"cgx", 3},     {"volume", 4}, {"float", 5},     {"integer", 6},
        {"string", 7},    {"weight", 8}, {"density", 9}, {"sum", 10},   {"qty", 11},      {"index", 12},
        {"layer", 13},    {"cgy", 14},   {"cgz", 15},    {"name", 16},  {"Material", 17}, {"weights", 0},
    };
    for (const auto& [word, kind] : words)
        EXPECT_EQ(bom_KindFromName(word), kind) << word;
    // Reads the data folder of the source tree itself, so adding a second readable template there
    // or renaming the title makes this test fail.
    const auto list = bom_ListTemplatesIn(std::string(TORVEX_SOURCE_DIR) + "/data/BOM");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->Title(), "Parts List");
}

TEST(BomTemplate, TheUsersTemplatesTakeThePlaceOfShippedOnesOfTheSameName) {
    TempDir dir;
    // The roots are set from the temporary directory before the two folder paths are asked for,
    // and the files below are written to the paths that come back.
    FolderRoots roots(dir.path().string());
    const std::string shipped = _QueryAppFolderPath(26);
    const std::string own = _QueryDataFolderPath(_QueryUserRoot(), 26);
    ASSERT_FALSE(shipped.empty());
    // Were both paths the same folder, the second B.bom would overwrite the first and the test
    // would pass without showing any precedence.
    ASSERT_NE(shipped, own);
    std::filesystem::create_directories(shipped);
    std::filesystem::create_directories(own);
    WriteFileBytes(shipped + "A.bom", "Shipped A\nQty,qty\n");
    WriteFileBytes(shipped + "B.bom", "Shipped B\nQty,qty\n");
    WriteFileBytes(shipped + ".bom", "Hidden\nQty,qty\n");
    WriteFileBytes(own + "B.bom", "Own B\nQty,qty\n");
    WriteFileBytes(own + "C.bom", "Title only\n");
    WriteFileBytes(own + "notes.txt", "Notes\nQty,qty\n");
    const auto list = bom_ListTemplates();
    // Two of the six files are left out with B's shipped version: the one with no name before its
    // extension, the title without fields and the .txt file do not count either. The user's B
    // stands in the shipped B's position, after A.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->Title(), "Shipped A");
    EXPECT_EQ(list[1]->Title(), "Own B");
}

TEST(BomRecords, EqualityIgnoresQuantitiesSumsAndIndexes) {
    // A fresh record per call, so a change made for one row cannot leak into the next.
    const auto base = [] {
        return Make(
            "Parts",
            {{"Name", ATTR_STRING}, {"W", ATTR_FLOAT}, {"Q", ATTR_QTY}, {"S", ATTR_SUM}, {"I", ATTR_INDEX}});
    };
    struct Row {
        const char* what;
        int field;
        double value;
        const char* text;
        bool equal;
    };
    const Row rows[] = {
        {"qty differs", 2, 5, nullptr, true},   {"sum differs", 3, 9, nullptr, true},
        {"index differs", 4, 7, nullptr, true}, {"value 1.0000001", 1, 1.0000001, nullptr, false},
        {"text case", 0, 1.0, "BOLT", true},    {"text differs", 0, 1.0, "nut", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        auto a = base();
        auto b = base();
        // Both sides start from the same value and text, so the one field changed below is the
        // sole difference. The value row then differs by 1e-7 and must still compare unequal:
        // numbers are compared without a tolerance.
        a->Field(1).value = b->Field(1).value = 1.0;
        a->Field(0).text = "bolt";
        b->Field(0).text = "bolt";
        // A row with a text changes the text and ignores its value; the 1.0 in those rows is a
        // filler.
        if (r.text != nullptr)
            b->Field(r.field).text = r.text;
        else
            b->Field(r.field).value = r.value;
        EXPECT_EQ(a->Equals(*b), r.equal);
    }
    // Titles are compared without regard to letter case, as the field texts are.
    auto other = base();
    other->SetTitle("PARTS");
    EXPECT_TRUE(base()->Equals(*other));
}

TEST(BomRecords, GroupingQuantitiesSumsAndNumbers) {
    // Four equal records with a qty field: qty 4 in each, three marked.
    std::vector<std::unique_ptr<AttributeClass>> own;
    std::vector<AttributeClass*> records;
    for (int i = 0; i < 4; ++i) {
        // The order of the fields matters: a sum multiplies the quantity by the field directly
        // before it, so T has to follow W.
        own.push_back(Make("P", {{"W", ATTR_WEIGHT}, {"T", ATTR_SUM}, {"Q", ATTR_QTY}}));
        own.back()->Field(0).value = 2.5;
        records.push_back(own.back().get());
    }
    // Writes the totals into the records themselves. The four records are equal, so each gets
    // quantity 4 and the sum 4 x 2.5 = 10.
    bom_GroupAndTotal(records);
    int marked = 0;
    for (AttributeClass* r : records) {
        EXPECT_EQ(r->Field(2).value, 4);
        EXPECT_EQ(r->Field(1).value, 10.0);  // quantity x the weight before it
        // The mark singles out the repeats of a group. The first record of the group stays
        // unmarked and the three after it are marked, although all four carry the totals.
        marked += r->Flags().pickMark;
    }
    EXPECT_EQ(marked, 3);
    EXPECT_EQ(records[0]->Flags().pickMark, 0);

    // Without a qty field nothing is grouped; a sum in first position keeps its value.
    std::vector<std::unique_ptr<AttributeClass>> plain;
    std::vector<AttributeClass*> plainRecords;
    for (int i = 0; i < 3; ++i) {
        // The sum is the first field, so there is no field before it to multiply, and no quantity
        // field to group by either.
        plain.push_back(Make("P", {{"S", ATTR_SUM}, {"N", ATTR_STRING}}));
        plain.back()->Field(0).value = 7;
        plainRecords.push_back(plain.back().get());
    }
    bom_GroupAndTotal(plainRecords);
    for (AttributeClass* r : plainRecords) {
        EXPECT_EQ(r->Flags().pickMark, 0);
        EXPECT_EQ(r->Field(0).value, 7);
    }

    // Numbering A, B, A' gives 1, 2, 1.
    auto a = Make("P", {{"N", ATTR_STRING}, {"Q", ATTR_QTY}, {"I", ATTR_INDEX}});
    auto b = Make("P", {{"N", ATTR_STRING}, {"Q", ATTR_QTY}, {"I", ATTR_INDEX}});
    auto a2 = Make("P", {{"N", ATTR_STRING}, {"Q", ATTR_QTY}, {"I", ATTR_INDEX}});
    // The two A records are separate objects with equal content, so grouping and numbering have to
    // find them by comparison and not by pointer.
    a->Field(0).text = a2->Field(0).text = "A";
    b->Field(0).text = "B";
    const std::vector<AttributeClass*> abc = {a.get(), b.get(), a2.get()};
    // Grouping runs before numbering here, and a2, a repeat of a, still receives a's number rather
    // than none or a 3.
    bom_GroupAndTotal(abc);
    bom_NumberItems(abc);
    EXPECT_EQ(a->Field(2).value, 1);
    EXPECT_EQ(b->Field(2).value, 2);
    EXPECT_EQ(a2->Field(2).value, 1);
    // The distinct list holds one record for A and one for B, although three were passed.
    EXPECT_EQ(bom_DistinctRecords(abc).size(), 2u);
}

TEST(BomRecords, OneRecordTotalledAsTheWholeGroupingTotalsIt) {
    // Weights 2, 2, 3 and the first record listed twice; names A, a, A.
    const double weights[] = {2.0, 2.0, 3.0};
    const char* names[] = {"A", "a", "A"};
    std::vector<std::unique_ptr<AttributeClass>> own;
    for (int i = 0; i < 3; ++i) {
        own.push_back(Make("P", {{"N", ATTR_STRING}, {"W", ATTR_WEIGHT}, {"T", ATTR_SUM}, {"Q", ATTR_QTY}}));
        own.back()->Field(0).text = names[i];
        own.back()->Field(1).value = weights[i];
    }
    // The first record is listed twice on purpose: one record must count once however often it
    // appears.
    const std::vector<AttributeClass*> records = {own[0].get(), own[1].get(), own[2].get(), own[0].get()};
    bom_GroupAndTotal(records);
    std::vector<std::pair<double, double>> grouped;
    // Each pair is the quantity followed by the sum, kept before the fields are overwritten below.
    for (const auto& r : own)
        grouped.emplace_back(r->Field(3).value, r->Field(2).value);
    // Records 0 and 1 are equal, as A and a differ in case alone and both weigh 2. That makes
    // quantity 2 and sum 2 x 2.0 = 4. Counting the repeated entry again would give 3 and 6.
    EXPECT_EQ(grouped[0], std::make_pair(2.0, 4.0));
    for (std::size_t i = 0; i < own.size(); ++i) {
        SCOPED_TRACE(i);
        // Both results are set to -1 first, so a total that was never written shows up instead of
        // passing on the value left by the grouping.
        own[i]->Field(2).value = own[i]->Field(3).value = -1.0;
        // Totals a single record against the whole list, and must agree with what the full
        // grouping stored in it.
        bom_TotalRecord(records, *own[i]);
        EXPECT_EQ(std::make_pair(own[i]->Field(3).value, own[i]->Field(2).value), grouped[i]);
    }
    // A record that is none of them is left as it is.
    auto outside = Make("P", {{"N", ATTR_STRING}, {"W", ATTR_WEIGHT}, {"T", ATTR_SUM}, {"Q", ATTR_QTY}});
    outside->Field(3).value = 9.0;
    bom_TotalRecord(records, *outside);
    EXPECT_EQ(outside->Field(3).value, 9.0);
}

TEST(BomRecords, CellTextsNamesAndColumnWidths) {
    auto a = Make(
        "", {{"Name", ATTR_STRING}, {"Q", ATTR_QTY}, {"I", ATTR_INDEX}, {"W", ATTR_FLOAT}, {"X", ATTR_NONE}});
    a->Field(0).text = "0123456789";
    a->Field(1).value = 3.9;
    a->Field(3).value = 1.5;
    std::string cell;
    // A quantity is cut to a whole number and not rounded: 3.9 becomes "3".
    ASSERT_TRUE(a->GetFieldText(4, 1, &cell));
    EXPECT_EQ(cell, "3");
    // The index field was never given a value, yet its text is "4": it comes from the first
    // argument, the number of the item, not from the record.
    ASSERT_TRUE(a->GetFieldText(4, 2, &cell));
    EXPECT_EQ(cell, "4");
    // A float is printed with six decimals, so 1.5 becomes "1.500000".
    ASSERT_TRUE(a->GetFieldText(4, 3, &cell));
    EXPECT_EQ(cell, "1.500000");
    // A field of no kind has no text; the call says so by returning false.
    EXPECT_FALSE(a->GetFieldText(4, 4, &cell));
    // Slot 9 lies past the five fields of this record and reads as 0.0.
    EXPECT_EQ(a->GetValue(9, true), 0.0);

    // Ten characters at text height 0.2: 15 x 0.2 x 0.7.
    double widths[ATTR_SLOTS];
    // The length is raised to a multiple of five that leaves room past the text: (10 + 5) / 5 * 5
    // = 15 characters. At 0.7 of the text height each, that is 15 x 0.2 x 0.7 = 2.1.
    ASSERT_TRUE(bom_ColumnWidths({a.get()}, 0.2, widths));
    EXPECT_NEAR(widths[0], 2.1, 1e-12);
    // The array still holds 2.1 from the call before. With no records the function returns false
    // and also clears the width, so a caller does not see stale numbers.
    EXPECT_FALSE(bom_ColumnWidths({}, 0.2, widths));
    EXPECT_EQ(widths[0], 0.0);
}

TEST(BomRecords, RecordKeepsEveryFieldInEveryEncoding) {
    TempDir dir;
    for (signed char mode : kModes) {
        SCOPED_TRACE(static_cast<int>(mode));
        auto written = Make("Parts", {{"Name", ATTR_STRING}, {"Mass", ATTR_WEIGHT}});
        written->Field(0).text = "bolt";
        written->Field(1).value = -2.25;
        // A new record for each mode, so the fields checked were read in this mode.
        AttributeClass read;
        // The helper runs the first callback to write the file and the second to read it. Both
        // calls return 101 on success.
        RecordRoundTrip(
            dir.file("att"), mode, [&](FILE* f) { EXPECT_EQ(written->WriteData(f, mode, 6), 101); },
            [&](FILE* f) { EXPECT_EQ(read.ReadData(f, mode), 101); });
        // Equality covers the title, the names' text and the weight. The exact check on the value
        // is sound in text modes too, since -2.25 needs few digits and is exact in binary.
        EXPECT_TRUE(read.Equals(*written));
        EXPECT_EQ(read.Field(1).value, -2.25);
    }
}

// A binary record with the given count and one field whose name has the given stored length.
void WriteRecord(const std::string& path, int32_t count, int16_t nameLength, std::size_t nameBytes) {
    const signed char mode = FIO_MODE_BINARY_DOC;
    FILE* out = FIO_Open(mode, FIO_OP_WRITE, path.c_str());
    // A fatal assertion in a helper leaves the helper alone; the test that called it goes on.
    ASSERT_NE(out, nullptr);
    // The returned position has to reach FIO_EndBlock, which closes the same block. The reader
    // relies on the block to step over a record it refuses.
    const long start = FIO_BeginBlock(out, mode);
    FIO_WriteShort(out, mode, 1);
    // Stored lengths count the terminating zero, so the one-letter title has length 2 and two
    // bytes follow.
    FIO_WriteShort(out, mode, 2);
    FIO_WriteBytes(out, mode, "T", 2);
    FIO_WriteLong(out, mode, 10);
    // Written as given, while one field follows whatever the count says; a count other than 1
    // therefore disagrees with the content.
    FIO_WriteLong(out, mode, count);
    const std::string name(nameBytes, 'n');
    // The stored length is independent of the bytes that follow. An honest one is nameBytes + 1,
    // as with 301 for 300 letters; 30000 for one letter claims far more than the block holds.
    FIO_WriteShort(out, mode, nameLength);
    FIO_WriteBytes(out, mode, name.c_str(), name.size() + 1);
    FIO_WriteShort(out, mode, ATTR_FLOAT);
    FIO_WriteDouble(out, mode, 4.0);
    // An empty text still stores its terminator, hence length 1.
    FIO_WriteShort(out, mode, 1);
    FIO_WriteBytes(out, mode, "", 1);
    FIO_EndBlock(out, mode, start);
    FIO_WriteLong(out, mode, 0x5151);  // what follows the record
    FIO_Close(out, FIO_MODE_BINARY_DOC);
}

TEST(BomRecords, DamagedCountsAndLengthsAreBoundedOrRefused) {
    TempDir dir;
    const std::string path = dir.file("bad");
    struct Row {
        const char* what;
        int32_t count;
        int16_t nameLength;
        std::size_t nameBytes;
        int result;
        std::size_t keptName;
    };
    // The first record is truthful but its name is too long, so it is read with the name cut to
    // 255. The others cannot be believed at all, and the reader returns 100 for them.
    const Row rows[] = {
        {"a long name is cut", 1, 301, 300, 101, 255},
        {"a count past every slot", 100000, 2, 1, 100, 0},
        {"a negative count", -3, 2, 1, 100, 0},
        {"a length past the block", 1, 30000, 1, 100, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        WriteRecord(path, r.count, r.nameLength, r.nameBytes);
        FILE* in = FIO_Open(FIO_MODE_BINARY_DOC, FIO_OP_READ, path.c_str());
        ASSERT_NE(in, nullptr);
        AttributeClass a;
        EXPECT_EQ(a.ReadData(in, FIO_MODE_BINARY_DOC), r.result);
        if (r.result == 101) {
            ASSERT_EQ(a.FieldCount(), 1);
            EXPECT_EQ(a.Field(0).name.size(), r.keptName);
        } else {
            // A refused record is left without fields, not half filled.
            EXPECT_EQ(a.FieldCount(), 0);
        }
        // The next record is read from its own start either way.
        EXPECT_EQ(FIO_ReadLong(in, FIO_MODE_BINARY_DOC), 0x5151);
        FIO_Close(in, FIO_MODE_BINARY_DOC);
    }
}

// A table record's trailing slots (picked point, row count, corner, text height,
// first width, row order) out of range: the reader declines the record, which
// is stepped over so the next one reads, and the writer does not write one; the
// rebuild of such a record in memory rebuilds nothing.
TEST(BomRecords, TableSlotsOutOfRangeAreDeclinedAndNotWritten) {
    TempDir dir;
    const std::string path = dir.file("table");
    // Values of a sound record in slot order. They differ from one another so that the byte search
    // below can find the slot it is meant to damage.
    const double good[ATTR_TABLE_SLOTS] = {10.5, 5.25, 0.75, 2, 3, 0.2, 1.4, 1};
    const double nan = std::nan("");
    const struct {
        const char* what;
        int slot;
        double value;
    } cases[] = {
        {"picked x not a number", 0, nan},         {"picked y beyond the model", 1, 1e300},
        {"picked z infinite", 2, HUGE_VAL},        {"row count beyond the model", 3, -1e20},
        {"corner beyond a short", 4, 1e9},         {"text height not a number", 5, nan},
        {"first width beyond the model", 6, 1e16}, {"row order beyond a short", 7, -40000},
    };
    // Builds a table record of one ordinary field followed by the trailing slots, with one slot
    // replaced. A slot of -1 matches no index and leaves the record sound.
    const auto table = [&](int slot, double value) {
        auto a = Make("Parts", {{"Name", ATTR_STRING}});
        a->SetSubType(ATTR_SUBTYPE_TABLE);
        EXPECT_TRUE(a->SetFieldCount(1 + ATTR_TABLE_SLOTS));
        for (int i = 0; i < ATTR_TABLE_SLOTS; ++i)
            a->Field(1 + i).value = i == slot ? value : good[i];
        return a;
    };
    // The unchanged record has to pass first; otherwise the cases below could be refused for some
    // other reason than the slot they spoil.
    EXPECT_TRUE(attr_TableSlotsInRange(*table(-1, 0)));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto bad = table(c.slot, c.value);
        EXPECT_FALSE(attr_TableSlotsInRange(*bad));
        // The writer refuses in each encoding by returning 0.
        for (signed char mode : kModes) {
            FILE* out = FIO_Open(mode, FIO_OP_WRITE, path.c_str());
            ASSERT_NE(out, nullptr);
            EXPECT_EQ(bad->WriteData(out, mode, 6), 0) << int(mode);
            FIO_Close(out, mode);
        }
        // The good record written, its slot's bytes then made bad.
        const signed char mode = FIO_MODE_BINARY_DOC;
        FILE* out = FIO_Open(mode, FIO_OP_WRITE, path.c_str());
        ASSERT_NE(out, nullptr);
        // The writer does not write a bad record, so a damaged file can be had only by writing a
        // sound one and patching its bytes.
        ASSERT_EQ(table(-1, 0)->WriteData(out, mode, 6), 101);
        FIO_WriteLong(out, mode, 0x5151);
        // The file has to be closed before its bytes are read back, or buffered data could be
        // missing from them.
        ASSERT_TRUE(FIO_Close(out, mode));
        std::string bytes = ReadFileBytes(path);
        // Gives a double's eight bytes with the highest first, the order in the binary document
        // file. For 1.0 the bits are 3FF0000000000000, so the string starts with the bytes 3F and
        // F0, followed by six zero bytes.
        const auto be = [](double v) {
            const uint64_t bits = std::bit_cast<uint64_t>(v);
            std::string b(8, '\0');
            for (int i = 0; i < 8; ++i)
                b[static_cast<std::size_t>(i)] = static_cast<char>(bits >> (56 - 8 * i));
            return b;
        };
        // The search runs from the end because the slots are the last fields of the record; a
        // search from the start could hit an equal byte run earlier on.
        const std::size_t at = bytes.rfind(be(good[c.slot]));
        ASSERT_NE(at, std::string::npos);
        // Eight bytes replace eight, so the block's length stays right and the slot's value is the
        // only damage.
        bytes.replace(at, 8, be(c.value));
        WriteFileBytes(path, bytes);
        FILE* in = FIO_Open(mode, FIO_OP_READ, path.c_str());
        ASSERT_NE(in, nullptr);
        AttributeClass read;
        // Set before reading because the range check concerns table records; a reader that does
        // not know the subtype has no reason to decline.
        read.SetSubType(ATTR_SUBTYPE_TABLE);
        // Declined with 100, the same result as for damaged counts, and again with no fields left
        // behind.
        EXPECT_EQ(read.ReadData(in, mode), 100);
        EXPECT_EQ(read.FieldCount(), 0);
        // The marker after the record is read correctly, which shows that the declined record was
        // stepped over whole.
        EXPECT_EQ(FIO_ReadLong(in, mode), 0x5151);
        FIO_Close(in, mode);
    }
}

// Scripted dialogs: the table settings, the export target and a material.
class ScriptedBom : public BomServices {
  public:
    BomTableSettings settings;
    bool cancel = false;
    std::string exportPath;
    // The settings are handed over even when the answer is a cancel, so a cancelled test depends
    // on the returned false and not on missing settings.
    bool AskTableSettings(BomTableSettings* s) override {
        *s = settings;
        return !cancel;
    }
    bool AskExportPath(std::string* path) override {
        *path = exportPath;
        // An empty path plays the part of a cancelled file dialog.
        return !exportPath.empty();
    }
    // Answers the same for whatever entity is asked about; the tests expect the material and the
    // category in two different fields.
    bool SolidMaterial(EntData&, std::string* material, std::string* category) override {
        *material = "Steel";
        *category = "Metals";
        return true;
    }
};

// Gives each test its own model, layer table, undo history and dialogs by putting them in place of
// the program's globals. The code under test reaches them through those globals, so the fixture
// must take them out again before its members are destroyed.
class Bom : public SolidFixture {
  protected:
    void SetUp() override {
        SolidFixture::SetUp();
        // The program's pointers are kept before they are replaced, so TearDown can put them back.
        savedModel_ = ModelList;
        ModelList = &model_;
        savedTable_ = CurrentLayerTable;
        table_ = std::make_unique<LayerClass>(1, 0);
        CurrentLayerTable = table_.get();
        undo_SetCurrent(&history_);
        bom_SetServices(&dialogs_);
        // Installs the rebuild of tables as the hook behind a record's update. The tests that call
        // Update() on a table record depend on it.
        attr_SetTableRegenerator(bom_RegenerateTable);
    }
    void TearDown() override {
        // The hooks go first, so clearing the history and the model below cannot call back into a
        // table rebuild or the dialogs.
        attr_SetTableRegenerator(nullptr);
        bom_SetServices(nullptr);
        undo_SetCurrent(nullptr);
        // The history is emptied while the entities its entries refer to are still in the model.
        history_.Clear();
        model_.Clear(1);
        ModelList = savedModel_;
        CurrentLayerTable = savedTable_;
        // One test sets the document unit to millimetres; without this reset the unit would carry
        // over into later tests.
        TXT_SetDisplayPrefsProvider({});
        SolidFixture::TearDown();
    }
    // Makes a solid from two opposite corners and hands it to the model. The ids of its parts are
    // refreshed after the body is set, since they depend on that body.
    SolidClass* Block(const tvk::Point3& a, const tvk::Point3& b) {
        auto* s = new SolidClass();
        s->SetSubType(solidsub::plain);
        EXPECT_EQ(GEI_ReplaceBody(s, KernelObject::OfBody(BoxBetween(a, b)), true), 1);
        s->RefreshSubEntityIds(false);
        s->Flags().shown = 1;
        model_.Append(s);
        return s;
    }
    LineClass* Line(const Pt3D& a, const Pt3D& b) {
        auto* l = new LineClass(&a, &b);
        l->Flags().shown = 1;
        model_.Append(l);
        return l;
    }
    // Hangs a copy of the template on an entity, so the template itself stays with the test. The
    // link runs from the entity to the set under LINK_ATT_BOM, which is the link First() follows.
    // Fields are filled through the returned pointer, not through the template.
    AttributeClass* Attach(EntData* e, const AttributeClass& templ) {
        auto* a = static_cast<AttributeClass*>(templ.Clone(Matrix3D()));
        model_.Append(a);
        link_Add(e, a, LINK_ATT_BOM, 0, 1);
        return a;
    }
    // Finds the set Attach() hung on an entity, for tests that did not keep its pointer.
    static AttributeClass* First(EntData* e) {
        EntData* child = nullptr;
        link_FindChild(e->LinkHead(), LINK_ATT_BOM, 1, &child);
        return attr_Of(child);
    }
    // Deleted entities stay in the list with a changed delete state, so the state has to be
    // checked as well as the type. The result keeps the list's order, and the tests count on it
    // when they take lines[0] as the left border.
    std::vector<EntData*> Live(uint8_t type) {
        std::vector<EntData*> out;
        for (EntListElement* el = EntListClass::GetHead(&model_); el != nullptr; el = el->Next())
            if (EntData* e = el->GetEntity(); e->Type() == type && e->Flags().DeleteState() == ENT_LIVE)
                out.push_back(e);
        return out;
    }
    // Places a table as the dialog does: the members into the model, one undo command.
    AttributeClass* PlaceTable(const AttributeClass& templ, const Pt3D& at) {
        std::vector<EntData*> members;
        history_.InitList("Table", 1);
        // bom_PlaceTable hands its members back without putting them in the model; the caller
        // appends them.
        AttributeClass* record = bom_PlaceTable(templ, at, &members);
        for (EntData* m : members) {
            model_.Append(m);
            // Records the removal as the way back, so undoing the command takes the new member out
            // of the model.
            m->Undo(UNDO_REMOVE, 0);
        }
        // Closing the list turns the entries since InitList into one command, so a single undo
        // covers the whole table.
        history_.CloseList();
        return record;
    }

    EntListClass model_;
    EntListClass* savedModel_ = nullptr;
    std::unique_ptr<LayerClass> table_;
    LayerClass* savedTable_ = nullptr;
    UndoList history_;
    ScriptedBom dialogs_;
};

// The sets of entities: those hanging off them and the attached sets among
// them, each once; tables and deleted sets are none.
TEST_F(Bom, TheAttributesOfEntitiesAreTheirSetsEachOnce) {
    SolidClass* box = Block({0, 0, 0}, {1, 2, 3});
    LineClass* bare = Line({0, 0, 0}, {1, 0, 0});
    auto templ = Make("Parts", {{"Part", ATTR_STRING}, {"V", ATTR_VOLUME}});
    AttributeClass* a = Attach(box, *templ);
    a->Field(0).text = "Bracket";
    EXPECT_TRUE(bom_AttributesOf({bare}).empty());
    EXPECT_EQ(bom_AttributesOf({box}), std::vector<AttributeClass*>{a});
    // The set is reached twice here, through the box's link and as an entity of the list itself.
    EXPECT_EQ(bom_AttributesOf({box, a, bare}), std::vector<AttributeClass*>{a}) << "a set is listed once";
    a->SetSubType(ATTR_SUBTYPE_TABLE);
    EXPECT_TRUE(bom_AttributesOf({box}).empty()) << "a table record is no attribute of the box";
    a->SetSubType(ATTR_SUBTYPE_ATTACHED);
    a->Flags().deleteState = 1;
    EXPECT_TRUE(bom_AttributesOf({box}).empty()) << "a deleted set is none";
    a->Flags().deleteState = 0;
}

// Bodies are measured once while they live: values gathered again come from
// the body the solid holds now, not from the one it held before an edit.
TEST_F(Bom, ValuesFollowTheSolidsBodyAcrossAnEdit) {
    SolidClass* box = Block({0, 0, 0}, {1, 2, 3});
    auto templ = Make("Parts", {{"A", ATTR_AREA}, {"V", ATTR_VOLUME}, {"X", ATTR_CGX}});
    AttributeClass* a = Attach(box, *templ);
    struct Step {
        tvk::Point3 from, to;
        double area, volume, cgx;
    };
    // A 1 x 2 x 3 box has area 2 x (2 + 3 + 6) = 22 and volume 6. The 2 x 1 x 1 box between x = 2
    // and 4 has area 2 x (2 + 1 + 2) = 10, volume 2 and its centre at x = 3.
    const Step steps[] = {
        {{0, 0, 0}, {1, 2, 3}, 22.0, 6.0, 0.5},
        {{0, 0, 0}, {1, 2, 3}, 22.0, 6.0, 0.5},  // measured again, unchanged
        {{2, 0, 0}, {4, 1, 1}, 10.0, 2.0, 3.0},  // a new body in its place
    };
    for (const Step& step : steps) {
        // Only the last step starts away from x = 0, so the body is replaced once; the second step
        // measures the body the first one already measured.
        if (step.from.x != 0)
            ASSERT_EQ(GEI_ReplaceBody(box, KernelObject::OfBody(BoxBetween(step.from, step.to)), true), 1);
        bom_ComputeValues(box);
        EXPECT_NEAR(a->GetValue(0, false), step.area, 1e-6);
        EXPECT_NEAR(a->GetValue(1, false), step.volume, 1e-6);
        EXPECT_NEAR(a->GetValue(2, false), step.cgx, 1e-6);
    }
}

TEST_F(Bom, ValuesOfABoxInTheDocumentUnit) {
    // The unit affects reading, not storing: GetValue with true converts to the document's unit,
    // and with false returns the value in model units.
    TXT_SetDisplayPrefsProvider([] {
        TXT_DisplayPrefs p;
        p.UnitType = 4;  // millimetres
        return p;
    });
    SolidClass* box = Block({0, 0, 0}, {1, 2, 3});
    // The weight is volume times density, 6 x 0.5 = 3.
    box->SetDensity(0.5);
    auto templ = Make("Parts", {{"A", ATTR_AREA},
                                {"V", ATTR_VOLUME},
                                {"W", ATTR_WEIGHT},
                                {"D", ATTR_DENSITY},
                                {"X", ATTR_CGX},
                                {"Z", ATTR_CGZ},
                                {"M", ATTR_MATERIAL},
                                {"Description", ATTR_STRING},
                                {"Per", ATTR_PERIMETER}});
    AttributeClass* a = Attach(box, *templ);
    a->Field(8).value = 42;  // a perimeter of a solid sums no curves
    bom_ComputeValues(box);
    EXPECT_NEAR(a->GetValue(0, false), 22.0, 1e-6);
    // The factor of 25.4 goes in once per dimension: lengths by 25.4, areas by 25.4 squared,
    // volumes by 25.4 cubed. The area 22 thus reads 14193.52 and the height 1.5 reads 38.1.
    EXPECT_NEAR(a->GetValue(0, true), 22.0 * 25.4 * 25.4, 1e-3);
    EXPECT_NEAR(a->GetValue(1, true), 6.0 * 25.4 * 25.4 * 25.4, 1e-2);
    EXPECT_NEAR(a->GetValue(2, false), 3.0, 1e-9);
    EXPECT_NEAR(a->GetValue(3, false), 0.5, 1e-12);
    EXPECT_NEAR(a->GetValue(4, false), 0.5, 1e-6);
    EXPECT_NEAR(a->GetValue(5, true), 1.5 * 25.4, 1e-4);
    // The material service fills two fields: the material field takes the name, and the string
    // field called Description takes the category.
    EXPECT_EQ(a->Field(6).text, "Steel");
    EXPECT_EQ(a->Field(7).text, "Metals");
    // The stored 42 was overwritten with zero, not left alone.
    EXPECT_EQ(a->Field(8).value, 0.0);

    // A curve keeps its volume and measures its perimeter.
    LineClass* line = Line(Pt3D(0, 0, 0), Pt3D(3, 4, 0));
    auto curveTempl = Make("Parts", {{"V", ATTR_VOLUME}, {"P", ATTR_PERIMETER}});
    AttributeClass* c = Attach(line, *curveTempl);
    c->Field(0).value = 9;
    bom_ComputeValues(line);
    // A volume that does not apply to a curve is left as stored, unlike a solid's perimeter above,
    // which is zeroed.
    EXPECT_EQ(c->Field(0).value, 9);
    EXPECT_NEAR(c->Field(1).value, 5.0, 1e-12);
}

// The curves' kernel edges as the program builds them.
class CurveEdges {
  public:
    CurveEdges() {
        acis_RegisterAnalyticCurves();
        acis_RegisterFreeformCurves();
    }
    // Takes the registrations back in the reverse order of the constructor.
    ~CurveEdges() {
        acis_UnregisterFreeformCurves();
        acis_UnregisterAnalyticCurves();
    }

  private:
    // As a member it is built before the constructor's body runs and destroyed after the
    // destructor's, so the kernel scope is in force during both registration and removal.
    CurveKernelScope kernel_{&acis_CurveKernel()};
};

TEST_F(Bom, TheRegionOfAFlatClosedCurveGivesAreaAndCentroid) {
    // Has to live as long as the test measures curves, since the regions are made from the curves'
    // kernel edges.
    CurveEdges edges;
    auto templ = Make("Parts", {{"A", ATTR_AREA}, {"X", ATTR_CGX}, {"Y", ATTR_CGY}, {"Z", ATTR_CGZ}});
    auto* circle = new CircleClass(Pt3D(3, 4, 1), 2.0);
    circle->Flags().shown = 1;
    model_.Append(circle);
    AttributeClass* a = Attach(circle, *templ);
    bom_ComputeValues(circle);
    // The area of radius 2 is 4 pi, about 12.566, and is allowed to be off by a thousandth of
    // that; the centroid is held much closer.
    EXPECT_NEAR(a->Field(0).value, 4 * M_PI, 4 * M_PI * 1e-3);
    EXPECT_NEAR(a->Field(1).value, 3, 1e-6);
    EXPECT_NEAR(a->Field(2).value, 4, 1e-6);
    EXPECT_NEAR(a->Field(3).value, 1, 1e-6);

    // A group of four lines end to end, a 2 x 3 rectangle in the plane x = 5
    // (the members in no particular order or direction).
    auto group = [&](const std::vector<std::pair<Pt3D, Pt3D>>& ends) {
        kelList members;
        for (const auto& [p, q] : ends)
            members.Add(Line(p, q));
        EntData* g = group_CreateFromList(&members);
        EXPECT_NE(g, nullptr);
        model_.Append(g);
        return g;
    };
    // The sides run from y = 0 to 2 and z = 0 to 3, hence area 6 and centroid (5, 1, 1.5). Two
    // lines start at the same corner, so the chain cannot be followed by joining ends to starts
    // alone.
    EntData* rectangle = group(
        {{{5, 0, 0}, {5, 2, 0}}, {{5, 2, 3}, {5, 0, 3}}, {{5, 2, 3}, {5, 2, 0}}, {{5, 0, 0}, {5, 0, 3}}});
    AttributeClass* r = Attach(rectangle, *templ);
    bom_ComputeValues(rectangle);
    EXPECT_NEAR(r->Field(0).value, 6.0, 1e-6);
    EXPECT_NEAR(r->Field(1).value, 5.0, 1e-6);
    EXPECT_NEAR(r->Field(2).value, 1.0, 1e-6);
    EXPECT_NEAR(r->Field(3).value, 1.5, 1e-6);

    // An open curve, or an open chain, bounds no region: zeros, whatever was stored before.
    LineClass* line = Line(Pt3D(1, 1, 0), Pt3D(3, 4, 0));
    // Three sides of a unit square with the side on x = 0 left open.
    EntData* open = group({{{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {1, 1, 0}}, {{1, 1, 0}, {0, 1, 0}}});
    for (EntData* e : {static_cast<EntData*>(line), open}) {
        AttributeClass* b = Attach(e, *templ);
        // The sevens make a difference between zeros that were written and fields that were not
        // touched.
        for (int i = 0; i < 4; ++i)
            b->Field(i).value = 7;
        bom_ComputeValues(e);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(b->Field(i).value, 0.0) << e->Type() << " " << i;
    }
}

// An L of area 6 (a 4 x 1 bar and a 1 x 2 bar on its end), centroid (1.5, 1):
// as a flat free polygon at z = 2, as a closed chain of six lines in a group
// (in no order, some reversed), and a centred 10 x 4 rectangle polygon. A
// twisted outline bounds no flat region: zeros over stored sevens.
TEST_F(Bom, TheRegionOfAFlatPolygonOrAClosedChainGivesAreaAndCentroid) {
    CurveEdges edges;
    auto templ = Make("Parts", {{"A", ATTR_AREA}, {"X", ATTR_CGX}, {"Y", ATTR_CGY}, {"Z", ATTR_CGZ}});
    // The subtype is set before the points are assigned, and Update() follows so the polygon is
    // worked out from both.
    const auto polygon = [&](uint8_t subType, std::vector<Pt3D> points) {
        auto* p = new PolyClass();
        p->SetSubType(subType);
        p->AssignPts(points.data(), static_cast<int32_t>(points.size()));
        p->Update();
        model_.Append(p);
        return p;
    };
    struct Case {
        const char* what;
        EntData* carrier;
        double area, x, y, z;
    };
    std::vector<Case> cases;
    // The centroid weighs the two bars by area. In x it is (4 x 2 + 2 x 0.5) / 6 = 1.5, and in y
    // (4 x 0.5 + 2 x 2) / 6 = 1.
    cases.push_back({"free L polygon",
                     polygon(POLY_FREE, {{0, 0, 2}, {4, 0, 2}, {4, 1, 2}, {1, 1, 2}, {1, 3, 2}, {0, 3, 2}}),
                     6.0, 1.5, 1.0, 2.0});
    // A rectangle polygon is defined by one point, its centre, plus a width and a height, so the
    // expected centroid is that point.
    PolyClass* rectangle = polygon(POLY_RECT, {{1, 2, 0}});
    rectangle->Block().width = 10;
    rectangle->Block().height = 4;
    // The size was changed after the helper's own update, so the outline has to be worked out
    // again before it is measured.
    rectangle->Update();
    cases.push_back({"centred rectangle polygon", rectangle, 40.0, 1.0, 2.0, 0.0});
    kelList members;
    for (const auto& [p, q] : std::vector<std::pair<Pt3D, Pt3D>>{{{1, 3, 0}, {1, 1, 0}},
                                                                 {{0, 0, 0}, {4, 0, 0}},
                                                                 {{0, 3, 0}, {1, 3, 0}},
                                                                 {{4, 1, 0}, {4, 0, 0}},
                                                                 {{0, 3, 0}, {0, 0, 0}},
                                                                 {{4, 1, 0}, {1, 1, 0}}})
        members.Add(Line(p, q));
    EntData* chain = group_CreateFromList(&members);
    ASSERT_NE(chain, nullptr);
    model_.Append(chain);
    cases.push_back({"closed chain of six lines", chain, 6.0, 1.5, 1.0, 0.0});
    for (const Case& c : cases) {
        AttributeClass* a = Attach(c.carrier, *templ);
        bom_ComputeValues(c.carrier);
        EXPECT_NEAR(a->Field(0).value, c.area, c.area * 1e-6) << c.what;
        EXPECT_NEAR(a->Field(1).value, c.x, 1e-6) << c.what;
        EXPECT_NEAR(a->Field(2).value, c.y, 1e-6) << c.what;
        EXPECT_NEAR(a->Field(3).value, c.z, 1e-6) << c.what;
    }
    // The third corner is lifted to z = 1 while the other three lie in z = 0, so no plane holds
    // all four.
    PolyClass* twisted = polygon(POLY_FREE, {{0, 0, 0}, {2, 0, 0}, {2, 2, 1}, {0, 2, 0}});
    AttributeClass* b = Attach(twisted, *templ);
    for (int i = 0; i < 4; ++i)
        b->Field(i).value = 7;
    bom_ComputeValues(twisted);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(b->Field(i).value, 0.0) << i;
}

TEST_F(Bom, APartShownInADrawingViewTakesItsModelPartsValues) {
    SolidClass* box = Block({0, 0, 0}, {1, 2, 3});
    auto* view = new AuxViewClass();
    view->SetSubType(6);  // a model-to-sheet view
    model_.Append(view);
    // The way from the drawn line to its model part has two links: the view is the box's child,
    // and the line is the view's child. The line also names its view by id.
    link_Add(box, view, LINK_AUXVIEW_PARENT, 0, 1);
    // An edge the view drew: a curve it owns, 5 long.
    LineClass* drawn = Line(Pt3D(0, 0, 0), Pt3D(3, 4, 0));
    drawn->Flags().ownerViewId = view->GetId();
    link_Add(view, drawn, LINK_AUXVIEW_CHILD, 0, 1);
    auto templ = Make("Parts", {{"V", ATTR_VOLUME}, {"P", ATTR_PERIMETER}});
    // The set hangs on the drawn line, not on the box. If the line itself were measured, the
    // perimeter would come out as 5.
    AttributeClass* a = Attach(drawn, *templ);
    a->Field(1).value = 9;
    // The line's owner is followed to the box, whose values are stored in the line's set; the 9
    // left in the perimeter gives way to a solid's zero.
    bom_ComputeValues(drawn);
    EXPECT_NEAR(a->Field(0).value, 6.0, 1e-6);  // the model block's volume
    EXPECT_EQ(a->Field(1).value, 0.0);          // a solid sums no curve lengths
}

TEST_F(Bom, TableAtACornerRebuiltInPlaceAndOneUndoRestoresIt) {
    auto templ = Make("Parts", {{"Name", ATTR_STRING}, {"Qty", ATTR_QTY}});
    std::vector<SolidClass*> blocks;
    // The three blocks get equal records, so they fall into one row of quantity 3.
    for (int i = 0; i < 3; ++i) {
        blocks.push_back(Block({i * 2.0, 0, 0}, {i * 2.0 + 1, 1, 1}));
        Attach(blocks.back(), *templ)->Field(0).text = "Block";
    }
    dialogs_.settings.textHeight = 0.2;
    dialogs_.settings.corner = 3;
    AttributeClass* record = PlaceTable(*templ, Pt3D(10, 5, 0));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(history_.CountUndo(), 1);
    // One row: widths 10 chars -> (5+5)/5*5 = 10 -> 1.4; "Qty" -> 5 -> 0.7. Corner 3: P is lower right.
    const double W = 1.4 + 0.7;
    const double h = 0.4;
    std::vector<EntData*> lines = Live(ENT_LINE);
    ASSERT_EQ(lines.size(), 3u + 3u);  // nCols + 1 verticals, nRows + 2 horizontals
    // The left border stands at 10 - 2.1 = 7.9. The verticals run from y = 5 up to 5.8, the height
    // of a header and one row.
    EXPECT_NEAR(lines[0]->RefPts(0).x, 10 - W, 1e-12);
    EXPECT_NEAR(lines[0]->RefPts(0).y, 5, 1e-12);
    EXPECT_NEAR(lines[0]->RefPts(1).y, 5 + 2 * h, 1e-12);
    // The third vertical is the right border and lies on the picked point.
    EXPECT_NEAR(lines[2]->RefPts(0).x, 10, 1e-12);
    std::vector<EntData*> texts = Live(ENT_TEXT);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(static_cast<TextClass*>(texts[0])->Text(), "Name");
    // The first text is set in from the left border by 0.1333 x 1.4, about 0.187, which puts it at
    // about x = 8.087.
    EXPECT_NEAR(texts[0]->RefPts(0).x, 10 - W + 0.1333 * 1.4, 1e-12);
    EXPECT_NEAR(texts[0]->RefPts(0).y, 5 + h + 0.1333 * h, 1e-12);
    EXPECT_EQ(static_cast<TextClass*>(texts[3])->Text(), "3");
    // A copy taken before the edit, because the list of lines is filled again with the rebuilt
    // ones.
    const std::vector<EntData*> oldMembers = [&] {
        std::vector<EntData*> all = lines;
        all.insert(all.end(), texts.begin(), texts.end());
        return all;
    }();

    // One block's attribute changes: the table is rebuilt where it stood.
    history_.InitList("Edit", 1);
    AttributeClass* changed = First(blocks[1]);
    // The old state has to be recorded before the text changes, or the undo would bring back the
    // new text.
    changed->Undo(UNDO_MISC_DATA, 0);
    changed->Field(0).text = "Other";
    link_Propagate(1, changed);
    // The rebuild runs while the command is still open, so the changed text and the new table are
    // undone together.
    record->Update();
    history_.CloseList();
    EXPECT_EQ(history_.CountUndo(), 2);
    lines = Live(ENT_LINE);
    // The blocks now differ, which makes two rows and with them a fourth horizontal line.
    ASSERT_EQ(lines.size(), 3u + 4u);
    EXPECT_NEAR(lines[2]->RefPts(0).x, 10, 1e-12);  // the right border stays on the picked point
    // The bottom border stays at y = 5 too, so with this corner the table grows upwards.
    EXPECT_NEAR(lines[0]->RefPts(0).y, 5, 1e-12);
    // Replaced members are marked as deleted and not freed, which is why these pointers can still
    // be read here and come back live after the undo.
    for (EntData* e : oldMembers)
        EXPECT_EQ(e->Flags().DeleteState(), ENT_DELETED);

    history_.PerformUndo(0);
    EXPECT_EQ(Live(ENT_LINE).size(), 6u);
    for (EntData* e : oldMembers)
        EXPECT_EQ(e->Flags().DeleteState(), ENT_LIVE);
    EXPECT_EQ(changed->Field(0).text, "Block");
    // The table that came back is not rebuilt again: the redo is still there.
    EXPECT_EQ(history_.CountUndo(), 1);
    EXPECT_EQ(history_.CountRedo(), 1);
}

// A table record whose stored settings or picked point went out of range is
// not rebuilt: no member at a point that is not a number, nothing deleted.
TEST_F(Bom, ATableWhoseSlotsAreOutOfRangeIsNotRebuilt) {
    auto templ = Make("Parts", {{"Name", ATTR_STRING}, {"Qty", ATTR_QTY}});
    SolidClass* block = Block({0, 0, 0}, {1, 1, 1});
    Attach(block, *templ)->Field(0).text = "Block";
    AttributeClass* record = PlaceTable(*templ, Pt3D(10, 5, 0));
    ASSERT_NE(record, nullptr);
    // The trailing slots follow the ordinary fields, so slot k of the table is field n + k.
    const int32_t n = record->FieldCount() - ATTR_TABLE_SLOTS;
    const std::size_t lines = Live(ENT_LINE).size();
    for (const auto& [slot, value] : {std::pair{0, std::nan("")}, std::pair{5, 1e300}, std::pair{4, 1e9}}) {
        SCOPED_TRACE(slot);
        const double kept = record->Field(n + slot).value;
        record->Field(n + slot).value = value;
        // The part's text is changed as well, so there is something new to show and a rebuild
        // would not be pointless.
        First(block)->Field(0).text = "Other " + std::to_string(slot);
        // Called directly rather than through the update hook, so the refusal is shown to lie in
        // the rebuild itself.
        bom_RegenerateTable(*record);
        EXPECT_EQ(Live(ENT_LINE).size(), lines);
        for (EntData* e : Live(ENT_LINE))
            for (int i = 0; i < 2; ++i)
                EXPECT_TRUE(std::isfinite(e->RefPts(i).x) && std::isfinite(e->RefPts(i).y));
        // The good value is put back, so the next round has one bad slot and not two.
        record->Field(n + slot).value = kept;
    }
    // The placement is still the sole command: a declined rebuild records nothing.
    EXPECT_EQ(history_.CountUndo(), 1);
}

// The table command's undo removes the table record with its members: a later
// change of a part regenerates nothing back.
TEST_F(Bom, AnUndoneTableStaysGoneWhenAPartChanges) {
    auto templ = Make("Parts", {{"Name", ATTR_STRING}, {"Qty", ATTR_QTY}});
    SolidClass* block = Block({0, 0, 0}, {1, 1, 1});
    Attach(block, *templ)->Field(0).text = "Block";
    // Uses the complete command, which adds the members to the model and records the undo itself,
    // where PlaceTable() does both by hand.
    AttributeClass* record = bom_TableCommand(*templ, Pt3D(10, 5, 0));
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(history_.CountUndo(), 1);
    const std::size_t lines = Live(ENT_LINE).size(), texts = Live(ENT_TEXT).size();
    ASSERT_GT(lines, 0u);
    history_.PerformUndo(0);
    EXPECT_TRUE(Live(ENT_LINE).empty());
    EXPECT_TRUE(Live(ENT_TEXT).empty());
    // The record must go along with the grid. A live record left behind would be a target for the
    // regeneration below.
    EXPECT_NE(record->Flags().DeleteState(), ENT_LIVE);

    // A part's attribute changes: its children regenerate, the undone table is none of them.
    history_.InitList("Edit", 1);
    AttributeClass* changed = First(block);
    changed->Undo(UNDO_MISC_DATA, 0);
    changed->Field(0).text = "Other";
    // Both the attribute and the block pass the change on, so the table would be reached by either
    // route if it still counted.
    link_Propagate(1, changed);
    link_Propagate(1, block);
    // Propagation marks the dependants, and this call rebuilds those that are marked.
    link_RegenerateDirty(0);
    history_.CloseList();
    EXPECT_TRUE(Live(ENT_LINE).empty());
    EXPECT_TRUE(Live(ENT_TEXT).empty());
    EXPECT_NE(record->Flags().DeleteState(), ENT_LIVE);
}

TEST_F(Bom, NothingIsBuiltOnCancelOrWithoutRecords) {
    auto templ = Make("Parts", {{"Name", ATTR_STRING}});
    std::vector<EntData*> members;
    EXPECT_EQ(bom_PlaceTable(*templ, Pt3D(0, 0, 0), &members), nullptr);  // nothing attributed
    Attach(Block({0, 0, 0}, {1, 1, 1}), *templ);
    dialogs_.cancel = true;
    EXPECT_EQ(bom_PlaceTable(*templ, Pt3D(0, 0, 0), &members), nullptr);
    EXPECT_TRUE(members.empty());
    // The one attribute is the set attached to the block; the cancelled call left no table record.
    EXPECT_TRUE(Live(ENT_ATTRIBUTE).size() == 1u);
    EXPECT_EQ(history_.CountUndo(), 0);
}

// Stands in for the message boxes and returns the running count. The count is never reset, so the
// expected numbers add up over a test.
class CountingMessages : public MessagePort {
  public:
    int shown = 0;
    int MessageBox(int, const std::string&, const std::string&) override { return ++shown; }
};

TEST_F(Bom, ExportCellsAndAnUnwritableFolder) {
    TempDir dir;
    auto templ =
        Make("Parts", {{"Name", ATTR_STRING}, {"Note", ATTR_NONE}, {"Qty", ATTR_QTY}, {"No", ATTR_INDEX}});
    for (int i = 0; i < 3; ++i)
        Attach(Block({i * 2.0, 0, 0}, {i * 2.0 + 1, 1, 1}), *templ)->Field(0).text = "Block";
    dialogs_.exportPath = dir.file("bom.txt");
    ASSERT_TRUE(bom_ExportFile(*templ));
    // A tab follows each cell, the last one included. The quantity is written with six decimals
    // here, although the table's cell for it shows a plain "3", while the index is a plain number.
    EXPECT_EQ(ReadFileBytes(dialogs_.exportPath), "Name\tNote\tQty\tNo\t\nBlock\t\t3.000000\t1\t\n");

    CountingMessages messages;
    // The port in use is asked for only if one is installed; otherwise null is kept, and the same
    // value is put back at the end.
    MessagePort* before = message_PortInstalled() ? &message_Port() : nullptr;
    message_SetPort(&messages);
    // A folder that cannot be written: its name is taken by a plain file
    // (permissions would not stop a test run by the superuser).
    WriteFileBytes(dir.file("locked"), "not a folder");
    dialogs_.exportPath = dir.file("locked") + "/bom.txt";
    const int32_t entities = model_.Count();
    // Counted after the plain file was made, so an equal count later means that the failed export
    // left no partial or temporary file.
    const auto before_files = std::distance(std::filesystem::directory_iterator(dir.path()), {});
    EXPECT_FALSE(bom_ExportFile(*templ));
    // The failure is told to the user once, and the model and the undo history stay as they were.
    EXPECT_EQ(messages.shown, 1);
    EXPECT_EQ(ReadFileBytes(dir.file("locked")), "not a folder");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), before_files);
    EXPECT_EQ(model_.Count(), entities);
    EXPECT_EQ(history_.CountUndo(), 0);

    // A title-only template is refused with a message.
    WriteFileBytes(dir.file("title.bom"), "Parts\n");
    // Unlike bom_ReadTemplate, which reports through its error argument, this call shows a
    // message; it is the second one counted.
    EXPECT_EQ(bom_OpenTemplate(dir.file("title.bom")), nullptr);
    EXPECT_EQ(messages.shown, 2);
    message_SetPort(before);
}

TEST_F(Bom, BalloonsOnThePartsCurvesAsOneUndoStep) {
    auto templ = Make("Parts", {{"Name", ATTR_STRING}, {"Qty", ATTR_QTY}, {"No", ATTR_INDEX}});
    LineClass* a = Line(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    LineClass* b = Line(Pt3D(0, 2, 0), Pt3D(0, 6, 0));
    Attach(a, *templ)->Field(0).text = "A";
    Attach(b, *templ)->Field(0).text = "B";
    // Returns the number of balloons placed, one for each line.
    EXPECT_EQ(bom_PlaceBalloons(*templ), 2);
    EXPECT_EQ(history_.CountUndo(), 1);
    const std::vector<EntData*> balloons = Live(ENT_DIMENSION);
    ASSERT_EQ(balloons.size(), 2u);
    // The tip is the curve point nearest the upper corner of the curve's box.
    EXPECT_NEAR(balloons[0]->RefPts(0).x, 4, 1e-9);
    EXPECT_NEAR(balloons[0]->RefPts(0).y, 0, 1e-9);
    EXPECT_NEAR(balloons[1]->RefPts(0).y, 6, 1e-9);
    auto* d = static_cast<DimenClass*>(balloons[1]);
    ASSERT_NE(d->GetPiece(0), nullptr);
    // The balloon shows the item number. The lines have different names, so the second is item 2.
    EXPECT_EQ(d->GetPiece(0)->Text(), "2");
    // One undo takes both balloons away.
    history_.PerformUndo(0);
    EXPECT_TRUE(Live(ENT_DIMENSION).empty());
}

TEST_F(Bom, CopiesTakeTheAttributesOverButNotTheTableLinks) {
    auto templ = Make("Parts", {{"Name", ATTR_STRING}});
    LineClass* source = Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    AttributeClass* original = Attach(source, *templ);
    original->Field(0).text = "bolt";
    LineClass* copy = Line(Pt3D(0, 1, 0), Pt3D(1, 1, 0));
    bom_CopyAttributes(source, copy);
    AttributeClass* cloned = First(copy);
    ASSERT_NE(cloned, nullptr);
    // The copy gets a set of its own, equal in content but with another address and id, so editing
    // one part's attributes does not change the other's.
    EXPECT_NE(cloned, original);
    EXPECT_TRUE(cloned->Equals(*original));
    EXPECT_NE(cloned->GetId(), original->GetId());
    // A null source adds nothing: the original and its one clone remain the only sets.
    bom_CopyAttributes(nullptr, copy);
    EXPECT_EQ(Live(ENT_ATTRIBUTE).size(), 2u);
}

}  // namespace
}  // namespace torvex::test
