// The group record in both encodings: version 1 (documents of version 2 or
// lower) keeps only the points, the group text and the reserved bytes and
// reads back with the later fields at their defaults; version 2 keeps the
// catalogue texts, the order number and the transform. A full group text
// from a file is always terminated; a catalogue-text length that does not fit
// in the record, a version of 0 and stream mode 4 refuse the record.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "modeling/base/fio.h"
#include "modeling/cad_entities/groups/group.h"
#include "tests/cad_entities/curves/record_round_trip.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// The stream modes that WriteData and ReadData both accept. FIO_MODE_PLAIN is left out because
// ReadData answers 100 for it, so a round trip in that mode could not succeed.
constexpr signed char kModes[] = {FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC, FIO_MODE_TEXT, FIO_MODE_BINARY};

// Compares without a tolerance. That suits a matrix reset to identity, which holds exact zeros and
// ones, but a matrix that went through arithmetic may fail here by a rounding error.
bool IsIdentity(const Matrix3D& m) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (m.m[i][j] != (i == j ? 1.0 : 0.0))
                return false;
    return true;
}

// A group with every own field away from its default.
void Fill(GroupClass& g) {
    // Slots 0 and 3 are the first and last of the four points in the record, so a reader that
    // stops early or shifts by one slot gives a mismatch.
    g.SetKeptPoint(0, Pt3D(1, 2, 3));
    g.SetKeptPoint(3, Pt3D(-4, 5.5, 6));
    g.SetText("Bracket assembly");
    g.SetReserved({1, 2, 3, 4, 5, 6});
    g.SetMemberLayerFlag(1);
    g.SetCatalogueText(0, std::string("catalogue/part 12"));
    g.SetCatalogueText(1, std::string("second text"));
    g.SetOrderNumber(-42);
    Matrix3D move;
    move.SetIdentity();
    // Row 3 holds the translation, so this matrix moves by (7, 0, -2).
    move.m[3][0] = 7;
    move.m[3][2] = -2;
    // The group has no members, so this call serves to fill the accumulated matrix. The kept
    // points set above do not move with it: the tests still read (1, 2, 3) back from slot 0.
    g.Transform(2, move);
}

TEST(GroupRecord, VersionTwoKeepsEveryFieldInEveryEncoding) {
    TempDir dir;
    for (signed char mode : kModes) {
        GroupClass written;
        Fill(written);
        // A fresh group for each mode, so a value read in an earlier mode cannot hide a field that
        // this mode loses.
        GroupClass read;
        // Generation 6 is above 2, so the writer chooses version 2. The answer 101 means the
        // record was handled; a refusal is 100.
        RecordRoundTrip(
            dir.file("v2"), mode, [&](FILE* f) { EXPECT_EQ(written.WriteData(f, mode, 6), 101); },
            [&](FILE* f) { EXPECT_EQ(read.ReadData(f, mode), 101); });
        EXPECT_EQ(read.KeptPoints()[0], Pt3D(1, 2, 3)) << int(mode);
        EXPECT_EQ(read.KeptPoints()[3], Pt3D(-4, 5.5, 6));
        EXPECT_EQ(read.Text(), "Bracket assembly");
        EXPECT_EQ(read.MemberLayerFlag(), 1);
        // value_or turns a missing text into an empty one, so the comparison fails cleanly instead
        // of reading an empty optional.
        EXPECT_EQ(read.CatalogueText(0).value_or(""), "catalogue/part 12");
        EXPECT_EQ(read.CatalogueText(1).value_or(""), "second text");
        EXPECT_EQ(read.OrderNumber(), -42);
        EXPECT_DOUBLE_EQ(read.AccumulatedTransform().m[3][0], 7);
        EXPECT_DOUBLE_EQ(read.AccumulatedTransform().m[3][2], -2);
        // The reserved bytes are compared for the two binary modes; for the text modes this test
        // makes no claim about them.
        if (mode == FIO_MODE_BINARY_DOC || mode == FIO_MODE_BINARY) {
            const std::array<unsigned char, GROUP_RESERVED_SIZE> reserved{1, 2, 3, 4, 5, 6};
            EXPECT_EQ(read.Reserved(), reserved);
        }
    }
}

TEST(GroupRecord, OldDocumentsGetVersionOneAndReadBackWithDefaults) {
    TempDir dir;
    for (signed char mode : kModes) {
        // 2 is the last generation that still gets version 1, so it pins the boundary; 0 stands
        // for the low end.
        for (int generation : {0, 2}) {
            GroupClass written;
            Fill(written);
            GroupClass read;
            RecordRoundTrip(
                dir.file("v1"), mode,
                [&](FILE* f) { EXPECT_EQ(written.WriteData(f, mode, generation), 101); },
                [&](FILE* f) { EXPECT_EQ(read.ReadData(f, mode), 101); });
            EXPECT_EQ(read.Text(), "Bracket assembly") << int(mode);
            EXPECT_EQ(read.KeptPoints()[0], Pt3D(1, 2, 3));
            // The written group holds 1, two texts, -42 and a move here, so the defaults show that
            // version 1 dropped them and that the reader did not expect them.
            EXPECT_EQ(read.MemberLayerFlag(), 0);
            EXPECT_FALSE(read.CatalogueText(0).has_value());
            EXPECT_FALSE(read.CatalogueText(1).has_value());
            EXPECT_EQ(read.OrderNumber(), 0);
            EXPECT_TRUE(IsIdentity(read.AccumulatedTransform()));
        }
    }
}

TEST(GroupRecord, AFullTextFieldIsTerminated) {
    TempDir dir;
    // Fills the field to its last byte, leaving no room for a terminating zero.
    const std::string full(GROUP_TEXT_SIZE, 'x');
    const std::string path = dir.file("full");
    FILE* out = FIO_Open(FIO_MODE_BINARY_DOC, FIO_OP_WRITE, path.c_str());
    ASSERT_NE(out, nullptr);
    // The returned start position has to be handed to FIO_EndBlock, which closes the same block
    // once the fields are written.
    const long start = FIO_BeginBlock(out, FIO_MODE_BINARY_DOC);
    // Version 1, so the record ends after the reserved bytes. The fields are written by hand in
    // the order the reader takes them: version, four points, text, reserved bytes.
    FIO_WriteShort(out, FIO_MODE_BINARY_DOC, 1);
    for (int i = 0; i < 4; ++i)
        Pt3D().Write(out, FIO_MODE_BINARY_DOC);
    FIO_WriteBytes(out, FIO_MODE_BINARY_DOC, full.data(), full.size());
    const unsigned char reserved[GROUP_RESERVED_SIZE] = {};
    FIO_WriteBytes(out, FIO_MODE_BINARY_DOC, reserved, sizeof reserved);
    FIO_EndBlock(out, FIO_MODE_BINARY_DOC, start);
    ASSERT_TRUE(FIO_Close(out, FIO_MODE_BINARY_DOC));

    FILE* in = FIO_Open(FIO_MODE_BINARY_DOC, FIO_OP_READ, path.c_str());
    ASSERT_NE(in, nullptr);
    GroupClass read;
    EXPECT_EQ(read.ReadData(in, FIO_MODE_BINARY_DOC), 101);
    FIO_Close(in, FIO_MODE_BINARY_DOC);
    // The reader gives up the last character for the terminator, so one x fewer comes back than
    // was stored.
    EXPECT_EQ(read.Text(), std::string(GROUP_TEXT_SIZE - 1, 'x'));
}

// Records the reader refuses, so that the document keeps them as generic
// entities: the group read into stays as it was.
TEST(GroupRecord, DamagedRecordsAreRefusedAndChangeNothing) {
    TempDir dir;
    struct Case {
        const char* name;
        int16_t version;
        // The length claimed for the first catalogue text. The bytes really written are the same
        // four in each case, so 4 is the honest value and the version cases have no other damage.
        int32_t firstLength;
    };
    const Case cases[] = {
        {"version 0", 0, 4},
        {"negative version", -3, 4},
        {"negative catalogue length", 2, -1},
        {"catalogue length past the record", 2, 100000},
    };
    for (signed char mode : {FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC}) {
        for (const Case& c : cases) {
            const std::string path = dir.file("bad");
            FILE* out = FIO_Open(mode, FIO_OP_WRITE, path.c_str());
            ASSERT_NE(out, nullptr);
            const long start = FIO_BeginBlock(out, mode);
            FIO_WriteShort(out, mode, c.version);
            // Points away from the default, so a reader that stored them before finding the damage
            // would be caught by the KeptPoints check below.
            for (int i = 0; i < 4; ++i)
                Pt3D(9, 9, 9).Write(out, mode);
            char text[GROUP_TEXT_SIZE] = "damaged";
            FIO_WriteBytes(out, mode, text, sizeof text);
            const unsigned char reserved[GROUP_RESERVED_SIZE] = {};
            FIO_WriteBytes(out, mode, reserved, sizeof reserved);
            FIO_WriteShort(out, mode, 1);
            FIO_WriteLong(out, mode, c.firstLength);
            // Four bytes: the three letters and the terminating zero that the literal carries.
            FIO_WriteBytes(out, mode, "abc", 4);
            FIO_WriteLong(out, mode, 0);
            FIO_WriteLong(out, mode, 5);
            Matrix3D().Write(out, mode);
            FIO_EndBlock(out, mode, start);
            ASSERT_TRUE(FIO_Close(out, mode));

            FILE* in = FIO_Open(mode, FIO_OP_READ, path.c_str());
            ASSERT_NE(in, nullptr);
            GroupClass read;
            read.SetText("kept");
            EXPECT_EQ(read.ReadData(in, mode), 100) << c.name << " mode " << int(mode);
            // A refusal is not a stream error. The stream has to stay usable, or the records after
            // this one could not be read.
            EXPECT_FALSE(FIO_Failed(in)) << c.name;
            FIO_Close(in, mode);
            EXPECT_EQ(read.Text(), "kept") << c.name;
            EXPECT_EQ(read.KeptPoints()[0], Pt3D()) << c.name;
            EXPECT_FALSE(read.CatalogueText(0).has_value()) << c.name;
        }
    }
}

TEST(GroupRecord, StreamModeFourReadsNothing) {
    GroupClass g;
    // tmpfile gives a stream that is already open and is removed when closed, so this test needs
    // no TempDir.
    FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(g.ReadData(f, FIO_MODE_PLAIN), 100);
    EXPECT_EQ(std::ftell(f), 0);
    std::fclose(f);
}

}  // namespace
}  // namespace torvex::test
