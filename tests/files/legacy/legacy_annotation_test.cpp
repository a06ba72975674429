// The legacy reader's structured records over files the stream writes:
// paragraphs stacked by their heights, a turned and centred text, the symbol
// library filled from its end with the instances that name its symbols, a
// group with its transform, and records whose counts pass their end skipped
// with a log line while the rest of the file is read.
#include <gtest/gtest.h>

#include <cmath>

#include "modeling/files/legacy/legacy_reader.h"
#include "tests/files/legacy/legacy_writer.h"

namespace torvex::test {
namespace {

using Bytes = std::vector<uint8_t>;

// Checks the reader by a round trip: a test writes records with the Write helpers inside a
// callback, LegacyReadLevel turns them into a file and reads it, and the result carries the ok
// flag, the log and the entities. OneLevel wraps this for a single level, whose count must match
// the number of top-level records the callback writes. Entities form one flat list in which owner
// is an index into that list, or -1 at the top, so nesting is checked by following owners. The
// last test assembles its file by hand to place a damaged count outside the records.
LegacyReadResult OneLevel(int32_t count, const std::function<void(LegacyStream&)>& records,
                          const std::vector<LegacySymbolDef>& symbols = {}) {
    return LegacyReadLevel(count, records, {}, symbols);
}

// The pointers lead into the import's own entity list, so the read result must outlive them. List
// order is kept, which lets the tests index the answer in the order of writing.
std::vector<const LegacyEntity*> OfShape(const LegacyImport& in, LegacyShape shape) {
    std::vector<const LegacyEntity*> out;
    for (const LegacyEntity& e : in.entities)
        if (e.shape == shape)
            out.push_back(&e);
    return out;
}

// A tolerance of 0.0 asks for equal values and is used where coordinates should come through the
// file unchanged.
void ExpectNear(const Pt3D& a, const Pt3D& b, double tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(LegacyAnnotation, ParagraphsStackBelowTheOriginByTheirHeights) {
    const LegacyReadResult r = OneLevel(1, [](LegacyStream& s) {
        WriteText(s, Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(10, 20, 0), 0.0,
                  {{"first", 2.0}, {"second", 3.0}, {"", -1.0}, {"third", 4.0}});
    });
    ASSERT_EQ(r.ok, 1);
    const auto texts = OfShape(r.in, LegacyShape::Text);
    ASSERT_EQ(texts.size(), 3u) << "an empty paragraph makes no text";
    // Each text lies below the origin by all heights so far, its own included: 2, then 2 + 3 = 5,
    // then 5 + 4 = 9. From y = 20 that gives 18, 15 and 11. The empty paragraph with height -1
    // adds nothing to the sum.
    const double below[3] = {2, 5, 9};
    const double heights[3] = {2, 3, 4};
    for (size_t i = 0; i < 3; ++i) {
        ExpectNear(texts[i]->points[0], Pt3D(10, 20 - below[i], 0), 1e-9);
        EXPECT_NEAR(texts[i]->height, heights[i], 1e-6);
        EXPECT_NEAR(texts[i]->angle, 0.0, 1e-9);
        EXPECT_EQ(texts[i]->align, 0);
    }
    EXPECT_EQ(texts[1]->name, "second");
}

TEST(LegacyAnnotation, ATurnedCentredTextKeepsItsAngleAndBox) {
    const double a = 30.0 * M_PI / 180.0;
    // The text's own axes, turned by 30 degrees; the reader has to recover the angle from them.
    const Pt3D X(std::cos(a), std::sin(a), 0);
    const Pt3D Y(-std::sin(a), std::cos(a), 0);
    const LegacyReadResult r = OneLevel(1, [&](LegacyStream& s) {
        WriteText(s, X, Y, Pt3D(0, 0, 0), 10.0, {{"centred", 1.5, 2}, {"right", 1.5, 1}});
    });
    ASSERT_EQ(r.ok, 1);
    const auto texts = OfShape(r.in, LegacyShape::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NEAR(texts[0]->angle, 30.0, 1e-9);
    EXPECT_EQ(texts[0]->align, 2);
    EXPECT_EQ(texts[1]->align, 1);
    EXPECT_NEAR(texts[0]->boxWidth, 10.0, 1e-12);
    // The second point holds the direction of the text's X axis and not a position.
    ExpectNear(texts[0]->points[1], X, 1e-12);
    // Paragraphs stack along the text's own Y axis. One height of 1.5 down from the origin is -1.5
    // times (-0.5, 0.866), about (0.75, -1.3), and not (0, -1.5).
    ExpectNear(texts[0]->points[0], Y * -1.5, 1e-9);
    EXPECT_FALSE(texts[0]->defaultFont);
}

// The library read in the order A, B, C: position 0 is C, 2 is A.
std::vector<LegacySymbolDef> Library() {
    std::vector<LegacySymbolDef> defs;
    double x = 0.0;
    for (const char* path : {"parts/A", "parts/B", "C"}) {
        // The writer captures x by value, because it runs after the loop has moved on. Each symbol
        // holds one line of length 1 that starts at its base point: x = 0 for A, 10 for B and 20
        // for C.
        defs.push_back({path, 1, [x](LegacyStream& s) { WriteLine(s, Pt3D(x, 0, 0), Pt3D(x + 1, 0, 0)); },
                        Pt3D(x, 0, 0)});
        x += 10.0;
    }
    return defs;
}

TEST(LegacyAnnotation, TheSymbolLibraryFillsFromItsEndAndInstancesNameItsSymbols) {
    const LegacyReadResult r = OneLevel(
        5,
        [](LegacyStream& s) {
            // The second argument is the position in the library. The first three name a symbol
            // each, while -1 and 7 lie outside the three entries.
            WriteInstance(s, 0, Pt3D(1, 2, 3), Pt3D(2, 2, 2));
            WriteInstance(s, 1, Pt3D(0, 0, 0), Pt3D(1, 1, 1));
            WriteInstance(s, 2, Pt3D(0, 0, 0), Pt3D(1, 1, 1));
            WriteInstance(s, -1, Pt3D(0, 0, 0), Pt3D(1, 1, 1));
            WriteInstance(s, 7, Pt3D(0, 0, 0), Pt3D(1, 1, 1));
        },
        Library());
    ASSERT_EQ(r.ok, 1) << r.log.back();
    const auto symbols = OfShape(r.in, LegacyShape::Symbol);
    ASSERT_EQ(symbols.size(), 3u);
    EXPECT_EQ(symbols[0]->name, "A") << "the name is the path's last component";
    // Symbols appear among the entities in reading order, so B is at index 1 with its base point
    // at x = 10; only the library positions run backwards.
    ExpectNear(symbols[1]->points[0], Pt3D(10, 0, 0), 0.0);
    // The level itself writes no lines, so any line found here comes from the library and must
    // belong to a symbol.
    for (const LegacyEntity& e : r.in.entities) {
        if (e.shape != LegacyShape::Line)
            continue;
        ASSERT_GE(e.owner, 0);
        EXPECT_EQ(r.in.entities[e.owner].shape, LegacyShape::Symbol);
    }
    const auto instances = OfShape(r.in, LegacyShape::Instance);
    ASSERT_EQ(instances.size(), 5u);
    EXPECT_EQ(instances[0]->name, "C");
    EXPECT_EQ(instances[1]->name, "B");
    EXPECT_EQ(instances[2]->name, "A");
    ExpectNear(instances[0]->points[0], Pt3D(1, 2, 3), 0.0);
    ExpectNear(instances[0]->points[1], Pt3D(2, 2, 2), 0.0);
    // Without a name (no index, or one outside the library) the names run
    // on from one counter.
    ASSERT_EQ(instances[3]->name.rfind("Symbol_", 0), 0u);
    // The counter's starting value is left open and only the step of one is checked. The prefix
    // "Symbol_" is 7 characters long.
    const long first = std::stol(instances[3]->name.substr(7));
    EXPECT_EQ(instances[4]->name, "Symbol_" + std::to_string(first + 1));
}

TEST(LegacyAnnotation, AGroupCarriesItsMembersAndItsTransform) {
    // A quarter turn about Z, then 5 along X: the columns of the matrix.
    const double turn[12] = {0, -1, 0, 5, 1, 0, 0, 0, 0, 0, 1, 0};
    const LegacyReadResult r = OneLevel(1, [&](LegacyStream& s) {
        // The count of 2 covers direct members only, the line and the inner group; the line inside
        // the inner group is counted there.
        WriteGroup(
            s, 2,
            [&](LegacyStream& g) {
                WriteLine(g, Pt3D(1, 0, 0), Pt3D(2, 0, 0));
                const double identity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
                WriteGroup(
                    g, 1, [](LegacyStream& h) { WriteLine(h, Pt3D(0, 0, 0), Pt3D(0, 1, 0)); }, identity);
            },
            turn);
    });
    ASSERT_EQ(r.ok, 1);
    const auto groups = OfShape(r.in, LegacyShape::Group);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0]->name, "Trisk Group");
    EXPECT_TRUE(groups[0]->transformed);
    // Row vectors: the translation is the last row.
    EXPECT_DOUBLE_EQ(groups[0]->matrix[12], 5.0);
    // The file's rows become columns: entry 4 of the array, a 1, arrives at index 1, entry 1, the
    // -1, at index 4, and the 5 from entry 3 at index 12.
    EXPECT_DOUBLE_EQ(groups[0]->matrix[1], 1.0);
    EXPECT_DOUBLE_EQ(groups[0]->matrix[4], -1.0);
    const auto lines = OfShape(r.in, LegacyShape::Line);
    ASSERT_EQ(lines.size(), 2u);
    // The outer group is entity 0, so a group enters the list ahead of its members.
    EXPECT_EQ(lines[0]->owner, 0);
    EXPECT_EQ(r.in.entities[lines[1]->owner].owner, 0) << "the inner group belongs to the outer one";
}

// A text record whose paragraph has a run count far past the record.
void WriteRunsPastTheEnd(LegacyStream& s) {
    LegacyStream_BeginRecord(s, LEGACY_CLASS_TEXT);
    LegacyStream_ClassVersion(s, LEGACY_CLASS_TEXT, 1);
    LegacyHeaderRec header;
    LegacyRec_HeaderFields(s, header);
    double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double width = 0.0;
    int16_t flags = 0;
    Pt3D anchor;
    int32_t value = 0;
    int32_t count = 1;
    // Each code takes one argument together with its repeat, so 16d takes the whole matrix and 3d
    // the anchor. The last i is the paragraph count, a believable 1, so the record reads well up
    // to the paragraph itself.
    LegacyStream_Fields(s, "16dxxs3dii", {m, width, width, flags, anchor, value, count});
    int32_t none = 9;
    int32_t minus = -1;
    int32_t runs = 40000;
    int32_t length = 3;
    // The fifth value claims 40000 runs, and the record ends one number later.
    LegacyStream_Fields(s, "l l iiii", {none, none, minus, minus, runs, length});
    LegacyStream_EndRecord(s, true);
}

TEST(LegacyAnnotation, CountsPastTheirRecordSkipTheRecordAndTheFileReadsOn) {
    const double identity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    struct Case {
        const char* what;
        std::function<void(LegacyStream&)> record;
        const char* logged;
    };
    const Case cases[] = {
        {"paragraphs",
         [](LegacyStream& s) {
             // The last argument replaces the true paragraph count of 1 with 100000.
             WriteText(s, Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(), 0.0, {{"a", 1.0}}, 100000);
         },
         "paragraphs"},
        {"runs", WriteRunsPastTheEnd, "paragraphs"},
        {"members",
         [&](LegacyStream& s) {
             WriteGroup(
                 s, 1000000, [](LegacyStream&) {}, identity);
         },
         "member count"},
        {"nesting",
         [&](LegacyStream& s) {
             // Forty groups each holding the next: the innermost ones are left out.
             std::function<void(LegacyStream&, int)> nest = [&](LegacyStream& g, int depth) {
                 // Depths 0 to 39 write a group each, and the line at depth 40 closes the
                 // recursion.
                 if (depth == 40) {
                     WriteLine(g, Pt3D(0, 0, 0), Pt3D(1, 1, 0));
                     return;
                 }
                 WriteGroup(
                     g, 1, [&](LegacyStream& h) { nest(h, depth + 1); }, identity);
             };
             nest(s, 0);
         },
         "nested too deeply"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LegacyReadResult r = OneLevel(2, [&](LegacyStream& s) {
            c.record(s);
            // This line follows the damaged record. Finding it with its exact coordinates shows
            // that reading resumed where the next record begins.
            WriteLine(s, Pt3D(5, 5, 0), Pt3D(6, 5, 0));
        });
        ASSERT_EQ(r.ok, 1) << r.log.back();
        // Nothing of a damaged text record may remain, not even the paragraph "a" that was itself
        // complete.
        EXPECT_TRUE(OfShape(r.in, LegacyShape::Text).empty());
        const auto lines = OfShape(r.in, LegacyShape::Line);
        ASSERT_FALSE(lines.empty());
        ExpectNear(lines.back()->points[0], Pt3D(5, 5, 0), 0.0);
        // An owner of -1 shows that the line was not attached to a group left open by the skipped
        // record.
        EXPECT_EQ(lines.back()->owner, -1);
        EXPECT_TRUE(LegacyLogged(r, c.logged));
    }
}

TEST(LegacyAnnotation, ASymbolLibraryCountPastTheFileRefusesTheFile) {
    LegacyWriter w;
    w.Body({{"Level 1", 0, {}}});
    // The offset is taken before the count is written, so it marks where the library section
    // starts; PatchSymbols gets it once the file is finished.
    const size_t library = w.stream().out.size();
    int32_t count = 5000;
    LegacyStream_Fields(w.stream(), "i", {count});
    Bytes file = w.Finish();
    PatchSymbols(file, library);
    // The bytes after the count (end marker and sections) cannot hold 5000
    // entries: the section is damaged.
    EXPECT_EQ(LegacyRead(file).ok, 0);
}

}  // namespace
}  // namespace torvex::test
