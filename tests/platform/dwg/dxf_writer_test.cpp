// The DXF writer in every version it writes: ezdxf opens each file with a
// clean audit and sees the entities written, our reader reads the same
// records back, reals keep 16 digits whatever the locale, and text is UTF-8
// from AC1021 on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/dwg/dxf_database.h"
#include "platform/dwg/dxf_writer.h"
#include "tests/support/comma_locale.h"
#include "tests/support/ezdxf_check.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

using dwg::AddNumber;
using dwg::AddPoint;
using dwg::AddText;
using dwg::DxfVersion;

// Builds one small drawing in memory, writes it in six DXF versions and checks the bytes through
// two readers, ezdxf and ReadDxf; the last test uses a drawing of its own under a comma-decimal
// locale. Entity gives a record its common groups, Sample puts the records in a drawing and Write
// turns that into bytes. The order in Sample matters, because the tests find entities, layers and
// line types by index. The writer is handed the same groups for every version, and the tests
// expect the newer ones to be absent from older files.
dwg::Record Entity(const std::string& type, const std::string& layer) {
    dwg::Record r{type, {}};
    AddText(r, 8, layer);
    AddNumber(r, 62, 1);
    AddNumber(r, 370, 35);
    AddNumber(r, 420, 0xFF0000);
    return r;
}

// A layer with a dashed line type and a symbol block, then a POINT, a LINE,
// a CIRCLE, a 3DFACE and a 3D POLYLINE of two vertices.
dwg::Drawing Sample() {
    dwg::Drawing d;
    d.comment = "Written by a test";
    d.insUnits = 4;
    d.linetypeScale = 25.4;
    d.appIds = {"ODA"};
    d.textStyles = {{"OdaShxStyle", "txt"}};
    // A dash of 0.5 and a gap of 0.25, stored as a negative number, make the pattern length 0.75
    // that the reader test expects in group 40.
    d.linetypes = {{"DASHED", "__ __", {0.5, -0.25}, 0.75}};
    // Layer 0, which the 3DFACE lies on, is not listed here; the read-back finds it necessary to
    // count three layers, these two after one from the writer.
    d.layers = {{"Walls", 1, "DASHED", true}, {"Off", 3, {}, false}};
    d.blocks = {{"Bolt", {1, 2, 0}, {}}};
    dwg::Record point = Entity("POINT", "Walls");
    AddText(point, 100, "AcDbPoint");
    // One third has no finite decimal form, so reading back exactly the same double shows that
    // enough digits were written.
    AddPoint(point, 10, 0.1, 1.0 / 3.0, 0);
    dwg::Record line = Entity("LINE", "Walls");
    AddText(line, 100, "AcDbLine");
    AddPoint(line, 10, 0, 0, 0);
    AddPoint(line, 11, 10, 5, 0);
    dwg::Record circle = Entity("CIRCLE", "Off");
    AddText(circle, 100, "AcDbCircle");
    AddPoint(circle, 10, 1, 2, 3);
    AddNumber(circle, 40, 2.5);
    dwg::Record face = Entity("3DFACE", "0");
    AddText(face, 100, "AcDbFace");
    AddPoint(face, 10, 0, 0, 0);
    AddPoint(face, 11, 1, 0, 0);
    AddPoint(face, 12, 1, 1, 0);
    // The fourth corner repeats the first, so the face is a triangle, yet all four corners must
    // appear in the listing.
    AddPoint(face, 13, 0, 0, 0);
    dwg::Record polyline = Entity("POLYLINE", "Walls");
    AddText(polyline, 100, "AcDb3dPolyline");
    // Group 66 announces that vertices follow, so the VERTEX records and the closing SEQEND must
    // come straight after this POLYLINE, which is why it is last in the list below.
    AddNumber(polyline, 66, 1);
    AddPoint(polyline, 10, 0, 0, 0);
    AddNumber(polyline, 70, 8);
    d.entities = {point, line, circle, face, polyline};
    for (double x : {0.0, 4.0}) {
        dwg::Record vertex = Entity("VERTEX", "Walls");
        AddText(vertex, 100, "AcDbVertex");
        AddText(vertex, 100, "AcDb3dPolylineVertex");
        AddPoint(vertex, 10, x, 1, 2);
        AddNumber(vertex, 70, 32);
        d.entities.push_back(vertex);
    }
    d.entities.push_back(Entity("SEQEND", "Walls"));
    return d;
}

// The tests compare these values with >=, so the enumerators must ascend with the age of the
// format, oldest first.
const DxfVersion kVersions[] = {DxfVersion::AC1009, DxfVersion::AC1012, DxfVersion::AC1014,
                                DxfVersion::AC1015, DxfVersion::AC1018, DxfVersion::AC1021};

std::string Write(const dwg::Drawing& d, DxfVersion version) {
    std::string bytes;
    dwg::WriteDxf(d, version, bytes);
    return bytes;
}

TEST(DxfWriter, EveryVersionOpensInEzdxfWithACleanAuditAndTheEntitiesWritten) {
    if (!EzdxfAvailable())
        GTEST_SKIP() << "python3 with ezdxf (python3-ezdxf) is not installed";
    TempDir dir;
    for (const DxfVersion version : kVersions) {
        SCOPED_TRACE(dwg::AcadVersionName(version));
        const std::string path = dir.file(std::string(dwg::AcadVersionName(version)) + ".dxf");
        WriteFileBytes(path, Write(Sample(), version));
        const EzdxfListing listing = EzdxfRead(path);
        // The later checks mean nothing if the script did not run, so this one ends the test.
        ASSERT_TRUE(listing.ran) << listing.output;
        EXPECT_EQ(listing.version, dwg::AcadVersionName(version));
        EXPECT_EQ(listing.auditErrors, 0) << listing.output;
        // One list serves all versions. The eight records become five lines because ezdxf folds
        // the vertices and SEQEND into the polyline, and the circle's last three numbers are its
        // default extrusion direction, which Sample does not set.
        const std::vector<std::string> expected = {
            "POINT Walls 0.100000000 0.333333333 0.000000000",
            "LINE Walls 0.000000000 0.000000000 0.000000000 10.000000000 5.000000000 0.000000000",
            "CIRCLE Off 1.000000000 2.000000000 3.000000000 2.500000000 0.000000000 0.000000000 1.000000000",
            "3DFACE 0 0.000000000 0.000000000 0.000000000 1.000000000 0.000000000 0.000000000 1.000000000 "
            "1.000000000 0.000000000 0.000000000 0.000000000 0.000000000",
            "POLYLINE Walls vertices=2 0.000000000 1.000000000 2.000000000 4.000000000 1.000000000 "
            "2.000000000"};
        EXPECT_EQ(listing.entities, expected) << listing.output;
    }
}

TEST(DxfWriter, OurReaderReadsBackTheRecordsTheTablesAndTheHeader) {
    for (const DxfVersion version : kVersions) {
        SCOPED_TRACE(dwg::AcadVersionName(version));
        const std::string bytes = Write(Sample(), version);
        dwg::Database db;
        dwg::Diagnostics diag;
        ASSERT_TRUE(dwg::ReadDxf(bytes.data(), bytes.size(), db, diag)) << diag.error;
        EXPECT_EQ(db.acadVersion, dwg::AcadVersionName(version));
        EXPECT_EQ(db.codePage, "ANSI_1252");
        EXPECT_EQ(db.insUnits, version >= DxfVersion::AC1015 ? 4 : 0);
        // Five entities, two vertices and a SEQEND. The indexes below rely on this order: 1 is the
        // line, 4 the polyline, 5 and 6 its vertices, 7 the SEQEND.
        ASSERT_EQ(db.entities.size(), 8u);
        const dwg::Record& line = db.entities[1];
        EXPECT_EQ(line.type, "LINE");
        EXPECT_EQ(line.Real(11), 10.0);
        // The fallback -99 is never written, so it tells an absent group from a real value.
        EXPECT_EQ(line.Int(370, -99), version >= DxfVersion::AC1015 ? 35 : -99);
        EXPECT_EQ(line.Int(420, -99), version >= DxfVersion::AC1018 ? 0xFF0000 : -99);
        EXPECT_EQ(line.Find(100) != nullptr, version >= DxfVersion::AC1012);
        EXPECT_EQ(db.entities[0].Real(20), 1.0 / 3.0) << "16 significant digits";
        const bool handles = version >= DxfVersion::AC1012;
        if (handles) {
            // Vertices and their end belong to the polyline, the rest to model space.
            const std::string polyline = db.entities[4].Handle();
            EXPECT_EQ(db.entities[5].Text(330), polyline);
            EXPECT_EQ(db.entities[7].Text(330), polyline);
            EXPECT_NE(db.entities[1].Text(330), polyline);
            std::vector<std::string> seen;
            for (const dwg::Record& e : db.entities)
                seen.push_back(e.Handle());
            // Sorting puts equal handles side by side, where adjacent_find can see them.
            std::sort(seen.begin(), seen.end());
            EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end()) << "handles are unique";
        }
        const std::vector<dwg::Record>& layers = db.Records("LAYER");
        ASSERT_EQ(layers.size(), 3u);
        EXPECT_EQ(layers[1].Text(6), "DASHED");
        EXPECT_EQ(layers[2].Int(62), -3) << "an off layer has a negative colour";
        const std::vector<dwg::Record>& types = db.Records("LTYPE");
        // DASHED comes last, at index 3, after three line types that Sample does not define.
        ASSERT_EQ(types.size(), 4u);
        EXPECT_EQ(types[3].Real(40), 0.75);
        // With handles, two further blocks come before Bolt; AC1009 holds Bolt alone, so back()
        // finds it in both cases.
        ASSERT_EQ(db.blocks.size(), handles ? 3u : 1u);
        EXPECT_EQ(db.blocks.back().Name(), "Bolt");
        EXPECT_EQ(db.blocks.back().head.Real(20), 2.0);
    }
}

TEST(DxfWriter, RealsIgnoreTheLocaleAndTextIsUtf8FromAc1021) {
    // Stays in force to the end of the test, so both the writer and the reader run with a comma as
    // the decimal sign.
    CommaLocale comma;
    if (!comma.Active())
        GTEST_SKIP() << "no comma-decimal locale";
    dwg::Drawing d;
    d.layers = {{"Caf\xE9", 7, {}, true}};
    dwg::Record line = Entity("LINE", "Caf\xE9");
    AddText(line, 100, "AcDbLine");
    // The three values cover a plain fraction, exponent form and negative zero, which must come
    // out as 0 without a sign.
    AddPoint(line, 10, 0.5, 1e-5, -0.0);
    // This double is exact but needs 17 digits; rounded to 16 it becomes 1000000000000000, as
    // looked for below.
    AddPoint(line, 11, 1e15 + 0.5, 2, 3);
    d.entities = {line};
    for (const DxfVersion version : {DxfVersion::AC1018, DxfVersion::AC1021}) {
        const std::string bytes = Write(d, version);
        // The line ends around each piece make the match cover whole lines, with the group code
        // padded to three columns.
        EXPECT_NE(bytes.find("\r\n 10\r\n0.5\r\n 20\r\n1e-05\r\n 30\r\n0\r\n"), std::string::npos);
        EXPECT_NE(bytes.find("\r\n 11\r\n1000000000000000\r\n"), std::string::npos) << "16 digits";
        const bool utf8 = version == DxfVersion::AC1021;
        EXPECT_EQ(bytes.find("Caf\xC3\xA9") != std::string::npos, utf8);
        // Checked beside the UTF-8 form, so a file that mixed both spellings would fail too.
        EXPECT_EQ(bytes.find("Caf\xE9") != std::string::npos, !utf8);
        dwg::Database db;
        dwg::Diagnostics diag;
        ASSERT_TRUE(dwg::ReadDxf(bytes.data(), bytes.size(), db, diag)) << diag.error;
        EXPECT_EQ(db.entities.at(0).Layer(), "Caf\xE9") << "read back as Windows-1252";
    }
}

}  // namespace
}  // namespace torvex::test
