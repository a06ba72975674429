// The sound entity: its record in every encoding with and without a picture
// (the BMP file image kept byte for byte), full names always terminated, a
// picture whose sizes do not fit the record or that does not read refused
// (the record is then kept as a generic entity), copies sharing the picture,
// the icon chosen by subtype, and playing that changes nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "modeling/base/fio.h"
#include "modeling/cad_entities/sounds/sound.h"
#include "tests/cad_entities/curves/record_round_trip.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// Builds sound entities and small record files in a temporary directory, then checks what reading,
// copying and playing leave behind. Fill gives an entity recognisable values, and the first test
// sends them through write and read in each mode of this table. WriteRecord lays out a record by
// hand so that ReadRecord can feed the reader names and pictures chosen by the test. In these
// checks 101 means the record was taken and 100 that it was refused.
constexpr signed char kModes[] = {FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC, FIO_MODE_TEXT, FIO_MODE_BINARY};

// Stores v low byte first, so 70 becomes 46 00 00 00 in hex. The vector must already reach at + 4,
// since indexing does not grow it.
void PutLong(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// A 2 × 2 picture of 24 bits a pixel: 14 + 40 header bytes, two rows of 8.
std::vector<uint8_t> SmallBmp() {
    // Two pixels of 3 bytes make 6, padded to 8 because BMP rows end on a 4-byte boundary; 54 + 2
    // × 8 = 70. Bytes not set below stay zero, including the high halves of the 16-bit fields at
    // 26 and 28.
    std::vector<uint8_t> b(70, 0);
    b[0] = 'B';
    b[1] = 'M';
    PutLong(b, 2, 70);
    PutLong(b, 10, 54);
    PutLong(b, 14, 40);
    PutLong(b, 18, 2);
    PutLong(b, 22, 2);
    b[26] = 1;
    b[28] = 24;
    // No value here comes out zero, not even in the row padding, so a copy that dropped or cleared
    // the padding would compare unequal.
    for (size_t i = 54; i < 70; ++i)
        b[i] = static_cast<uint8_t>(i * 7);
    return b;
}

// The numbers all differ, so two swapped fields show up. The negative ones and 0xAB, which is
// above 127, also catch a sign lost or wrongly extended on the way through a record.
void Fill(SoundClass& s, bool withPicture) {
    SoundFileSpec spec;
    std::strcpy(spec.name.data(), "bell.wav");
    std::strcpy(spec.folder.data(), "sounds");
    spec.volume = 3;
    spec.directory = -7;
    spec.value16 = 11;
    spec.value32 = 123456;
    s.SetFileSpec(spec);
    s.SetKeptByte(0xAB);
    s.SetKeptValue(-99);
    if (withPicture)
        EXPECT_TRUE(s.SetPicture(SmallBmp()));
}

TEST(SoundRecord, KeepsEveryFieldWithAndWithoutAPictureInEveryEncoding) {
    TempDir dir;
    for (bool withPicture : {false, true}) {
        for (signed char mode : kModes) {
            SCOPED_TRACE(std::to_string(mode) + (withPicture ? " picture" : ""));
            SoundClass written;
            Fill(written, withPicture);
            // A second, fresh entity does the reading, so the values checked below can't be left
            // over from Fill.
            SoundClass read;
            RecordRoundTrip(
                dir.file("snd"), mode, [&](FILE* f) { EXPECT_EQ(written.WriteData(f, mode, 6), 101); },
                [&](FILE* f) { EXPECT_EQ(read.ReadData(f, mode), 101); });
            EXPECT_EQ(read.FileName(), "bell.wav");
            EXPECT_STREQ(read.FileSpec().folder.data(), "sounds");
            EXPECT_EQ(read.FileSpec().volume, 3);
            EXPECT_EQ(read.FileSpec().directory, -7);
            EXPECT_EQ(read.FileSpec().value16, 11);
            EXPECT_EQ(read.FileSpec().value32, 123456);
            EXPECT_EQ(read.KeptByte(), 0xAB);
            EXPECT_EQ(read.KeptValue(), -99);
            if (withPicture) {
                ASSERT_NE(read.Picture(), nullptr);
                EXPECT_EQ(*read.Picture(), SmallBmp());
            } else {
                EXPECT_EQ(read.Picture(), nullptr);
            }
        }
    }
}

// Writes a version-1 record whose picture place holds `picture` raw bytes.
void WriteRecord(const std::string& path, const std::vector<uint8_t>& picture, bool fullName) {
    const signed char mode = FIO_MODE_BINARY;
    FILE* out = FIO_Open(mode, FIO_OP_WRITE, path.c_str());
    ASSERT_NE(out, nullptr);
    const long start = FIO_BeginBlock(out, mode);
    FIO_WriteShort(out, mode, 1);
    // All 255 bytes are filled or all are zero; no terminator is added in the full case.
    const std::string name(255, fullName ? 'n' : '\0');
    FIO_WriteBytes(out, mode, name.data(), name.size());
    FIO_WriteBytes(out, mode, name.data(), name.size());
    FIO_WriteShort(out, mode, 0);
    FIO_WriteLong(out, mode, 0);
    FIO_WriteShort(out, mode, 0);
    FIO_WriteLong(out, mode, 0);
    FIO_WriteChar(out, mode, 0);
    FIO_WriteLong(out, mode, 0);
    // The bytes go in with no length in front, so the picture's extent has to come from its own
    // header. An empty vector leaves the final long directly after the preceding fields.
    if (!picture.empty())
        FIO_WriteRaw(out, mode, picture.data(), picture.size());
    FIO_WriteLong(out, mode, 0);
    FIO_EndBlock(out, mode, start);
    ASSERT_TRUE(FIO_Close(out, mode));
}

int ReadRecord(const std::string& path, SoundClass* into) {
    FILE* in = FIO_Open(FIO_MODE_BINARY, FIO_OP_READ, path.c_str());
    const int result = into->ReadData(in, FIO_MODE_BINARY);
    FIO_Close(in, FIO_MODE_BINARY);
    return result;
}

TEST(SoundRecord, FullNamesAreTerminated) {
    TempDir dir;
    WriteRecord(dir.file("full"), {}, true);
    SoundClass read;
    EXPECT_EQ(ReadRecord(dir.file("full"), &read), 101);
    // Of the 255 stored characters the last gives way to the terminator, leaving 254.
    EXPECT_EQ(read.FileName(), std::string(254, 'n'));
}

TEST(SoundRecord, DamagedPicturesRefuseTheRecord) {
    struct Case {
        const char* name;
        std::vector<uint8_t> picture;
        int result;
    };
    std::vector<uint8_t> past = SmallBmp();
    // Still positive as a signed 32-bit number, so a test for negative sizes alone would not stop
    // it.
    PutLong(past, 2, 0x7FFFFFF0);  // a total beyond the record
    std::vector<uint8_t> tiny = SmallBmp();
    PutLong(tiny, 2, 3);  // a total shorter than the file header
    std::vector<uint8_t> offset = SmallBmp();
    PutLong(offset, 10, 200);  // pixel bits past the image
    std::vector<uint8_t> info = SmallBmp();
    PutLong(info, 14, 7);  // neither a core nor an information header
    // Each 100 case starts with BM and has one damaged header field. The last lacks that mark,
    // which counts as having no picture rather than a bad one, so the record is still accepted.
    const Case cases[] = {
        {"total past the record", past, 100},
        {"total below the header", tiny, 100},
        {"offset past the image", offset, 100},
        {"unknown header size", info, 100},
        {"not a picture", {'X', 'Y', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 101},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteRecord(dir.file("bad"), c.picture, false);
        SoundClass read;
        // Filled beforehand so that a refusal can be told from a partial read: -99 must survive,
        // while an accepted record brings its own zeros.
        Fill(read, false);
        EXPECT_EQ(ReadRecord(dir.file("bad"), &read), c.result);
        EXPECT_EQ(read.Picture(), nullptr);
        if (c.result == 100)
            EXPECT_EQ(read.KeptValue(), -99);  // a refused record changes nothing
    }
}

TEST(SoundRecord, StreamModeFourAndOtherVersionsAreRefused) {
    SoundClass s;
    // The null stream shows that the mode is turned down before anything is read.
    EXPECT_EQ(s.ReadData(nullptr, FIO_MODE_PLAIN), 100);
    TempDir dir;
    FILE* out = FIO_Open(FIO_MODE_BINARY, FIO_OP_WRITE, dir.file("v2").c_str());
    const long start = FIO_BeginBlock(out, FIO_MODE_BINARY);
    // The block holds only the version number, so the refusal must rest on that.
    FIO_WriteShort(out, FIO_MODE_BINARY, 2);
    FIO_EndBlock(out, FIO_MODE_BINARY, start);
    ASSERT_TRUE(FIO_Close(out, FIO_MODE_BINARY));
    EXPECT_EQ(ReadRecord(dir.file("v2"), &s), 100);
}

TEST(SoundEntity, CopiesShareThePictureAndTheIconFollowsTheSubtype) {
    SoundClass s;
    Fill(s, true);
    s.SetPtsArray({Pt3D(1, 1, 0), Pt3D(2, 2, 0)});
    Matrix3D m;
    m.SetIdentity();
    // Row 3 holds the translation, so the point (2, 2, 0) lands at (12, 2, 0) in the copy.
    m.m[3][0] = 10;
    std::unique_ptr<EntData> copy(s.Clone(m));
    SoundClass* c = sound_Of(copy.get());
    ASSERT_NE(c, nullptr);
    // Compares identity, not contents: equal bytes in a separate buffer would fail.
    EXPECT_EQ(c->Picture(), s.Picture());
    EXPECT_EQ(c->RefPts(1), Pt3D(12, 2, 0));
    EXPECT_EQ(c->KeptValue(), -99);
    for (int sub : {0, 1, 2, 3}) {
        s.SetSubType(static_cast<uint8_t>(sub));
        EXPECT_EQ(s.IconResource(), sub == 1 || sub == 3 ? 152 : 150) << sub;
    }
    // Taken by value, since a reference would compare the picture with itself after Play.
    const std::vector<uint8_t> before = *s.Picture();
    s.Play();
    EXPECT_EQ(*s.Picture(), before);
    EXPECT_EQ(s.KeptValue(), -99);
}

}  // namespace
}  // namespace torvex::test
