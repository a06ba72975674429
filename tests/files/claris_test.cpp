// Claris CAD drawings written here byte by byte: both signatures with and
// without the transfer prefix, the geometry of each kind, layers numbered from
// the first record down, a group spanning layers, and damaged references
// refused instead of read past; the kept corpus replayed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "modeling/files/claris/claris_reader.h"
#include "tests/files/claris_bytes.h"

namespace torvex::test {
namespace {

using namespace claris;
using namespace ClarisCad;

// Writes the drawing to bytes and runs them through ClarisCad_ReadBuffer, so the tests state a
// Drawing and never handle offsets. The diagnostics are copied to why on success as well as on
// failure; pass null when the text does not matter. A doc passed in must be fresh, since the tests
// count its objects afterwards.
bool Read(const Drawing& d, ClarisCadDocument* doc, std::string* why = nullptr) {
    const std::string bytes = d.Bytes();
    std::string diagnostics;
    const bool ok = ClarisCad_ReadBuffer(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                         doc, &diagnostics);
    if (why != nullptr)
        *why = diagnostics;
    return ok;
}

// A line object from its bounds in points, in the order top, left, bottom, right: Line(0, 0, 72,
// 144) is 144 wide and 72 high. Kind 2 sits in the low bits of flags and bits adds option bits
// such as the flips 0x20 and 0x40.
Object Line(double t, double l, double b, double r, int bits = 0) {
    Object o;
    o.top = t, o.left = l, o.bottom = b, o.right = r;
    o.flags = 2 | bits;
    return o;
}

// Expects one object of type T and returns a reference to it inside doc, so doc must outlive the
// result. The checks are EXPECT rather than ASSERT because ASSERT needs a function returning void.
template <class T>
const T& Only(const ClarisCadDocument& doc) {
    EXPECT_EQ(doc.objects.Count(), 1);
    const T* t = dynamic_cast<const T*>(doc.objects.Get(0));
    EXPECT_NE(t, nullptr);
    // Stands in when the object has another type, so the caller's field checks can go on without a
    // null dereference; the test has already failed by then. T must be default-constructible for
    // this.
    static T none;
    return t != nullptr ? *t : none;
}

TEST(ClarisRead, BothSignaturesReadTheSameWithAndWithoutThePrefix) {
    for (const char* signature : {"CAD2", "MDCA"}) {
        for (bool prefix : {false, true}) {
            SCOPED_TRACE(std::string(signature) + (prefix ? " with prefix" : ""));
            Drawing d;
            d.signature = signature;
            d.prefix = prefix;
            d.layers = {{Line(0, 0, 72, 144)}};
            ClarisCadDocument doc;
            ASSERT_TRUE(Read(d, &doc));
            const auto& line = Only<EntLine>(doc);
            // The reader's units are inches with y upward: 144 points right is 144 / 72 = 2, and
            // 72 points down is -1. Pen 0 with an empty pen table leaves the bounds without an
            // inset.
            EXPECT_FLOAT_EQ(line.end.x, 2.0f);
            EXPECT_FLOAT_EQ(line.end.y, -1.0f);
        }
    }
    Drawing wrong;
    wrong.signature = "CAD3";
    ClarisCadDocument doc;
    std::string why;
    EXPECT_FALSE(Read(wrong, &doc, &why));
    EXPECT_NE(why.find("signature"), std::string::npos);
}

TEST(ClarisRead, LineEndsFollowTheFlipBitsOnTheInsetBounds) {
    // Pen 1 is 2 points wide: the bounds are inset by half of it.
    const struct {
        int bits;
        // Expected ends in points. The inset bounds run from (1, -1) to (143, -71); 0x20 exchanges
        // the two x values, 0x40 the two y values, and 0x60 both.
        float x0, y0, x1, y1;
    } cases[] = {
        {0, 1, -1, 143, -71},
        {0x20, 143, -1, 1, -71},
        {0x40, 1, -71, 143, -1},
        {0x60, 143, -71, 1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits);
        Drawing d;
        d.pens = {2.0};
        Object o = Line(0, 0, 72, 144, c.bits);
        // Pen numbers count from 1: the table has one entry, and 1 selects it.
        o.pen = 1;
        d.layers = {{o}};
        ClarisCadDocument doc;
        ASSERT_TRUE(Read(d, &doc));
        const auto& line = Only<EntLine>(doc);
        EXPECT_FLOAT_EQ(line.start.x * 72, c.x0);
        EXPECT_FLOAT_EQ(line.start.y * 72, c.y0);
        EXPECT_FLOAT_EQ(line.end.x * 72, c.x1);
        EXPECT_FLOAT_EQ(line.end.y * 72, c.y1);
        // The width is not the plain conversion of the 2 points written: 2 / 72 would be about
        // 0.0278, while the expected value is 1 / 25.4, about 0.0394. The inset above still
        // follows the 2 points.
        EXPECT_FLOAT_EQ(line.penWidth, static_cast<float>(1.0 / 25.4));
        EXPECT_EQ(line.startArrow + line.endArrow, 0);
    }
}

TEST(ClarisRead, ShapesGetTheirCornersCentresAndAngles) {
    // A rotated rectangle touching its bounds dx and dy from the corners.
    {
        Drawing d;
        Object o;
        // The long header carries dx and dy, so the record needs longHeader as well as these
        // flags. Top and left stay 0, which lets the expected corners be read straight from the
        // offsets.
        o.bottom = 100, o.right = 200, o.flags = 3 | 0x4000 | 0x8000, o.hasData = true;
        o.data.longHeader = true;
        o.data.dx = Fx(20), o.data.dy = Fx(10);
        d.layers = {{o}};
        ClarisCadDocument doc;
        ASSERT_TRUE(Read(d, &doc));
        const auto& rect = Only<ClarisCad::EntRect>(doc);
        // The first edge leaves the top side 20 points (dx) from the left corner and meets the
        // right side 10 points (dy) below the top: (20, 0) to (200, -10). The last edge must come
        // back to the x where the first one began.
        EXPECT_FLOAT_EQ(rect.edges[0].start.x * 72, 20);
        EXPECT_FLOAT_EQ(rect.edges[0].start.y * 72, 0);
        EXPECT_FLOAT_EQ(rect.edges[0].end.x * 72, 200);
        EXPECT_FLOAT_EQ(rect.edges[0].end.y * 72, -10);
        EXPECT_FLOAT_EQ(rect.edges[3].end.x, rect.edges[0].start.x);
    }
    // Rounded rectangles: half the shorter side, or half the corner size.
    const struct {
        int bits;
        // Written to the reference field of the object record, since these objects have no data
        // record. 30 << 12 is 122880, a corner size of 30 points, which gives a radius of 15
        // points or 15 / 72 inch. With bit 0x20 the size is 0 and the radius is half the shorter
        // side: 40 / 2 = 20 points, 20 / 72 = 0.2778.
        int64_t cornerSize;  // 12 fractional bits
        float radius;
    } rounds[] = {{0x20, 0, 0.2778f}, {0, int64_t{30} << 12, 15.0f / 72}};
    for (const auto& c : rounds) {
        Drawing d;
        Object o;
        o.bottom = 40, o.right = 100, o.flags = 4 | c.bits, o.dataRef = c.cornerSize;
        d.layers = {{o}};
        ClarisCadDocument doc;
        ASSERT_TRUE(Read(d, &doc));
        const auto& rr = Only<EntRoundRect>(doc);
        EXPECT_NEAR(rr.radius, c.radius, 1e-4);
        EXPECT_NEAR(rr.corners[0].xRadius, c.radius, 1e-4);
        EXPECT_NEAR(rr.corners[0].centre.x, c.radius, 1e-4);
    }
    // An arc of start 0 and sweep 90 in the Macintosh sense.
    {
        Drawing d;
        Object o;
        o.top = 10, o.left = 10, o.bottom = 110, o.right = 110, o.flags = 6, o.hasData = true;
        // The rectangle here is relative to the object's top left corner: its centre (50, 50)
        // moved by (10, 10) gives the (60, -60) expected below, and its half width gives the
        // radius 50.
        o.data.content = ArcContent(0, 90, 0, 0, 100, 100);
        d.layers = {{o}};
        ClarisCadDocument doc;
        ASSERT_TRUE(Read(d, &doc));
        const auto& arc = Only<EntArc>(doc);
        // Macintosh angles run clockwise from the top, the reader's counterclockwise from the
        // right, so an angle a becomes 90 - a and the ends change places. The Macintosh end 0 + 90
        // becomes the start, 0, expected here as 360; the Macintosh start 0 becomes the end, 90.
        EXPECT_FLOAT_EQ(arc.startAngle, 360.0f);
        EXPECT_FLOAT_EQ(arc.endAngle, 90.0f);
        EXPECT_FLOAT_EQ(arc.centre.x * 72, 60.0f);
        EXPECT_FLOAT_EQ(arc.centre.y * 72, -60.0f);
        EXPECT_FLOAT_EQ(arc.xRadius * 72, 50.0f);
    }
    // Ovals, compact: the centre rounds up and the pen insets the radii.
    {
        Drawing d;
        d.pens = {2.0};
        Object o;
        o.bottom = 72, o.right = 144, o.flags = 5, o.pen = 1;
        d.layers = {{o}};
        ClarisCadDocument doc;
        ASSERT_TRUE(Read(d, &doc));
        const auto& oval = Only<EntOval>(doc);
        // Half of 144 by 72 is 72 by 36, less half the 2-point pen: 71 by 35. The centre does not
        // move with the inset.
        EXPECT_FLOAT_EQ(oval.xRadius * 72, 71.0f);
        EXPECT_FLOAT_EQ(oval.yRadius * 72, 35.0f);
        EXPECT_FLOAT_EQ(oval.centre.x * 72, 72.0f);
    }
}

// An extended oval's frame is its corner plus the offsets of its data record:
// summed in 64 bits, a frame past the 32-bit coordinates keeps its place
// instead of wrapping round to the other side of the drawing.
TEST(ClarisRead, AnExtendedOvalFarOutKeepsItsCentreAndRadii) {
    // A 16.16 long ends just below 32768. In the second case top 30000 and offset 10000 each fit,
    // but their sum 40000 does not; wrapped, it would land at 40000 - 65536 = -25536. The centre
    // is 30000 + (10000 + 10100) / 2 = 40050 down, hence -40050.
    const struct {
        const char* name;
        double top;
        int32_t rect[4];
        float centreY, yRadius;
    } cases[] = {
        {"near", 10, {Fx(0), Fx(0), Fx(100), Fx(144)}, -60, 50},
        {"past the top of 32 bits", 30000, {Fx(10000), Fx(0), Fx(10100), Fx(144)}, -40050, 50},
        {"past the bottom of 32 bits", -30000, {Fx(-10100), Fx(0), Fx(-10000), Fx(144)}, 40050, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing d;
        Object o;
        // The object's own bounds are 1 point high, so a yRadius of 50 can only come from the
        // rectangle in the data record.
        o.top = c.top, o.bottom = c.top + 1, o.right = 144, o.flags = 5 | 0x4000, o.hasData = true;
        o.data.longHeader = true;
        std::copy(std::begin(c.rect), std::end(c.rect), o.data.rect);
        d.layers = {{o}};
        ClarisCadDocument doc;
        ASSERT_TRUE(Read(d, &doc));
        const auto& oval = Only<EntOval>(doc);
        EXPECT_FLOAT_EQ(oval.centre.x * 72, 72.0f);
        EXPECT_FLOAT_EQ(oval.centre.y * 72, c.centreY);
        EXPECT_FLOAT_EQ(oval.xRadius * 72, 72.0f);
        EXPECT_FLOAT_EQ(oval.yRadius * 72, c.yRadius);
    }
}

TEST(ClarisRead, VertexCountsGivePointsLinesAndClosedPolygons) {
    // One row for each outcome. Kind 8 with bit 0x20 lists its first vertex again at the end, 3
    // becoming 4; kind 7 with the same bit stays at 3. Two vertices of kind 7 make a line and one
    // makes a point.
    const struct {
        int kind;
        int bits;
        int vertices;
        int resultKind;
        int listed;
    } cases[] = {
        {8, 0x20, 3, KIND_POLY, 4}, {8, 0, 3, KIND_POLY, 3},  {7, 0x20, 3, KIND_FREE, 3},
        {7, 0, 2, KIND_LINE, 0},    {7, 0, 1, KIND_POINT, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.vertices);
        std::vector<std::pair<double, double>> hv = {{0, 0}, {72, 0}, {72, 72}};
        // Keeps the first vertices only: 2 leaves (0, 0) and (72, 0). The pairs are (h, v), and
        // Points writes v first.
        hv.resize(static_cast<std::size_t>(c.vertices));
        Drawing d;
        Object o;
        o.left = 72, o.flags = c.kind | c.bits, o.hasData = true;
        o.data.content = Points(hv);
        d.layers = {{o}};
        ClarisCadDocument doc;
        ASSERT_TRUE(Read(d, &doc));
        ASSERT_EQ(doc.objects.Count(), 1);
        EXPECT_EQ(doc.objects.Get(0)->kind, c.resultKind);
        if (const auto* poly = dynamic_cast<const EntPoly*>(doc.objects.Get(0))) {
            EXPECT_EQ(poly->VertexCount(), c.listed);
            // Vertices are relative to the object's left edge at 72: h = 0 becomes 72 / 72 = 1.
            // The last vertex, h = 72, becomes 2, unless the list was closed and ends on the first
            // vertex again.
            EXPECT_FLOAT_EQ(poly->vertices.Get(0)->point.x, 1.0f);  // shifted by the origin
            EXPECT_FLOAT_EQ(poly->vertices.Get(poly->VertexCount() - 1)->point.x,
                            c.listed == 4 ? 1.0f : 2.0f);
        }
    }
}

TEST(ClarisRead, LayersAreNumberedDownAndAGroupSpansTwoOfThem) {
    // Kinds 26 and 27 are markers that open and close a group; they add no geometry of their own.
    Object open;
    open.flags = 26;
    Object close;
    close.flags = 27;
    Object point;
    point.bottom = 10, point.right = 20, point.flags = 14;
    Drawing d;
    // The group opens at the end of the first record and closes in the second, after that record's
    // line. The close in the third record has no open group to match; it must add nothing and must
    // not stop the line after it from being read.
    d.layers = {{Line(0, 0, 1, 1), open}, {Line(0, 0, 2, 2), close, point}, {close, Line(0, 0, 3, 3)}};
    ClarisCadDocument doc;
    ASSERT_TRUE(Read(d, &doc));
    // Top level: the line of layer 2, the group, the point, the last line.
    ASSERT_EQ(doc.objects.Count(), 4);
    // With three records the numbers run 2, 1, 0 from the first record on.
    EXPECT_EQ(doc.objects.Get(0)->layer, 2);
    const auto* group = dynamic_cast<const EntGroup*>(doc.objects.Get(1));
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->members.Count(), 1);
    EXPECT_EQ(group->members.Get(0)->layer, 1);
    const auto* p = dynamic_cast<const EntPoint*>(doc.objects.Get(2));
    ASSERT_NE(p, nullptr);
    // A point sits in the middle of its bounds: 20 wide and 10 high gives (10, -5).
    EXPECT_FLOAT_EQ(p->point.x * 72, 10.0f);
    EXPECT_FLOAT_EQ(p->point.y * 72, -5.0f);
    EXPECT_EQ(doc.objects.Get(3)->layer, 0);
}

TEST(ClarisRead, TextsTakeTheirStringStyleAndJustificationWord) {
    Drawing d;
    d.styles = {{3, 1, 18}, {4, 0, 24}};
    d.strings = {"Hello there"};
    Object o;
    o.top = 0, o.left = 72, o.bottom = 36, o.right = 144, o.flags = 1 | 0x4000, o.hasData = true;
    // The reference into B7, whose first long is the base: string 0 has its offset at byte 4.
    o.data.kindLong = 4;
    // Takes 5 of the 11 characters, so "Hello there" reads as "Hello". Style numbers count from 0,
    // unlike pens: 1 is the second style, size 24.
    o.data.content = TextContent(-1, 5, 1);
    d.layers = {{o}};
    ClarisCadDocument doc;
    ASSERT_TRUE(Read(d, &doc));
    const auto& text = Only<EntText>(doc);
    EXPECT_EQ(text.text, "Hello");
    EXPECT_EQ(text.words[1], -1);
    EXPECT_EQ(text.size, 24);
    EXPECT_FLOAT_EQ(text.bottom, -0.5f);
}

TEST(ClarisRead, ReferencesAndSizesOutsideTheirBlocksRefuseTheFile) {
    // Builds a fresh sound drawing on each call, so every case below that starts from it carries a
    // single damage.
    auto text = [] {
        Drawing d;
        d.styles = {{0, 0, 12}};
        d.strings = {"abc"};
        Object o;
        o.flags = 1 | 0x4000, o.hasData = true;
        o.data.kindLong = 4;
        o.data.content = TextContent(0, 3, 0);
        d.layers = {{o}};
        return d;
    };
    struct Case {
        const char* name;
        Drawing drawing;
        const char* reason;
    };
    std::vector<Case> cases;
    {
        Drawing d = text();
        // B6 is 36 bytes here: an 8-byte offset table, a 12-byte record header and 16 bytes of
        // text words. Offset 4000 lies far outside.
        d.layers[0][0].refOverride = 4000;
        cases.push_back({"data reference", d, "B6"});
    }
    {
        Drawing d = text();
        d.layers[0][0].data.kindLong = 4000;
        cases.push_back({"string reference", d, "B7"});
    }
    {
        Drawing d = text();
        d.layers[0][0].data.content = TextContent(0, 300, 0);
        cases.push_back({"string length", d, "B7"});
    }
    {
        Drawing d = text();
        d.layers[0][0].data.content = TextContent(0, 3, 5);
        cases.push_back({"style number", d, "style"});
    }
    {
        Drawing d;
        Object o;
        o.flags = 8, o.hasData = true;
        o.data.content = Points({{0, 0}, {1, 1}, {2, 2}});
        // The record claims 12 + 8000 bytes, which is 1000 vertices of 8 bytes, while only 3 were
        // written.
        o.data.sizeOverride = 12 + 8 * 1000;
        d.layers = {{o}};
        cases.push_back({"vertex count", d, "B6"});
    }
    for (int block : {0, 5, 6, 8}) {
        Drawing d = text();
        d.blockSizeExtra[block] = 100000;
        cases.push_back({"block size", d, "past the end"});
    }
    {
        Drawing d = text();
        // Has to stay below 32768 with the true count added, because Drawing writes the count as a
        // signed 16-bit word. At 12 bytes a pen, 30000 entries need 360000 bytes.
        d.tableCountExtra = 30000;
        cases.push_back({"pen count", d, "tables"});
    }
    {
        Drawing d = text();
        d.layerDataExtra = 100000;
        cases.push_back({"layer data size", d, "layer record"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClarisCadDocument doc;
        std::string why;
        EXPECT_FALSE(Read(c.drawing, &doc, &why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        // A refused file leaves the document empty, without the objects read before the damage was
        // met.
        EXPECT_EQ(doc.objects.Count(), 0);
    }
    // The sound text itself reads.
    ClarisCadDocument doc;
    EXPECT_TRUE(Read(text(), &doc));
}

TEST(ClarisRead, ObjectCountsBeyondTheLayerDataStopAtItsEnd) {
    Drawing d;
    d.layers = {{Line(0, 0, 1, 1)}};
    std::string bytes = d.Bytes();
    // The layer record (after the headers and tables) claims 50 objects.
    const std::size_t countAt = 256 + 244 + 8;
    // Longs are big-endian, so the last of the four bytes is the lowest: the count becomes 50 over
    // 32 bytes of object data, room for one record.
    bytes[countAt + 3] = 50;
    ClarisCadDocument doc;
    std::string why;
    EXPECT_TRUE(
        ClarisCad_ReadBuffer(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &doc, &why));
    EXPECT_EQ(doc.objects.Count(), 1);

    // A layer without data that claims two billion objects reads at once, empty.
    Drawing empty;
    empty.layers = {{}};
    bytes = empty.Bytes();
    // The four bytes make 0x7fffffff, 2147483647, the largest count a signed long holds. The loop
    // has to be bounded by the data, not by this number.
    bytes[countAt] = 0x7f;
    bytes[countAt + 1] = bytes[countAt + 2] = bytes[countAt + 3] = '\xff';
    ClarisCadDocument none;
    EXPECT_TRUE(ClarisCad_ReadBuffer(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                     &none, &why));
    EXPECT_EQ(none.objects.Count(), 0);
}

// Every file of the kept corpus reads or is refused without a fault.
TEST(ClarisRead, TheCorpusReplays) {
    const std::filesystem::path dir = std::filesystem::path(TORVEX_SOURCE_DIR) / "tests/fixtures/claris_fuzz";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses round the first iterator keep this from being parsed as a function
        // declaration.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ClarisCadDocument doc;
        std::string why;
        // The result is ignored on purpose, as a corpus file may be read or refused; the replay
        // only has to come back from each call.
        ClarisCad_ReadBuffer(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &doc, &why);
        ++files;
    }
    // An empty directory would otherwise pass without replaying anything.
    EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace torvex::test
