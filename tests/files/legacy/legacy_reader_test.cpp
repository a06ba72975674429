// The legacy reader over files the stream writes: arcs of an old version,
// ellipses whose axes are not perpendicular, levels as layers, the layer
// table's special names and a table larger than 255 layers, arrowheads,
// construction lines, named views, the millimetre flavour, point records, and
// every kind of damaged file refused whole with its reason.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include <fstream>

#include "modeling/files/legacy/legacy_import.h"
#include "modeling/files/legacy/legacy_reader.h"
#include "modeling/files/legacy/legacy_sections.h"
#include "tests/files/legacy/legacy_writer.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

using Bytes = std::vector<uint8_t>;

// Holds the success path shared by the tests: the reader must return 1, and the last log line is
// printed if it does not. It uses EXPECT because gtest's ASSERT macros cannot return from a
// function that has a value to give back, so after a failure the caller still gets the import and
// should check its sizes before indexing.
LegacyImport Read(const Bytes& file, LegacyImportOptions options = {}) {
    LegacyImport out;
    std::vector<std::string> log;
    EXPECT_EQ(Legacy_ReadBuffer(file.data(), file.size(), options, &out, &log), 1)
        << (log.empty() ? std::string() : log.back());
    return out;
}

// Wraps records in a file with a single level. The count is written as given and is not derived
// from the callback, so it has to be kept in step with the records by hand. The before hook runs
// ahead of Body, so class versions, layers and views set there are in place when the body is
// written.
Bytes OneLevel(const std::function<void(LegacyStream&)>& records, int32_t count,
               const std::function<void(LegacyWriter&)>& before = {}) {
    LegacyWriter w;
    if (before)
        before(w);
    w.Body({{"Level 1", count, records}});
    return w.Finish();
}

// The tolerance is absolute and applies to each coordinate separately, not to the distance between
// the points.
void ExpectNear(const Pt3D& a, const Pt3D& b, double tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(LegacyReader, AVersionZeroArcWithANegativeSweepTurnsAboutTheDownwardNormal) {
    const Bytes file = OneLevel(
        [](LegacyStream& s) {
            LegacyArcRec arc;
            arc.center = Pt3D(1, 2, 0);
            arc.radius = 2.0;
            arc.startAngle = 0.0;
            // Start angle 0 on radius 2 about (1, 2) puts the start at (3, 2). A quarter turn
            // backwards puts the end at (1, 0). The direction shows in the normal (0, 0, -1), not
            // in a negative angle.
            arc.sweep = -M_PI / 2;
            WriteRecord(s, LEGACY_CLASS_ARC, arc, LegacyRec_ArcFields);
        },
        1, [](LegacyWriter& w) { LegacyStream_SetClassVersion(w.stream(), LEGACY_CLASS_ARC, 0); });
    const LegacyImport in = Read(file);
    ASSERT_EQ(in.entities.size(), 1u);
    const LegacyEntity& e = in.entities[0];
    EXPECT_EQ(e.shape, LegacyShape::Arc);
    ExpectNear(e.points[1], Pt3D(3, 2, 0), 1e-12);
    ExpectNear(e.points[2], Pt3D(1, 0, 0), 1e-12);
    ExpectNear(e.points[3], Pt3D(0, 0, -1), 1e-12);
}

TEST(LegacyReader, EllipsesAreBuiltFromTheirCornersWhenTheAxesAreNotPerpendicular) {
    // One degree off square is enough to lose the perpendicular case: Y is about (0.01745,
    // 0.99985, 0), so its dot product with X is about 0.052 instead of 0.
    const double a = 89.0 * M_PI / 180.0;
    const Pt3D X(3, 0, 0);
    const Pt3D Y(std::cos(a), std::sin(a), 0);
    const Pt3D C(10, 5, 1);
    const Bytes file = OneLevel(
        [&](LegacyStream& s) {
            LegacyEllipseRec rec;
            // The matrix is stored by rows with X, Y and the centre as its columns. Y therefore
            // sits in elements 1, 4 and 7, and the centre in 2, 5 and 8.
            const double m[9] = {X.x, Y.x, C.x, X.y, Y.y, C.y, X.z, Y.z, C.z};
            std::memcpy(rec.matrix, m, sizeof m);
            rec.angles[1] = M_PI;
            WriteRecord(s, LEGACY_CLASS_ELLIPSE, rec, LegacyRec_EllipseFields);
            // Elements 1 and 4 are Y.x and Y.y, and Y.z is already 0. The record is reused, so X,
            // the centre and the angles carry over from the first ellipse.
            rec.matrix[1] = 0.0;  // Y = (0, 1, 0): perpendicular, centre first
            rec.matrix[4] = 1.0;
            rec.values[0] = 1;
            WriteRecord(s, LEGACY_CLASS_ELLIPSE, rec, LegacyRec_EllipseFields);
        },
        2);
    const LegacyImport in = Read(file);
    ASSERT_EQ(in.entities.size(), 2u);
    const LegacyEntity& skew = in.entities[0];
    // Subtype 4 comes with three corners of the parallelogram around the ellipse instead of a
    // centre. The first is C - X - Y, about (6.983, 4.000, 1); the next two follow by adding 2X
    // and then 2Y.
    EXPECT_EQ(skew.subtype, 4);
    ExpectNear(skew.points[0], C - X - Y, 1e-9);
    ExpectNear(skew.points[1], C + X - Y, 1e-9);
    ExpectNear(skew.points[2], C + X + Y, 1e-9);
    // Angles are written in radians and arrive in degrees, so M_PI reads as 180.
    EXPECT_NEAR(skew.angles[1], 180.0, 1e-9);
    // The perpendicular ellipse takes a different subtype whose first point is the centre, so code
    // that uses points[0] has to look at the subtype first.
    EXPECT_EQ(in.entities[1].subtype, 6);
    ExpectNear(in.entities[1].points[0], C, 1e-12);
}

TEST(LegacyReader, LevelsBecomeLayersHiddenAfterTheFirstLevelWithObjects) {
    LegacyWriter w;
    auto one = [](LegacyStream& s) { WriteLine(s, Pt3D(0, 0, 0), Pt3D(1, 0, 0)); };
    // An empty level needs no callback, since its count is 0.
    w.Body({{"Empty", 0, {}}, {"Walls", 1, one}, {"Roof", 1, one}});
    const LegacyImport in = Read(w.Finish());
    ASSERT_EQ(in.layers.size(), 3u);
    // "Empty" comes before the first level that has objects and stays visible, "Walls" is that
    // level, and "Roof" after it is hidden.
    const bool visible[3] = {true, true, false};
    const char* names[3] = {"Empty", "Walls", "Roof"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(in.layers[i].name, names[i]);
        EXPECT_EQ(in.layers[i].visible, visible[i]) << names[i];
    }
    ASSERT_EQ(in.entities.size(), 2u);
    EXPECT_EQ(in.entities[0].layer, 1);
    EXPECT_EQ(in.entities[1].layer, 2);
    // The bits of the tag above the lower 16 hold the level's index counted from 0, so an object
    // on "Roof" gives 2. The index matches the layer here because the file has no layer table of
    // its own.
    EXPECT_EQ(in.entities[1].tag >> 16, 2);
    EXPECT_EQ(in.levels, 3);
}

TEST(LegacyReader, TheLayerTableMapsTemporaryConstructionAndMoreThan255Layers) {
    const Bytes file = OneLevel(
        [](LegacyStream& s) {
            // 299 and 260 do not fit in one byte: cut to 8 bits they would become 43 and 4 and
            // land on "L43" and "L4". The order of this list is also the order of the entities
            // checked below.
            for (int16_t layer : {0, 1, 2, 3, 299, 260}) {
                LegacyHeaderRec h;
                h.layer = layer;
                WriteLine(s, Pt3D(layer, 0, 0), Pt3D(layer, 1, 0), h);
            }
        },
        6,
        [](LegacyWriter& w) {
            auto& layers = w.stream().layers;
            // A layer number in a record is a position in this table, so the order of the pushes
            // matters. The colour code 3 in the upper byte is expected back as colour value 4.
            layers.push_back({"Base", 0x0300 | 2, 0});       // current, colour code 3
            layers.push_back({".temporary", 0, 0});          // repeats "Base"
            layers.push_back({"construction lines", 1, 0});  // hidden
            layers.push_back({"dimensions", 0, 0});
            // Starting at 4 continues after the four entries above, so each name matches its
            // position and "L299" is the last of 300 layers.
            for (int i = 4; i < 300; ++i)
                layers.push_back({"L" + std::to_string(i), 0, 0});
        });
    const LegacyImport in = Read(file);
    // Using at() turns a missing entity, or a layer of -1, into an exception that fails the test
    // instead of a read outside the vector.
    auto layerOf = [&](size_t entity) { return in.layers.at(in.entities.at(entity).layer).name; };
    EXPECT_EQ(layerOf(0), "Base");
    // The ".temporary" entry gives no layer of its own; its objects go to "Base".
    EXPECT_EQ(layerOf(1), "Base");
    EXPECT_EQ(layerOf(2), "Construction lines");
    EXPECT_EQ(layerOf(3), "Dimensions");
    EXPECT_EQ(layerOf(4), "L299");
    EXPECT_EQ(layerOf(5), "L260");
    EXPECT_TRUE(in.layers[0].makeCurrent);
    EXPECT_EQ(in.layers[0].colourValue, 4);
    // Index 1 of the import is "Construction lines", although that is entry 2 of the table.
    // ".temporary" was folded into "Base", so the import's indices are not the table's positions.
    EXPECT_FALSE(in.layers[1].visible);
    LegacyImportOptions shown;
    // The same bytes are read again, so the option alone accounts for the hidden layer coming back
    // visible.
    shown.showHiddenLayers = 1;
    EXPECT_TRUE(Read(file, shown).layers[1].visible);
}

TEST(LegacyReader, LinesBecomePointsConstructionLinesOrLinesWithTheirArrowheads) {
    const Bytes file = OneLevel(
        [](LegacyStream& s) {
            // The ends are 1e-7 apart, which the reader takes as no length at all, so the record
            // becomes a point.
            WriteLine(s, Pt3D(1, 1, 1), Pt3D(1, 1, 1 + 1e-7));
            LegacyHeaderRec construction;
            // The colour in the header is what makes this a construction line and moves it to the
            // "Construction" layer. Its end points are those of an ordinary line.
            construction.colour = 6;
            WriteLine(s, Pt3D(0, 0, 0), Pt3D(1, 1, 0), construction);
            LegacyLineRec arrowed;
            arrowed.header.colour = 1;
            arrowed.end = Pt3D(5, 0, 0);
            // These flags ask for an arrowhead at the end and none at the start. The stored style
            // 2 is expected back as kind 3, one higher.
            arrowed.arrow.flags = 0x8000;
            arrowed.arrow.style = 2;
            arrowed.arrow.size = 0.5f;
            WriteRecord(s, LEGACY_CLASS_LINE, arrowed, LegacyRec_LineFields);
        },
        3);
    const LegacyImport in = Read(file);
    ASSERT_EQ(in.entities.size(), 3u);
    EXPECT_EQ(in.entities[0].shape, LegacyShape::Point);
    EXPECT_EQ(in.entities[1].shape, LegacyShape::ConstructionLine);
    EXPECT_EQ(in.layers.at(in.entities[1].layer).name, "Construction");
    const LegacyEntity& line = in.entities[2];
    EXPECT_EQ(line.shape, LegacyShape::Line);
    EXPECT_FALSE(line.arrowStart);
    EXPECT_TRUE(line.arrowEnd);
    EXPECT_EQ(line.arrowKind, 3);
    // Both sizes follow from the stored 0.5: the width is half of it, 0.25, and the length is 1.25
    // times it, 0.625. These values are exact in binary, so the float in the record costs no
    // accuracy.
    EXPECT_DOUBLE_EQ(line.arrowWidth, 0.25);
    EXPECT_DOUBLE_EQ(line.arrowLength, 0.625);
    EXPECT_EQ(line.colour.red, 255);
    EXPECT_EQ(line.colour.green, 0);
    EXPECT_DOUBLE_EQ(line.weight, -0.01);
}

TEST(LegacyReader, NamedViewsPointRecordsAndChainsArriveAndTheMillimetreFlavourIsScaled) {
    LegacyWriter w;
    // Three views are written and two are expected in the import. The count below depends on this
    // set, so a view added here changes it and also shifts the indices used at the end of the
    // test.
    w.stream().views.push_back({"Detail", 0, Pt3D(0, 0, 0), Pt3D(0, 0, 10), Pt3D(0, 1, 0)});
    w.stream().views.push_back({"Front", 0, Pt3D(0, 0, 0), Pt3D(0, -10, 0), Pt3D(0, 0, 1)});
    w.stream().views.push_back({"Corner", 0, Pt3D(1, 1, 1), Pt3D(5, 5, 5), Pt3D(0, 0, 1)});
    w.Body({{"Level 1", 3, [](LegacyStream& s) {
                 // Multiples of 25.4 make the scaling easy to see: read as millimetres they become
                 // 1 and 2.
                 for (double x : {25.4, 50.8}) {
                     LegacyPointRec p;
                     p.position = Pt3D(x, 0, 0);
                     WriteRecord(s, LEGACY_CLASS_POINT, p, LegacyRec_PointFields);
                 }
                 LegacyChainRec chain;
                 // Coordinates are a flat list of x, y, z. Nine numbers are three points, and the
                 // chain arrives as the two lines between them.
                 chain.coordinates = {0, 0, 0, 25.4, 0, 0, 25.4, 25.4, 0};
                 WriteRecord(s, LEGACY_CLASS_CHAIN, chain, LegacyRec_ChainFields);
             }}});
    Bytes file = w.Finish();
    const LegacyImport plain = Read(file);
    int views = 0, points = 0, lines = 0;
    for (const LegacyEntity& e : plain.entities) {
        // Adding a bool counts 1 for each match.
        views += e.shape == LegacyShape::View;
        points += e.shape == LegacyShape::Point;
        lines += e.shape == LegacyShape::Line;
    }
    EXPECT_EQ(views, 2);
    EXPECT_EQ(points, 2);
    EXPECT_EQ(lines, 2);
    // The last byte of the leading magic word carries the flavour. Only this byte changes between
    // the two reads, so any difference in coordinates comes from the flavour.
    file[3] = 0xE1;  // flavour 1
    const LegacyImport metric = Read(file);
    ASSERT_TRUE(metric.flavour1);
    // The two views come first in the import, then the points at 2 and 3, then the chain's lines
    // at 4 and 5. The end of the second line, (25.4, 25.4, 0), becomes (1, 1, 0).
    ExpectNear(metric.entities.at(2).points[0], Pt3D(1, 0, 0), 1e-12);
    ExpectNear(metric.entities.at(5).points[1], Pt3D(1, 1, 0), 1e-12);
}

// Without layers every object stays on the current layer; a file of version 8
// carries its named views in the body.
TEST(LegacyReader, UseLayersOffKeepsTheCurrentLayerAndVersion8ViewsComeFromTheBody) {
    LegacyWriter w(8);
    w.stream().layers.push_back({"Base", 0, 0});
    // The views are handed to Body as its second argument here, whereas the test above puts them
    // on the stream before the body is written.
    w.Body({{"A", 1, [](LegacyStream& s) { WriteLine(s, Pt3D(0, 0, 0), Pt3D(1, 0, 0)); }},
            {"B", 1, [](LegacyStream& s) { WriteLine(s, Pt3D(0, 1, 0), Pt3D(1, 1, 0)); }}},
           {{"Plan", 0, Pt3D(0, 0, 0), Pt3D(0, 0, 5), Pt3D(0, 1, 0)}});
    const Bytes file = w.Finish();
    LegacyImportOptions off;
    off.given = true;
    off.useLayers = 0;
    const LegacyImport in = Read(file, off);
    int lines = 0, views = 0;
    for (const LegacyEntity& e : in.entities) {
        lines += e.shape == LegacyShape::Line;
        // The name is part of the condition, so a view that arrives without its name is not
        // counted and the test fails.
        views += e.shape == LegacyShape::View && e.name == "Plan";
        // A layer of -1 stands for the current layer. The view is held to this as well as the
        // lines.
        EXPECT_EQ(e.layer, -1);
    }
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(views, 1);
}

// A level's block of named records is skipped up to "$END"; a record shorter
// than its own name is refused instead of being read again and again.
TEST(LegacyReader, ALevelsNamedBlockIsSkippedAndAShortOneRefused) {
    // Builds a writer for one record of the block: a name, then the given number of integers as
    // filler. The reader has to step over the filler by the record's length to find the next name.
    auto named = [](const char* name, int32_t extra) {
        return [name, extra](LegacyStream& s) {
            LegacyStream_BeginRecord(s, 0);
            std::string text = name;
            LegacyStream_Fields(s, "C", {LegacyField(text, 256)});
            for (int32_t i = 0; i < extra; ++i)
                LegacyStream_Fields(s, "i", {i});
            LegacyStream_EndRecord(s, true);
        };
    };
    auto line = [](LegacyStream& s) { WriteLine(s, Pt3D(0, 0, 0), Pt3D(1, 0, 0)); };
    LegacyWriter w;
    w.Body({{"Level 1", 1, line, [&](LegacyStream& s) {
                 // The filler behind "$UNITS" shows that a record is passed by its length and not
                 // by its name alone. "$END" closes the block, and the level's line must still
                 // arrive.
                 named("$UNITS", 3)(s);
                 named("$END", 0)(s);
             }}});
    EXPECT_EQ(Read(w.Finish()).entities.size(), 1u);

    LegacyWriter bad;
    bad.Body({{"Level 1", 1, line, [](LegacyStream& s) {
                   // Type and length are written by hand as 0 so that the length can disagree with
                   // the name behind it. Stepping on by that length would leave a reader at the
                   // same place.
                   int32_t type = 0, length = 0;
                   std::string name = "$UNITS";
                   LegacyStream_Fields(s, "ilC", {type, length, LegacyField(name, 256)});
               }}});
    const Bytes file = bad.Finish();
    LegacyImport out;
    std::vector<std::string> log;
    // The reader is called directly because Read expects success.
    EXPECT_EQ(Legacy_ReadBuffer(file.data(), file.size(), {}, &out, &log), 0);
}

// A file of one line, then damaged in each way the reader must refuse.
TEST(LegacyReader, DamagedFilesAreRefusedWholeWithTheirReason) {
    const Bytes good = OneLevel([](LegacyStream& s) { WriteLine(s, Pt3D(0, 0, 0), Pt3D(1, 0, 0)); }, 1);
    // Proves the undamaged file reads, so that a refusal below can be put down to the damage.
    ASSERT_EQ(Read(good).entities.size(), 1u);
    // Writes a 32-bit value with its highest byte first, as the file header stores it. For
    // example, 7 at offset 4 gives the bytes 0, 0, 0, 7.
    auto word = [](Bytes& b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
    };
    // The line record: find its header (type of "line", then its length).
    const size_t bodyStart = 64;
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
        const char* reason;  // part of the last diagnostic
    } cases[] = {
        {"empty file", [](Bytes& b) { b.clear(); }, "short header"},
        {"bad magic", [](Bytes& b) { b[0] = 0x12; }, "magic"},
        {"format version 7", [&](Bytes& b) { word(b, 4, 7); }, "version"},
        {"section past the file", [&](Bytes& b) { word(b, 16, static_cast<uint32_t>(b.size() + 10)); },
         "truncated"},
        {"cut in the body",
         [&](Bytes& b) {
             // Keeps 84 bytes, so the file ends soon after the body begins. The header words from
             // 12 to 32 are then cleared, among them the word at 16 that the case before uses to
             // push a section past the file, so the cut itself is what the reader meets.
             b.resize(bodyStart + 20);
             word(b, 12, 0);
             word(b, 16, 0);
             word(b, 20, 0);
             word(b, 24, 0);
             word(b, 28, 0);
             word(b, 32, 0);
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case damages a fresh copy, so one case's damage does not reach the next.
        Bytes bad = good;
        c.damage(bad);
        LegacyImport out;
        std::vector<std::string> log;
        EXPECT_EQ(Legacy_ReadBuffer(bad.data(), bad.size(), {}, &out, &log), 0);
        // A refused file must leave nothing behind, not even objects read before the damage was
        // met.
        EXPECT_TRUE(out.entities.empty());
        // This has to stop the test when it fails, because back() on an empty vector is undefined.
        ASSERT_FALSE(log.empty());
        EXPECT_NE(log.back().find(c.reason), std::string::npos) << log.back();
    }
}

// The quick probe: its status for each way a file can fail to be one.
TEST(LegacyProbe, TellsWhyAFileIsNotALegacyFile) {
    TempDir dir;
    Bytes good = OneLevel({}, 0);
    Bytes version7 = good;
    // Byte 7 is the lowest byte of the version word at offset 4, so setting it alone changes the
    // version.
    version7[7] = 7;
    Bytes version8 = good;
    version8[7] = 8;
    Bytes magic = good;
    magic[2] = 0;
    struct Case {
        const char* name;
        const Bytes* bytes;  // null: no file
        bool accepted;
        int16_t status;
    } cases[] = {{"good.trk", &good, true, 0},      {"missing.trk", nullptr, false, 1},
                 {"short.trk", nullptr, false, 2},  {"magic.trk", &magic, false, 3},
                 {"seven.trk", &version7, true, 0}, {"eight.trk", &version8, false, 4}};
    // One byte less than the 64-byte header, the longest file that still counts as short.
    const Bytes shortHeader(good.begin(), good.begin() + 63);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.name);
        // The short file is chosen by name because its bytes are made after the table. Its null
        // entry would otherwise mean that no file is written, as for "missing.trk".
        const Bytes* bytes = std::string(c.name) == "short.trk" ? &shortHeader : c.bytes;
        // The stream is a temporary, so it is flushed and closed at the end of the statement,
        // before the probe opens the file.
        if (bytes != nullptr)
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes->data()),
                       static_cast<std::streamsize>(bytes->size()));
        // No case expects -1, so a probe that leaves the status unset fails the test.
        int16_t status = -1;
        EXPECT_EQ(Legacy_ProbeFile(path, &status), c.accepted);
        EXPECT_EQ(status, c.status);
    }
}

// Records whose counts or lengths pass their bytes.
TEST(LegacyReader, ACountOrLengthPastItsRecordIsRefused) {
    struct Case {
        const char* what;
        std::function<void(LegacyStream&)> record;
    } cases[] = {
        {"chain count past its record",
         [](LegacyStream& s) {
             LegacyStream_BeginRecord(s, LEGACY_CLASS_CHAIN);
             LegacyHeaderRec h;
             LegacyRec_HeaderFields(s, h);
             // No coordinates follow the count. The record ends right after it, so a million
             // points cannot fit in what is left.
             int32_t count = 1000000;
             LegacyStream_Fields(s, "i", {count});
             LegacyStream_EndRecord(s, true);
         }},
        {"line longer than its length",
         [](LegacyStream& s) {
             LegacyStream_BeginRecord(s, LEGACY_CLASS_LINE);
             LegacyHeaderRec h;
             // The record closes after its header, before the line's own fields. This refuses the
             // whole file, whereas a short point record, tested below, is skipped.
             LegacyRec_HeaderFields(s, h);
             LegacyStream_EndRecord(s, true);
         }},
        {"string past its record",
         [](LegacyStream& s) {
             LegacyStream_ClassVersion(s, LEGACY_CLASS_GOBJECT, 3);
             LegacyStream_BeginRecord(s, LEGACY_CLASS_LINE);
             // The header is written field by field here so that its string can claim a length
             // that no characters back up. The format has one letter for each value, eleven of
             // each, and both lists must change together.
             int16_t pattern = 0, weight = 2;
             uint8_t colour = 0, flags = 0;
             int16_t layer = 0;
             int32_t tag = 0, value = 0, error = 0, ignored = 0;
             int16_t count = 1, size = 10;
             LegacyStream_Fields(
                 s, "ssbbLiliiss",
                 {pattern, weight, colour, flags, layer, tag, value, error, ignored, count, size});
             // The string claims 5000 characters and the record ends directly behind the claim.
             int32_t length = 5000;
             LegacyStream_Fields(s, "i", {length});
             LegacyStream_EndRecord(s, true);
         }},
        {"class beyond the dictionary",
         [](LegacyStream& s) {
             // Written without LegacyStream_BeginRecord, so the type is a raw number that this
             // file's dictionary does not hold.
             int32_t type = 90;
             int32_t length = 0;
             LegacyStream_Fields(s, "il", {type, length});
         }},
        {"record past the file",
         [](LegacyStream& s) {
             // The index is looked up properly so that the type is valid and the length of 100000
             // is the one thing wrong.
             int32_t type = LegacyStream_ClassIndex(s, LEGACY_CLASS_LINE, true);
             int32_t length = 100000;
             LegacyStream_Fields(s, "il", {type, length});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes file = OneLevel(c.record, 1);
        LegacyImport out;
        std::vector<std::string> log;
        EXPECT_EQ(Legacy_ReadBuffer(file.data(), file.size(), {}, &out, &log), 0);
        EXPECT_TRUE(out.entities.empty());
    }
}

TEST(LegacyReader, APointRecordShorterThanItsFieldsIsSkippedWithALogLine) {
    const Bytes file = OneLevel(
        [](LegacyStream& s) {
            LegacyStream_BeginRecord(s, LEGACY_CLASS_POINT);
            int16_t pattern = 0, weight = 2;
            // Two fields and then the end of the record. The length agrees with what was written,
            // so the reader can find the line that follows.
            LegacyStream_Fields(s, "ss", {pattern, weight});
            LegacyStream_EndRecord(s, true);
            WriteLine(s, Pt3D(0, 0, 0), Pt3D(1, 0, 0));
        },
        2);
    LegacyImport out;
    std::vector<std::string> log;
    ASSERT_EQ(Legacy_ReadBuffer(file.data(), file.size(), {}, &out, &log), 1);
    ASSERT_EQ(out.entities.size(), 1u);
    EXPECT_EQ(out.entities[0].shape, LegacyShape::Line);
    ASSERT_FALSE(log.empty());
    // The skip is reported in the first log line even though the read succeeds.
    EXPECT_NE(log[0].find("point record"), std::string::npos);
}

}  // namespace
}  // namespace torvex::test
