// The DXF reader over drawings the tests write: line ends, binary against
// ASCII, sections and tables, text conversion and damaged input.
#include <gtest/gtest.h>

#include "platform/dwg/dxf_database.h"
#include "platform/dwg/dxf_text.h"
#include "tests/platform/dwg/dxf_fixture.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// A drawing with a header, two layers, a line type, a block of one line,
// model space and paper space entities.
DxfGroups SampleDrawing(const std::string& version = "AC1015", const std::string& text = "Note") {
    // The version decides whether the reader converts text, and the text parameter ends up in the
    // last entity, so a test can vary both and leave the rest alone. There is no STYLE table,
    // which a test below relies on.
    DxfGroups g = {{0, "SECTION"},   {2, "HEADER"},  {9, "$ACADVER"},   {1, version},  {9, "$INSUNITS"},
                   {70, "4"},        {9, "$EXTMIN"}, {10, "-1.5"},      {20, "2.25"},  {30, "0.0"},
                   {9, "$EXTMAX"},   {10, "100.0"},  {20, "50.0"},      {30, "0.0"},   {9, "$DWGCODEPAGE"},
                   {3, "ANSI_1252"}, {0, "ENDSEC"},  {0, "SECTION"},    {2, "TABLES"}, {0, "TABLE"},
                   {2, "LTYPE"},     {70, "1"},      {0, "LTYPE"},      {2, "DASHED"}, {3, "Dashed __ __"},
                   {73, "2"},        {49, "0.5"},    {49, "-0.25"},     {0, "ENDTAB"}, {0, "TABLE"},
                   {2, "LAYER"},     {70, "2"},      {0, "LAYER"},      {2, "Walls"},  {70, "4"},
                   {62, "-1"},       {6, "DASHED"},  {370, "35"},       {0, "LAYER"},  {2, "Doors"},
                   {70, "1"},        {62, "3"},      {6, "CONTINUOUS"}, {0, "ENDTAB"}, {0, "ENDSEC"},
                   {0, "SECTION"},   {2, "BLOCKS"},  {0, "BLOCK"},      {2, "Bolt"},   {70, "0"},
                   {10, "1.0"},      {20, "2.0"},    {30, "0.0"}};
    // This line stands between BLOCK and ENDBLK, so it belongs to the block "Bolt" and does not
    // count among the drawing's own entities.
    DxfAppend(g, DxfLine("A1", "Walls", 0, 0, 1, 0));
    DxfAppend(g, {{0, "ENDBLK"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}});
    // Tests below find the entities by position: this line is entities[0], the arc entities[1] and
    // the text entities[2]. A new entity has to go after them, or those indexes change.
    DxfAppend(g, DxfLine("B1", "Walls", 0, 0, 25.4, 0));
    DxfAppend(g, {{0, "ARC"},
                  {5, "B2"},
                  {8, "Doors"},
                  {10, "5.0"},
                  {20, "5.0"},
                  {30, "0.0"},
                  {40, "2.0"},
                  {50, "90.0"},
                  {51, "180.0"},
                  {1001, "TORVEX"},
                  {1000, "kept"}});
    // Group 67 with value 1 puts the text in paper space; the line and the arc have no such group
    // and so count as model space.
    DxfAppend(g, {{0, "TEXT"}, {5, "B3"}, {67, "1"}, {8, "0"}, {1, text}});
    DxfAppend(g, {{0, "ENDSEC"}, {0, "EOF"}});
    return g;
}

// Passing the size along with the pointer lets the NUL bytes of the binary form through; a plain C
// string would end at the first one.
bool Read(const std::string& bytes, dwg::Database& db, dwg::Diagnostics& diag) {
    return dwg::ReadDxf(bytes.data(), bytes.size(), db, diag);
}

TEST(DxfReader, EveryLineEndAndTheBinaryFormGiveOneDatabase) {
    dwg::Database reference;
    dwg::Diagnostics diag;
    ASSERT_TRUE(Read(DxfAscii(SampleDrawing(), "\n"), reference, diag)) << diag.error;
    // "\n\r" must count as one line end and a lone "\r" as a whole one. Taking the pair for two
    // ends would insert empty lines and put codes and values out of step.
    for (const char* lineEnd : {"\r\n", "\n\r", "\r"}) {
        dwg::Database db;
        ASSERT_TRUE(Read(DxfAscii(SampleDrawing(), lineEnd), db, diag)) << diag.error;
        EXPECT_TRUE(db == reference) << "line end of " << std::strlen(lineEnd) << " characters";
    }
    dwg::Database binary;
    ASSERT_TRUE(Read(DxfBinary(SampleDrawing()), binary, diag)) << diag.error;
    // Numbers are written differently in the two forms: the end of the line B1 is the text
    // "25.400000" in ASCII and eight bytes of a double in binary. Equality therefore needs values
    // compared, not their spelling.
    EXPECT_TRUE(binary == reference);
}

TEST(DxfReader, HeaderTablesBlocksAndBothSpacesAreFiled) {
    dwg::Database db;
    dwg::Diagnostics diag;
    ASSERT_TRUE(Read(DxfAscii(SampleDrawing(), "\r\n"), db, diag)) << diag.error;
    EXPECT_EQ(db.acadVersion, "AC1015");
    EXPECT_EQ(db.codePage, "ANSI_1252");
    EXPECT_EQ(db.insUnits, 4);
    EXPECT_DOUBLE_EQ(db.extMin[0], -1.5);
    EXPECT_DOUBLE_EQ(db.extMin[1], 2.25);
    EXPECT_DOUBLE_EQ(db.extMax[0], 100.0);

    ASSERT_EQ(db.Records("LTYPE").size(), 1u);
    const dwg::Record& dashed = db.Records("LTYPE")[0];
    EXPECT_EQ(dashed.Text(2), "DASHED");
    EXPECT_EQ(dashed.Text(3), "Dashed __ __");
    ASSERT_EQ(db.Records("LAYER").size(), 2u);
    EXPECT_EQ(db.Records("LAYER")[0].Int(62), -1) << "a negative colour marks a layer off";
    EXPECT_EQ(db.Records("LAYER")[0].Int(370), 35);
    // Asking for a table the drawing does not have gives an empty list, not an error.
    EXPECT_TRUE(db.Records("STYLE").empty());

    ASSERT_EQ(db.blocks.size(), 1u);
    EXPECT_EQ(db.blocks[0].Name(), "Bolt");
    EXPECT_FALSE(db.blocks[0].IsLayout());
    // The block keeps its own line A1, and the closing ENDBLK is filed apart as the block's end,
    // so the entity count stays at one.
    ASSERT_EQ(db.blocks[0].entities.size(), 1u);
    EXPECT_EQ(db.blocks[0].end.type, "ENDBLK");

    // Both spaces share this one list in file order; InPaperSpace tells them apart.
    ASSERT_EQ(db.entities.size(), 3u);
    const dwg::Record& arc = db.entities[1];
    EXPECT_EQ(arc.type, "ARC");
    EXPECT_EQ(arc.Handle(), "B2");
    EXPECT_EQ(arc.Layer(), "Doors");
    EXPECT_DOUBLE_EQ(arc.Real(50), 90.0) << "angles stay in degrees";
    EXPECT_EQ(arc.Text(1000), "kept") << "extended data is kept";
    EXPECT_FALSE(arc.InPaperSpace());
    EXPECT_TRUE(db.entities[2].InPaperSpace());
    EXPECT_EQ(db.entities[2].Layer(), "0");
}

TEST(DxfReader, LayoutBlocksAreKnownByName) {
    // Letter case does not matter and a number may follow the paper space name. The star alone is
    // not enough, as "*U12" shows, and neither is the bare word "Model".
    const struct {
        const char* name;
        bool layout;
        bool paper;
    } cases[] = {{"*Model_Space", true, false},
                 {"*MODEL_SPACE", true, false},
                 {"*Paper_Space0", true, true},
                 {"*U12", false, false},
                 {"Model", false, false}};
    for (const auto& c : cases) {
        dwg::Block block;
        // The name is group 2 of the block's head record, so a block built by hand needs nothing
        // else for these questions.
        block.head.groups.push_back({2, c.name, 0});
        EXPECT_EQ(block.IsLayout(), c.layout) << c.name;
        EXPECT_EQ(block.IsPaperSpace(), c.paper) << c.name;
    }
}

TEST(DxfReader, Utf8TextOfNewDrawingsBecomesWindows1252) {
    // "Ä€中" : two characters with a Windows-1252 form, one without.
    const std::string text = "\xC3\x84\xE2\x82\xAC\xE4\xB8\xAD";
    dwg::Database db;
    dwg::Diagnostics diag;
    ASSERT_TRUE(Read(DxfAscii(SampleDrawing("AC1021", text)), db, diag)) << diag.error;
    // Eight bytes become three: C3 84 gives C4, E2 82 AC gives 80, and E4 B8 AD has no counterpart
    // and becomes "?". That last one is the single character counted below.
    EXPECT_EQ(db.entities[2].Text(1), "\xC4\x80?");
    EXPECT_EQ(diag.unmappableCharacters, 1);
    ASSERT_EQ(diag.notes.size(), 1u);

    // Drawings before AutoCAD 2007 keep their bytes as they are.
    ASSERT_TRUE(Read(DxfAscii(SampleDrawing("AC1018", text)), db, diag)) << diag.error;
    // The same db and diag are used again: the new text at index 2 and a count back at 0 show that
    // a successful read replaces earlier results and does not add to them.
    EXPECT_EQ(db.entities[2].Text(1), text);
    EXPECT_EQ(diag.unmappableCharacters, 0);

    // FF can never occur in UTF-8, and C3 opens a two-byte character that the end of the text cuts
    // off. Each gives its own "?" and counts once.
    int unmappable = 0;
    EXPECT_EQ(dwg::Utf8ToCp1252("a\xFF\xC3", unmappable), "a??") << "bytes that are not UTF-8";
    EXPECT_EQ(unmappable, 2);
}

TEST(DxfReader, DamagedDrawingsAreRefusedWithTheirLineAndNothingChanges) {
    const std::string good = DxfAscii(SampleDrawing());
    // The 9 covers the eight letters of "ENTITIES" and its line end, so the cut falls between
    // groups. The added text then stops after the code 8, without a value.
    const std::string cut = good.substr(0, good.find("ENTITIES") + 9) + "0\nLINE\n8\n";
    // Lines count from 1, with code and value on a line each: "X1" is the seventh line, and in the
    // next case "1.x" is the eighth, after its code 10. An unclosed section is reported at the
    // line of its SECTION. A binary drawing has no lines, so its message gives an offset.
    const struct {
        std::string bytes;
        std::string error;
    } cases[] = {
        {"0\nSECTION\n2\nENTITIES\n0\nLINE\nX1\nfoo\n0\nENDSEC\n0\nEOF\n", "line 7: bad group code \"X1\""},
        {"0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1.x\n0\nENDSEC\n", "line 8: bad number \"1.x\""},
        {"0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n", "line 7: group code 8 has no value"},
        {"0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n", "section ENTITIES (line 2) has no ENDSEC"},
        {cut, "line"},
        {"hello world\n", "not a DXF drawing"},
        {"999\nonly a comment\n", "not a DXF drawing"},
        {"", "not a DXF drawing (the file is empty)"},
        {"AC1015\0\0\0", "a DWG drawing, not a DXF drawing"},
        {"0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nA\n0\nENDSEC\n",
         "table LAYER has no ENDTAB"},
        {"0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB\n0\nLINE\n0\nENDSEC\n", "block B has no ENDBLK"},
        {DxfBinary(SampleDrawing()).substr(0, 200), "offset"},
    };
    for (const auto& c : cases) {
        dwg::Database db;
        dwg::Diagnostics diag;
        // The database is filled first, because an empty one could not show whether a failed read
        // clears or changes what was there.
        ASSERT_TRUE(Read(good, db, diag));
        const dwg::Database before = db;
        EXPECT_FALSE(Read(c.bytes, db, diag)) << c.error;
        // The expected text is only a part of the message, so wording around it may change without
        // breaking the test.
        EXPECT_NE(diag.error.find(c.error), std::string::npos) << diag.error;
        EXPECT_TRUE(db == before) << "nothing appended: " << c.error;
    }
}

TEST(DxfReader, HostileCountsAndBinaryChunksReadWithoutHarm) {
    // A vertex count of 10^9 is only a number to the reader.
    DxfGroups g = {{0, "SECTION"}, {2, "ENTITIES"}, {0, "LWPOLYLINE"}, {90, "1000000000"},
                   {10, "0"},      {20, "0"},       {310, "ABCDEF"},   {0, "ENDSEC"}};
    dwg::Database db;
    dwg::Diagnostics diag;
    // The drawing has one vertex for the count of 10^9 and ends without an EOF group; the read
    // must still succeed. The count fits a 32-bit integer, and group 310 stays the hexadecimal
    // text it was.
    ASSERT_TRUE(Read(DxfAscii(g), db, diag)) << diag.error;
    EXPECT_EQ(db.entities.at(0).Int(90), 1000000000);
    EXPECT_EQ(db.entities.at(0).Text(310), "ABCDEF");
}

TEST(DxfReader, FilesAreReadAndAMissingFileIsReported) {
    TempDir dir;
    WriteFileBytes(dir.file("plan.dxf"), DxfAscii(SampleDrawing(), "\r\n"));
    dwg::Database db;
    dwg::Diagnostics diag;
    EXPECT_TRUE(dwg::ReadDxfFile(dir.file("plan.dxf"), db, diag)) << diag.error;
    EXPECT_EQ(db.entities.size(), 3u);
    // The file fails before any group is read, so the message names no line.
    EXPECT_FALSE(dwg::ReadDxfFile(dir.file("none.dxf"), db, diag));
    EXPECT_EQ(diag.error, "the file cannot be opened");
}

}  // namespace
}  // namespace torvex::test
