// The kernel surface's record read back as written: document versions 2, 5 and
// 10 in both encodings with CompactFile on and off keep the construction numbers,
// the frame, the reversed flag and (from version 3) the body with its ids; a
// surface saved without its body because its parents rebuild it is not failed on
// reading; a record of an unknown version is declined with the reader past it;
// and a body that cannot be read leaves the surface failed, the reader at the end
// of its record.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "modeling/acis/session/link.h"
#include "modeling/acis/session/services.h"
#include "modeling/base/fio.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/io/io.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// Written directly after each record. Reading it back straight after ReadData proves that the
// reader stopped exactly at the record's end, neither short of it nor beyond it.
constexpr int32_t kSentinel = 0x5EC7;

// The answer is looked up in the field at each call, so a test can switch compact on and off
// between writes without installing the services again.
class CompactServices : public AcisServices {
  public:
    bool CompactFile() override { return compact; }
    bool compact = true;
};

class ASurfRecord : public ::testing::Test {
  protected:
    // A free surface with every field set apart from its default.
    void Fill(ASurfClass& s) {
        s.SetSubType(225);
        ASSERT_EQ(
            GEI_ReplaceBody(&s, KernelObject::OfBody(tvk::makeBlock(tvk::Frame{}, 1, 2, 3).body), false), 1);
        s.fields.IntParam1 = 17;
        s.fields.IntParam2 = 4;
        s.fields.ShortParam1 = -3;
        s.fields.ShortParam2 = 9;
        s.fields.IsoU = 5;
        s.fields.IsoV = 6;
        s.fields.FirstAxis = Pt3D(0, 1, 0);
        s.fields.SecondAxis = Pt3D(0, 0, 1);
        // Gives -0.75, -0.5, -0.25, 0, 0.25, 0.5 and 0.75. Quarters are exact in binary and short
        // in decimal, so the tests can compare them without a tolerance in the text encoding too.
        for (int i = 0; i < 7; ++i)
            s.fields.Param[i] = 0.25 * (i + 1) - 1.0;
        s.fields.Reversed = 1;
        s.fields.Silhouette = 101;
    }
    // The generation is the document version handed to WriteData, which decides the record's
    // layout. The sentinel goes outside the record, after WriteData has finished it.
    void Write(signed char mode, ASurfClass& s, int generation) {
        FILE* out = FIO_Open(mode, FIO_OP_WRITE, path_.c_str());
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(s.WriteData(out, mode, generation), ENT_READ_OK);
        FIO_WriteLong(out, mode, kSentinel);
        ASSERT_TRUE(FIO_Close(out, mode));
    }
    // The alignment is tested whatever ReadData answers, since a declined record must also leave
    // the reader at the next one. The stream is asked for failure twice: once for what ReadData
    // left behind, once for the sentinel's own reading.
    int Read(signed char mode, ASurfClass& s, bool* aligned) {
        FILE* in = FIO_Open(mode, FIO_OP_READ, path_.c_str());
        EXPECT_NE(in, nullptr);
        const int result = s.ReadData(in, mode);
        *aligned = !FIO_Failed(in) && FIO_ReadLong(in, mode) == kSentinel && !FIO_Failed(in);
        FIO_Close(in, mode);
        return result;
    }
    // Opened as binary for the text encoding too, so that an index into the result is the byte's
    // place in the file.
    std::vector<char> Bytes() {
        std::ifstream in(path_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void PutBytes(const std::vector<char>& b) {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out.write(b.data(), static_cast<std::streamsize>(b.size()));
    }

    // The order of the members matters: the services must exist before the scope that installs
    // them and go after it, and the directory must exist before the path made from it.
    CompactServices services_;
    AcisServicesScope scope_{&services_};
    TempDir dir_;
    std::string path_ = dir_.file("surface.tx");
};

TEST_F(ASurfRecord, RoundTripsKeepFieldsAndTheBodyWithItsIds) {
    for (signed char mode : {FIO_MODE_BINARY_DOC, FIO_MODE_TEXT_DOC}) {
        for (int generation : {2, 5, 10}) {
            for (bool compact : {true, false}) {
                SCOPED_TRACE(std::to_string(mode) + " version " + std::to_string(generation) +
                             (compact ? " compact" : " full"));
                services_.compact = compact;
                // Both surfaces are new in each round, so a value found in the one read cannot be
                // left over from an earlier round.
                ASurfClass s, r;
                Fill(s);
                Write(mode, s, generation);
                bool aligned = false;
                ASSERT_EQ(Read(mode, r, &aligned), ENT_READ_OK);
                EXPECT_TRUE(aligned);
                EXPECT_EQ(r.fields.IntParam1, 17);
                EXPECT_EQ(r.fields.IntParam2, 4);
                EXPECT_EQ(r.fields.ShortParam1, -3);
                EXPECT_EQ(r.fields.ShortParam2, 9);
                EXPECT_EQ(r.fields.IsoU, 5);
                EXPECT_EQ(r.fields.IsoV, 6);
                EXPECT_EQ(r.fields.SecondAxis.z, 1.0);
                for (int i = 0; i < 7; ++i)
                    EXPECT_EQ(r.fields.Param[i], s.fields.Param[i]) << i;
                EXPECT_EQ(r.fields.Reversed, 1);
                EXPECT_EQ(r.fields.Silhouette, 101);
                EXPECT_EQ(r.fields.FailureState, 0);
                // Of the three versions only 10 reaches this branch; 2 and 5 take the other one,
                // where the body is expected from elsewhere.
                if (generation >= 6) {
                    ASSERT_TRUE(r.body.IsBody());
                    // The ids are compared besides the body's presence because a body rebuilt with
                    // the same shape but new ids would break references to its faces and edges.
                    EXPECT_EQ(r.body.body->faceIds(), s.body.body->faceIds());
                    EXPECT_EQ(r.body.body->edgeIds(), s.body.body->edgeIds());
                    EXPECT_FALSE(r.expectsDocumentBody);
                } else {
                    // Older layouts leave the body to the document's kernel section.
                    EXPECT_FALSE(r.body);
                    EXPECT_TRUE(r.expectsDocumentBody);
                }
            }
        }
    }
}

TEST_F(ASurfRecord, ASurfaceSavedForItsParentsToRebuildIsNotFailed) {
    for (signed char mode : {FIO_MODE_BINARY_DOC, FIO_MODE_TEXT_DOC}) {
        services_.compact = true;
        ASurfClass parent, s, r;
        Fill(s);
        // Set after Fill, which gives the surface another subtype.
        s.SetSubType(ASURF_FACE_COPY);
        link_Add(&parent, &s, LINK_COPY, 0, 1);
        // Makes sure the case is the one meant: were the body needed in the file, the record would
        // hold it and the checks below would test something else.
        ASSERT_FALSE(s.NeedsBodyInFile(10));
        Write(mode, s, 10);
        // The link is needed while the record is written and is removed before both surfaces,
        // which are locals, go out of scope.
        link_RemoveAll(&s, 0, 0);
        bool aligned = false;
        ASSERT_EQ(Read(mode, r, &aligned), ENT_READ_OK);
        EXPECT_TRUE(aligned);
        EXPECT_FALSE(r.body);
        EXPECT_EQ(r.fields.FailureState, 0);
        // The missing body shows as a surface waiting to be rebuilt, not as a failed one.
        EXPECT_EQ(r.Flags().NeedsRegen(), 1);
    }
}

TEST_F(ASurfRecord, AnUnknownVersionIsDeclinedWithTheReaderPastIt) {
    for (signed char mode : {FIO_MODE_BINARY_DOC, FIO_MODE_TEXT_DOC}) {
        FILE* out = FIO_Open(mode, FIO_OP_WRITE, path_.c_str());
        ASSERT_NE(out, nullptr);
        const long start = FIO_BeginBlock(out, mode);
        // A record with version 4 and five numbers that mean nothing to the reader. It can get
        // past them only by the length that the block carries.
        FIO_WriteShort(out, mode, 4);
        for (int i = 0; i < 5; ++i)
            FIO_WriteLong(out, mode, 1000 + i);
        FIO_EndBlock(out, mode, start);
        FIO_WriteLong(out, mode, kSentinel);
        ASSERT_TRUE(FIO_Close(out, mode));
        ASurfClass r;
        // Set to a value the record does not hold, so finding 77 afterwards shows that declining
        // left this field alone.
        r.fields.IntParam1 = 77;
        bool aligned = false;
        EXPECT_EQ(Read(mode, r, &aligned), ENT_READ_DECLINED);
        EXPECT_TRUE(aligned) << "the next record reads";
        EXPECT_EQ(r.fields.IntParam1, 77);
    }
}

TEST_F(ASurfRecord, ADamagedBodyLeavesTheSurfaceFailedAndTheReaderAtTheRecordsEnd) {
    const struct {
        signed char mode;
        const char* tag;
        // In the text encoding each byte is written as two hexadecimal digits, so the tag is twice
        // as long and a distance in bytes has to be doubled.
        int scale;  // characters per byte
    } cases[] = {{FIO_MODE_BINARY_DOC, "TVKB", 1}, {FIO_MODE_TEXT_DOC, "54564B42", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        services_.compact = false;
        ASurfClass s, r;
        Fill(s);
        Write(c.mode, s, 10);
        std::vector<char> bytes = Bytes();
        const std::string all(bytes.begin(), bytes.end());
        const size_t at = all.find(c.tag);
        ASSERT_NE(at, std::string::npos);
        // Counted from the tag, this is 40 bytes past the length of a block header, so the damage
        // falls behind the header and not on the tag or the header itself.
        char& hit = bytes[at + c.scale * (tvk::kBlockHeaderSize + 40)];
        // Both ways are sure to change the character. In text the new one is still a hexadecimal
        // digit, for example 7 becomes 0 and 0 becomes 1, so the body's content is damaged and not
        // the encoding around it.
        hit = c.scale == 1 ? static_cast<char>(hit ^ 0x55) : (hit == '0' ? '1' : '0');
        PutBytes(bytes);
        bool aligned = false;
        // The damage is confined to the body: the record as a whole still reads, its fields are
        // kept, and the failure is noted in FailureState.
        ASSERT_EQ(Read(c.mode, r, &aligned), ENT_READ_OK);
        EXPECT_TRUE(aligned);
        EXPECT_FALSE(r.body);
        EXPECT_EQ(r.fields.FailureState, ASURF_FAILED);
        EXPECT_EQ(r.fields.IntParam1, 17);
    }
}

}  // namespace
}  // namespace torvex::test
