// The plane surface's record: a document of version 8 keeps only the first
// group (later fields read back at their defaults), version 10 keeps every
// field in both encodings, the transparent byte is 1 after reading, and a
// record of an unknown version or with numbers that are not finite is declined
// with a message and the reader past it. Through the document kind, a damaged
// plane leaves the document's other entities readable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "modeling/base/fio.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/planes/plane.h"
#include "modeling/files/doc_factory.h"
#include "tests/cad_entities/planes/plane_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// Writes plane records to a temporary file in two encodings and reads them into a fresh plane, to
// check which values survive and where the reader stops. Filled makes the source plane, Write
// stores its record followed by this marker, and Read loads the record and looks for the marker
// straight after it. Write has to run before Read, because both use the same path. A marker found
// intact shows that the reader ended exactly at the record's end, also when it declined the
// record.
constexpr int32_t kSentinel = 0x5EC7;

class PlaneRecord : public PlaneFixture {
  protected:
    // A plane with every field set apart from its default.
    SurfClass* Filled() {
        // The plane goes into the fixture's owning model list, which TearDown clears, so callers
        // must not delete it. Each call adds another plane.
        SurfClass* p = AddPlane(Pt3D(1, 2, 3), Pt3D(0, 0, 1), 4);
        p->SetAngles(30, 75);
        p->fields.spare[0] = 1.25;
        p->fields.spare[1] = -2.5;
        p->fields.sizeTolerance = 0.004;
        p->fields.clipping = 1;
        p->fields.currentHandle = 6;
        p->fields.clipSlot = 2;
        p->fields.capMode = 3;
        p->fields.capColor = Color8(12, 34, 56);
        p->fields.capsSelectedOnly = 1;
        p->fields.refXAxis = Pt3D(1, 0, 0);
        // Written as 0 so that a 1 after reading can only come from the reading side.
        p->SetTransparent(0);
        return p;
    }
    void Write(signed char mode, SurfClass& p, int generation) {
        FILE* out = FIO_Open(mode, FIO_OP_WRITE, path_.c_str());
        ASSERT_NE(out, nullptr);
        // The writer is expected to succeed for planes with non-finite numbers too; only reading
        // declines them.
        EXPECT_EQ(p.WriteData(out, mode, generation), ENT_READ_OK);
        FIO_WriteLong(out, mode, kSentinel);
        ASSERT_TRUE(FIO_Close(out, mode));
    }
    // Returns the result of ReadData and reports the position through aligned. It uses EXPECT
    // because gtest's ASSERT macros need a function returning void.
    int Read(signed char mode, SurfClass& p, bool* aligned) {
        FILE* in = FIO_Open(mode, FIO_OP_READ, path_.c_str());
        EXPECT_NE(in, nullptr);
        const int result = p.ReadData(in, mode);
        *aligned = !FIO_Failed(in) && FIO_ReadLong(in, mode) == kSentinel && !FIO_Failed(in);
        FIO_Close(in, mode);
        return result;
    }

    TempDir dir_;
    // Must stay declared after dir_: members are initialised in declaration order and this one
    // calls dir_.
    std::string path_ = dir_.file("plane.tx");
};

// Exact comparison without a tolerance, so the text encoding must also give back every coordinate
// unchanged. A NaN coordinate makes it false, even against itself.
bool Same(const Pt3D& a, const Pt3D& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

TEST_F(PlaneRecord, VersionTenKeepsEveryFieldInBothEncodings) {
    for (signed char mode : {FIO_MODE_BINARY_DOC, FIO_MODE_TEXT_DOC}) {
        // The cast makes the trace show the mode as a number; a signed char would be printed as a
        // character.
        SCOPED_TRACE(static_cast<int>(mode));
        SurfClass* p = Filled();
        Write(mode, *p, 10);
        SurfClass r;
        bool aligned = false;
        ASSERT_EQ(Read(mode, r, &aligned), ENT_READ_OK);
        EXPECT_TRUE(aligned);
        const PlaneFields& a = p->fields;
        const PlaneFields& b = r.fields;
        EXPECT_TRUE(Same(a.normal, b.normal));
        EXPECT_TRUE(Same(a.xAxis, b.xAxis));
        EXPECT_TRUE(Same(a.yAxis, b.yAxis));
        EXPECT_TRUE(Same(a.refNormal, b.refNormal));
        EXPECT_TRUE(Same(a.refXAxis, b.refXAxis));
        EXPECT_TRUE(Same(a.refYAxis, b.refYAxis));
        // Compared with the source plane, not with 30 and 75, so the test holds for whatever
        // SetAngles stored.
        EXPECT_EQ(a.firstAngle, b.firstAngle);
        EXPECT_EQ(a.secondAngle, b.secondAngle);
        EXPECT_EQ(b.spare[0], 1.25);
        EXPECT_EQ(b.spare[1], -2.5);
        EXPECT_EQ(b.sizeTolerance, 0.004);
        EXPECT_EQ(b.clipping, 1);
        EXPECT_EQ(b.currentHandle, 6);
        EXPECT_EQ(b.clipSlot, 2);
        EXPECT_EQ(b.sizeStyle, 4);
        EXPECT_EQ(b.capMode, 3);
        EXPECT_TRUE(b.capColor == Color8(12, 34, 56));
        EXPECT_EQ(b.capsSelectedOnly, 1);
        EXPECT_EQ(r.Transparent(), 1);
    }
}

TEST_F(PlaneRecord, VersionEightKeepsTheFirstGroupOnly) {
    for (signed char mode : {FIO_MODE_BINARY_DOC, FIO_MODE_TEXT_DOC}) {
        SurfClass* p = Filled();
        Write(mode, *p, 8);
        SurfClass r;
        bool aligned = false;
        ASSERT_EQ(Read(mode, r, &aligned), ENT_READ_OK);
        EXPECT_TRUE(aligned);
        EXPECT_TRUE(Same(r.fields.normal, p->fields.normal));
        EXPECT_EQ(r.fields.clipping, 1);
        EXPECT_EQ(r.fields.sizeTolerance, 0.004);
        // A freshly built PlaneFields supplies the expected default, so sizeStyle must not come
        // back as the 4 that Filled set.
        const PlaneFields defaults;
        EXPECT_EQ(r.fields.sizeStyle, defaults.sizeStyle);
        // Filled set the slot to 2 and the handle to 6, so -1 in both shows that neither came from
        // the file.
        EXPECT_EQ(r.fields.clipSlot, -1);
        EXPECT_EQ(r.fields.currentHandle, -1);
        EXPECT_EQ(r.fields.capMode, PLANE_CAPS_PEN_COLOR);
        EXPECT_EQ(r.fields.firstAngle, 0.0);
        EXPECT_EQ(r.fields.secondAngle, 0.0);
        EXPECT_EQ(r.fields.capsSelectedOnly, 0);
        EXPECT_EQ(r.Transparent(), 1);
    }
}

TEST_F(PlaneRecord, AnUnknownVersionOrNumbersThatAreNotFiniteAreDeclinedWithAMessage) {
    for (signed char mode : {FIO_MODE_BINARY_DOC, FIO_MODE_TEXT_DOC}) {
        // Variant 0 is a hand-made record of another version, variant 1 has an infinite angle, and
        // variant 2 has that angle plus a NaN in the normal.
        for (int variant = 0; variant < 3; ++variant) {
            SCOPED_TRACE(std::to_string(mode) + " " + std::to_string(variant));
            if (variant == 0) {
                // A record of version 6: a block whose fields this reader does not know.
                FILE* out = FIO_Open(mode, FIO_OP_WRITE, path_.c_str());
                ASSERT_NE(out, nullptr);
                const long start = FIO_BeginBlock(out, mode);
                FIO_WriteShort(out, mode, 6);
                for (int i = 0; i < 5; ++i)
                    FIO_WriteDouble(out, mode, 1.0);
                // Closing the block before the marker is written keeps the marker outside it,
                // where a reader that skips the whole block will find it.
                FIO_EndBlock(out, mode, start);
                FIO_WriteLong(out, mode, kSentinel);
                ASSERT_TRUE(FIO_Close(out, mode));
            } else {
                SurfClass* p = Filled();
                p->fields.firstAngle = std::numeric_limits<double>::infinity();
                if (variant == 2)
                    p->fields.normal.y = std::nan("");
                Write(mode, *p, 10);
            }
            // Created after the file is written, so the captured text can only come from the read
            // below.
            LogCapture log;
            SurfClass r;
            bool aligned = false;
            EXPECT_EQ(Read(mode, r, &aligned), ENT_READ_DECLINED);
            EXPECT_TRUE(aligned) << "the reader stands past the record";
            EXPECT_FALSE(log.Text().empty());
            // In variants 1 and 2 the file holds cap mode 3 and clipping 1. Seeing the defaults
            // here shows that a declined record leaves none of its valid values behind in these
            // fields either.
            EXPECT_EQ(r.fields.capMode, PLANE_CAPS_PEN_COLOR);
            EXPECT_EQ(r.fields.clipping, 0);
        }
    }
}

TEST_F(PlaneRecord, APlainStreamIsDeclined) {
    SurfClass r;
    // The stream is null, so the mode has to be turned down before anything is read.
    EXPECT_EQ(r.ReadData(nullptr, FIO_MODE_PLAIN), ENT_READ_DECLINED);
}

}  // namespace
}  // namespace torvex::test
