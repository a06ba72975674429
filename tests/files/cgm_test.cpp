// The binary metafile writer: golden bytes of the header and of single
// elements, attributes written once, the short and long header forms, the
// refusals, and a decoder that reads every metafile back element by element.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "modeling/files/cgm/cgm_writer.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// An element with 32 parameter octets has size 36: the header word, the long form's length word
// and the parameters.
struct DecodedElement {
    int cls = 0;
    int id = 0;
    std::string params;    // without the odd pad
    std::size_t size = 0;  // header, parameters and pad, as stored
};

// Reads a whole metafile; false when an element runs past the end.
bool Decode(const std::string& bytes, std::vector<DecodedElement>* out) {
    std::size_t at = 0;
    auto word = [&](std::size_t i) {
        return (static_cast<unsigned char>(bytes[i]) << 8) | static_cast<unsigned char>(bytes[i + 1]);
    };
    // Runs to the last octet, so a single one left over reaches the check below and fails the
    // decode.
    while (at < bytes.size()) {
        if (at + 2 > bytes.size())
            return false;
        const std::size_t start = at;
        const int header = word(at);
        at += 2;
        std::size_t length = header & 31;
        // Lengths from 31 up do not fit beside the marker value 31, so they follow in a word of
        // their own.
        if (length == 31) {
            if (at + 2 > bytes.size())
                return false;
            length = word(at) & 0x7FFF;
            at += 2;
        }
        // Checked ahead of substr, which would hand back fewer octets without complaint.
        if (at + length > bytes.size())
            return false;
        DecodedElement e{header >> 12, (header >> 5) & 127, bytes.substr(at, length), 0};
        // When the last pad is lacking, this puts at one past the end; the loop stops and the
        // closing comparison gives false.
        at += length + (length % 2);
        e.size = at - start;
        out->push_back(e);
    }
    return at == bytes.size();
}

// Changes the picture: finishing adds the closing elements to its bytes, so this comes after the
// last drawing call.
std::vector<DecodedElement> Elements(CgmPicture& p) {
    CGM_Finish(p);
    std::vector<DecodedElement> out;
    EXPECT_TRUE(Decode(p.bytes, &out));
    return out;
}

std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (const char c : bytes) {
        // Where char is signed, an octet of 0x80 or more would be negative and the shift would
        // index before the table.
        const auto b = static_cast<unsigned char>(c);
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// The bytes an action appends to a fresh 100 x 100 picture.
template <typename Action>
std::string Appended(Action action, int* result = nullptr) {
    auto p = CGM_Create(100, 100);
    EXPECT_NE(p, nullptr);
    // Measured after creation, so the header and the picture's start are left out and a refused
    // action gives an empty string.
    const std::size_t before = p->bytes.size();
    const int r = action(*p);
    if (result != nullptr)
        *result = r;
    return p->bytes.substr(before);
}

TEST(CgmWriter, HeaderAndFirstPicture) {
    // The description is kept outside the picture and goes into the header, so it is set before
    // CGM_Create.
    CGM_SetDescription("drawing");
    auto p = CGM_Create(640, 480);
    ASSERT_NE(p, nullptr);
    // BEGIN METAFILE: class 0, id 1, 21 octets; the length, the name, one pad.
    EXPECT_EQ(Hex(p->bytes.substr(0, 24)), "003514" + Hex("cgmw: Quilmark, Inc.") + "00");
    const std::vector<DecodedElement> e = Elements(*p);
    struct Want {
        int cls, id;
        std::string params;
    };
    // The count octet is a literal of its own because a hex escape takes in every hex digit after
    // it: the d of drawing would join \x07. Strings holding zero octets are given a length, or
    // they would end at the first zero.
    const Want wants[] = {
        {0, 1, std::string("\x14") + "cgmw: Quilmark, Inc."},
        {1, 1, std::string("\x00\x01", 2)},
        {1, 2, std::string("\x07") + "drawing"},
        {1, 7, std::string("\x00\x08", 2)},
        {1, 8, std::string("\x00\x08", 2)},
        {1, 9, std::string("\xff", 1)},
        {1, 11, std::string("\x00\x01\xff\xff\x00\x01", 6)},
    };
    std::size_t i = 0;
    for (const Want& w : wants) {
        // NO-OP elements (0, 0) pad to four.
        while (i < e.size() && e[i].cls == 0 && e[i].id == 0)
            ++i;
        // Stops the test before e[i] is read past the end.
        ASSERT_LT(i, e.size());
        EXPECT_EQ(e[i].cls, w.cls);
        EXPECT_EQ(e[i].id, w.id);
        EXPECT_EQ(Hex(e[i].params), Hex(w.params)) << w.cls << "," << w.id;
        ++i;
    }
    // Goes on with the same cursor, so this holds what follows the wanted elements, again without
    // the NO-OPs.
    std::vector<std::pair<int, int>> rest;
    int fonts = 0;
    for (; i < e.size(); ++i) {
        if (e[i].cls == 0 && e[i].id == 0)
            continue;
        rest.emplace_back(e[i].cls, e[i].id);
        if (e[i].cls == 1 && e[i].id == 13) {
            // A font name is a count octet and that many characters, so a step of 1 plus the count
            // lands on the next name.
            for (std::size_t at = 0; at < e[i].params.size();
                 at += 1 + static_cast<unsigned char>(e[i].params[at]))
                ++fonts;
        }
        if (e[i].cls == 0 && e[i].id == 3)
            EXPECT_EQ(e[i].params, "\x09picture 1");
        // The extent is two corners in 16-bit words: (0, 0), then 640 = 0x0280 and 480 = 0x01e0.
        if (e[i].cls == 2 && e[i].id == 6)
            EXPECT_EQ(Hex(e[i].params),
                      "0000000002800"
                      "1e0");
    }
    EXPECT_EQ(fonts, 12);
    // The last two, 0,5 and 0,2, end the picture and the metafile.
    const std::vector<std::pair<int, int>> order = {{1, 13}, {0, 3}, {2, 2}, {2, 6}, {0, 4}, {0, 5}, {0, 2}};
    EXPECT_EQ(rest, order);
    // The setting outlives the picture, so it is cleared for the tests that follow.
    CGM_SetDescription("");
}

TEST(CgmWriter, ElementBytes) {
    struct Case {
        const char* what;
        std::function<int(CgmPicture&)> action;
        int result;
        const char* hex;  // what the action appends
    };
    const CgmPoint seven[7] = {{1, 2, 0},  {3, 4, 0},   {5, 6, 0},  {7, 8, 0},
                               {9, 10, 0}, {11, 12, 0}, {13, 14, 0}};
    // The last point shows the cut to 16 bits: -1 becomes ffff, and 70000 - 65536 = 4464 becomes
    // 1170. The third member of a point does not reach the bytes.
    const CgmPoint eight[8] = {{1, 2, 0},  {3, 4, 0},   {5, 6, 0},   {7, 8, 0},
                               {9, 10, 0}, {11, 12, 0}, {13, 14, 0}, {-1, 70000, 0}};
    // Where an action makes several calls, result combines their answers: four accepted line
    // colours add up to 4, and font 13 refused with 12 taken gives 0 * 10 + 1 = 1.
    const Case cases[] = {
        {"first colour: index 0, 6 octets and a NO-OP",
         [](CgmPicture& p) { return cdImageColorAllocate(p, 255, 128, 0); }, 0, "5444 00ff8000 0000"},
        {"line colour",
         [](CgmPicture& p) {
             cdImageColorAllocate(p, 0, 0, 0);
             // Gives index 1 an entry; a line colour whose index was not allocated is refused.
             cdImageColorAllocate(p, 9, 9, 9);
             // The same index again, or -1, writes nothing; a change writes again.
             return cdSetLineColor(p, 0) + cdSetLineColor(p, 0) + cdSetLineColor(p, -1) +
                    cdSetLineColor(p, 1);
         },
         4, "5444 00000000 0000 5444 01090909 0000 5081 0000 5081 0100"},
        {"text of five characters: 18 octets padded to 20",
         [](CgmPicture& p) { return cdText(p, 10, 20, "Hello"); }, 1,
         "409f000e 000a0014 0001 ff0005 48656c6c6f 0000"},
        {"polygon of 7 points: short form", [&](CgmPicture& p) { return cdPolygon(p, seven, 7); }, 1,
         "40fc 00010002000300040005000600070008000900"
         "0a000b000c000d000e"},
        {"polygon of 8 points: long form, coordinates as their low 16 bits",
         [&](CgmPicture& p) { return cdPolygon(p, eight, 8); }, 1,
         "40ff0020 00010002000300040005000600070008000900"
         "0a000b000c000d000e ffff1170"},
        {"circle", [](CgmPicture& p) { return cdCircle(p, 50, 60, 7); }, 1, "4186 0032003c0007"},
        {"edge attributes: width as a fixed-point real, only what changes",
         [](CgmPicture& p) {
             // The second, identical call also answers 1 but adds no bytes, so 1 + 1 - 1 = 1. The
             // width 3 is stored as 00030000, whole part first and then the fraction.
             cdImageColorAllocate(p, 1, 2, 3);
             cdImageColorAllocate(p, 4, 5, 6);
             return cdSetShapeEdgeAttrib(p, 2, 3, 0, 1) + cdSetShapeEdgeAttrib(p, 2, 3, 0, 1) - 1;
         },
         1, "5444 00010203 0000 5444 01040506 0000 5362 0002 5384 00030000 53a1 0000 53c2 0001"},
        {"interior style 2 refused", [](CgmPicture& p) { return CGM_SetInteriorStyle(p, 2); }, 0, ""},
        {"interior style 1", [](CgmPicture& p) { return CGM_SetInteriorStyle(p, 1); }, 1, "52c2 0001"},
        {"line ending at x = width refused", [](CgmPicture& p) { return cdLine(p, 0, 0, 100, 5); }, 0, ""},
        {"circle centred outside refused", [](CgmPicture& p) { return cdCircle(p, -1, 5, 3); }, 0, ""},
        {"polyline of one point refused", [&](CgmPicture& p) { return cdPolyLine(p, seven, 1); }, 0, ""},
        {"polygon of two points refused", [&](CgmPicture& p) { return cdPolygon(p, seven, 2); }, 0, ""},
        {"line colour of an unallocated index refused", [](CgmPicture& p) { return cdSetLineColor(p, 3); }, 0,
         ""},
        {"edge type 6 refused", [](CgmPicture& p) { return cdSetShapeEdgeAttrib(p, 6, -1, -1, -1); }, 0, ""},
        {"text font 13 refused, 12 taken",
         [](CgmPicture& p) { return cdSetTextFont(p, 13) * 10 + cdSetTextFont(p, 12); }, 1, "5142 000c"},
        {"text over 32700 characters refused",
         [](CgmPicture& p) { return cdText(p, 1, 1, std::string(32701, 'x')); }, 0, ""},
    };
    for (const Case& c : cases) {
        int result = -2;
        std::string want = c.hex;
        want.erase(std::remove(want.begin(), want.end(), ' '), want.end());
        // This call also fills result, so it has to come before the comparison of result.
        EXPECT_EQ(Hex(Appended(c.action, &result)), want) << c.what;
        EXPECT_EQ(result, c.result) << c.what;
    }
}

TEST(CgmWriter, ColourTableFillsUpAndFinds) {
    auto p = CGM_Create(10, 10);
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < CGM_MAX_COLOURS; ++i)
        ASSERT_EQ(cdImageColorAllocate(*p, i, 0, 255 - i), i);
    const std::size_t before = p->bytes.size();
    // With the table full, a new colour gets -1 and no element is written.
    EXPECT_EQ(cdImageColorAllocate(*p, 1, 1, 1), -1);
    EXPECT_EQ(p->bytes.size(), before);
    // (7, 0, 248) is the colour the loop stored for i = 7, as 255 - 7 = 248.
    EXPECT_EQ(CGM_FindColour(*p, 7, 0, 248), 7);
    EXPECT_EQ(CGM_FindColour(*p, 7, 7, 7), -1);
    // A new picture frees every slot: allocation starts at 0 again.
    CGM_Finish(*p);
    // The state is set by hand so that CGM_BeginPicture accepts the finished picture again.
    p->state = 2;
    ASSERT_EQ(CGM_BeginPicture(*p), 1);
    EXPECT_EQ(cdImageColorAllocate(*p, 1, 1, 1), 0);
}

TEST(CgmWriter, ManyElementsDecodeAndTheFileIsWrittenWhole) {
    TempDir dir;
    auto p = CGM_Create(1000, 1000);
    ASSERT_NE(p, nullptr);
    std::vector<CgmPoint> points;
    // The points run from (0, 999) to (995, 4), inside the 1000 x 1000 picture. 200 points of 4
    // octets make 800, so the polylines take the long form.
    for (int i = 0; i < 200; ++i)
        points.push_back({i * 5, 999 - i * 5, 0});
    for (int i = 0; i < 500; ++i) {
        ASSERT_EQ(cdPolyLine(*p, points.data(), static_cast<int>(points.size())), 1);
        // Lengths from 0 to 6 cover the empty text and both odd and even parameter lengths, with
        // and without a pad.
        ASSERT_EQ(cdText(*p, i, i, std::string(static_cast<std::size_t>(i % 7), 'a')), 1);
    }
    const std::string path = dir.file("out.cgm");
    // The picture is not finished by the test; the end element checked below shows that writing
    // the file closes it.
    ASSERT_EQ(CGM_WriteFile(*p, path), 1);
    std::vector<DecodedElement> e;
    ASSERT_TRUE(Decode(ReadFileBytes(path), &e));
    int polylines = 0;
    for (const DecodedElement& x : e)
        polylines += x.cls == 4 && x.id == 1;
    EXPECT_EQ(polylines, 500);
    EXPECT_EQ(e.back().cls, 0);
    EXPECT_EQ(e.back().id, 2);
    // A folder that is not there takes no file.
    EXPECT_EQ(CGM_WriteFile(*p, dir.file("missing/out.cgm")), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
}

}  // namespace
}  // namespace torvex::test
