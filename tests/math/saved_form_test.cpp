// Saved forms of points and transforms on the typed field stream: round trips
// in the text and binary encodings, golden bytes and golden text, the legacy
// transform record without point records, and failure (never plausible zeros)
// on truncated input or a stream already in error.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "modeling/base/fio.h"
#include "modeling/math/dpt3d.h"
#include "modeling/math/matrix3d.h"
#include "modeling/math/pt3d.h"
#include "modeling/math/xform_build.h"
#include "tests/support/temp_dir.h"

namespace {

using torvex::test::ReadFileBytes;
using torvex::test::TempDir;
using torvex::test::WriteFileBytes;

// Writes points and transforms to a temporary file and either reads them back or compares the raw
// bytes. The SavedForm tests run once per encoding: GetParam gives the mode, and the same mode has
// to go to the open, the transfers and the close of a stream. Fields are read strictly in the
// order written, so a short placed after a record shows whether the reader consumed exactly that
// record. The golden tests pin the bytes themselves, which a round trip cannot do, since a writer
// and reader could change together.
constexpr signed char kText = FIO_MODE_TEXT;
constexpr signed char kBinary = FIO_MODE_BINARY;

// Bytes from hexadecimal pairs; blanks between pairs are ignored.
std::string Hex(const std::string& digits) {
    std::string compact;
    for (char c : digits)
        if (c != ' ')
            compact.push_back(c);
    std::string out;
    // Two digits make one byte, so the blanks had to go first; an odd last digit is dropped.
    for (std::size_t i = 0; i + 1 < compact.size(); i += 2)
        out.push_back(static_cast<char>(std::stoi(compact.substr(i, 2), nullptr, 16)));
    return out;
}

// Compares exactly, without tolerance: the 16 entries, the kind, scalar and angle, then the stored
// axes and origin.
void ExpectSame(const Matrix3D& a, const Matrix3D& b, const std::string& what) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(a.m[r][c], b.m[r][c]) << what << " m" << r << c;
    EXPECT_EQ(a.GetType(), b.GetType()) << what;
    EXPECT_EQ(a.GetScalar(), b.GetScalar()) << what;
    EXPECT_EQ(a.GetAngle(), b.GetAngle()) << what;
    for (auto get : {&Matrix3D::GetXAxis, &Matrix3D::GetYAxis, &Matrix3D::GetOriginPoint}) {
        const Pt3D u = (a.*get)(), v = (b.*get)();
        EXPECT_EQ(u.x, v.x) << what;
        EXPECT_EQ(u.y, v.y) << what;
        EXPECT_EQ(u.z, v.z) << what;
    }
}

Matrix3D SampleTransform() {
    Matrix3D m;
    Matrix3D_RotationAboutAxis(Pt3D(1.25, -2, 1.0 / 3.0), Pt3D(1, 2, 2), 37.5, &m);
    // 1e-300 must come back as itself; a plain 16-decimal text would turn it into 0. The builder
    // runs first, and these setters then overwrite fields of its result.
    m.SetYAxis(Pt3D(0.1, 0.2, 1e-300));
    m.SetScalar(2.5);
    return m;
}

// The parameter is the encoding. Each test instance gets a new fixture and with it its own
// directory, so the two encodings do not share files.
class SavedForm : public ::testing::TestWithParam<signed char> {
  protected:
    TempDir dir_;
};

TEST_P(SavedForm, PointsAndTransformsRoundTrip) {
    const signed char mode = GetParam();
    const std::string path = dir_.file("rt.dat");
    const Pt3D p(1.0 / 3.0, -1e-17, 123456789.125);
    const DPt3D f(0.1f, -2.5f, 3e7f);
    const Matrix3D m = SampleTransform();
    {
        FILE* out = FIO_Open(mode, FIO_OP_WRITE, path.c_str());
        ASSERT_NE(out, nullptr);
        EXPECT_TRUE(p.Write(out, mode));
        EXPECT_TRUE(p.WriteRecord(out, mode, "Centre"));
        EXPECT_TRUE(f.WriteRecord(out, mode, nullptr));
        EXPECT_TRUE(m.Write(out, mode));
        EXPECT_TRUE(m.WriteRecord(out, mode, "Placement"));
        FIO_WriteShort(out, mode, 4321);  // whatever follows must still be in step
        EXPECT_TRUE(FIO_Close(out, mode));
    }
    FILE* in = FIO_Open(mode, FIO_OP_READ, path.c_str());
    ASSERT_NE(in, nullptr);
    Pt3D p1, p2;
    DPt3D f1(0, 0, 0);
    Matrix3D m1, m2;
    // Each reader has to match its writer: Read for Write, ReadRecord for WriteRecord. In text a
    // point record has marks around it that a plain Read does not expect.
    EXPECT_TRUE(p1.Read(in, mode));
    EXPECT_TRUE(p2.ReadRecord(in, mode));
    EXPECT_TRUE(f1.ReadRecord(in, mode));
    EXPECT_TRUE(m1.Read(in, mode));
    EXPECT_TRUE(m2.ReadRecord(in, mode));
    EXPECT_EQ(FIO_ReadShort(in, mode), 4321);
    EXPECT_FALSE(FIO_Failed(in));
    FIO_Close(in, mode);

    for (const Pt3D& q : {p1, p2}) {
        EXPECT_EQ(q.x, p.x);
        EXPECT_EQ(q.y, p.y);
        EXPECT_EQ(q.z, p.z);
    }
    EXPECT_EQ(f1.x, f.x);
    EXPECT_EQ(f1.y, f.y);
    EXPECT_EQ(f1.z, f.z);
    ExpectSame(m1, m, "Write/Read");
    ExpectSame(m2, m, "WriteRecord/ReadRecord");
    EXPECT_EQ(m1.GetType(), MATRIX3D_ROTATION);
}

TEST_P(SavedForm, LegacyTransformHasNoPointRecords) {
    // A stream written before the point records existed: rows, then the kind
    // without bit 0x8000, the scalar and the angle, and nothing more.
    const signed char mode = GetParam();
    const std::string path = dir_.file("legacy.dat");
    {
        FILE* out = FIO_Open(mode, FIO_OP_WRITE, path.c_str());
        ASSERT_NE(out, nullptr);
        // A quarter turn with the offset in the last row. Each row is a record of its own, which
        // leaves marks in text and nothing in binary.
        const double rows[4][4] = {{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {10, 20, 30, 1}};
        for (int r = 0; r < 4; ++r) {
            FIO_WriteRecordStart(out, mode, "row");
            for (double v : rows[r])
                FIO_WriteDouble(out, mode, v);
            FIO_WriteRecordEnd(out, mode);
        }
        FIO_WriteRecordStart(out, mode, "type, scalar, angle");
        // Kind 2 alone, with no 0x8000, tells the reader to stop after the angle. Otherwise it
        // would look for point records and consume the 77.
        FIO_WriteShort(out, mode, 2);
        FIO_WriteDouble(out, mode, 1.0);
        FIO_WriteDouble(out, mode, 90.0);
        FIO_WriteRecordEnd(out, mode);
        FIO_WriteShort(out, mode, 77);  // the next field of the enclosing record
        ASSERT_TRUE(FIO_Close(out, mode));
    }
    FILE* in = FIO_Open(mode, FIO_OP_READ, path.c_str());
    ASSERT_NE(in, nullptr);
    Matrix3D m;
    // Preset values that the file does not hold; Read has to leave them, and the checks on axis
    // and origin look for exactly these.
    m.SetXAxis(Pt3D(0, 0, 1));
    m.SetOriginPoint(Pt3D(5, 6, 7));
    EXPECT_TRUE(m.Read(in, mode));
    EXPECT_EQ(FIO_ReadShort(in, mode), 77) << "nothing read past the kind record";
    EXPECT_FALSE(FIO_Failed(in));
    FIO_Close(in, mode);
    EXPECT_EQ(m.GetType(), MATRIX3D_ROTATION);
    EXPECT_EQ(m.GetAngle(), 90.0);
    EXPECT_EQ(m.m[0][1], 1.0);
    EXPECT_EQ(m.m[3][2], 30.0);
    const Pt3D axis = m.GetXAxis(), origin = m.GetOriginPoint();
    EXPECT_EQ(axis.z, 1.0) << "axes keep their values";
    EXPECT_EQ(origin.x, 5.0);
    EXPECT_EQ(origin.z, 7.0);
}

TEST(SavedFormLegacy, HandWrittenTextRecord) {
    // An old text file as another writer produced it: LF line ends, six
    // decimals, the kind 2 without bit 0x8000 and no point records.
    TempDir dir;
    const std::string path = dir.file("legacy.txt");
    WriteFileBytes(path,
                   "\n# row 1\n0.000000 1.000000 0.000000 0.000000 \n#\n"
                   "\n# row 2\n-1.000000 0.000000 0.000000 0.000000 \n#\n"
                   "\n# row 3\n0.000000 0.000000 1.000000 0.000000 \n#\n"
                   "\n# row 4\n10.500000 20.000000 30.000000 1.000000 \n#\n"
                   "\n# type, scalar, angle\n2 1.000000 90.000000 \n#\n"
                   "77\n");
    FILE* in = FIO_Open(kText, FIO_OP_READ, path.c_str());
    ASSERT_NE(in, nullptr);
    Matrix3D m;
    EXPECT_TRUE(m.Read(in, kText));
    EXPECT_EQ(FIO_ReadShort(in, kText), 77);
    EXPECT_FALSE(FIO_Failed(in));
    FIO_Close(in, kText);
    EXPECT_EQ(m.GetType(), MATRIX3D_ROTATION);
    EXPECT_EQ(m.GetAngle(), 90.0);
    EXPECT_EQ(m.m[1][0], -1.0);
    EXPECT_EQ(m.m[3][0], 10.5);
    Pt3D p;
    // Points are row vectors: (1, 0, 0) picks row 1 and adds row 4, giving x = 0 + 10.5 and y = 1
    // + 20. The stored origin point is a field apart from that row and stays 0.
    Matrix3D_TransformPoint(&p, Pt3D(1, 0, 0), m);
    EXPECT_EQ(p.x, 10.5);
    EXPECT_EQ(p.y, 21.0);
    const Pt3D origin = m.GetOriginPoint();
    EXPECT_EQ(origin.x, 0.0);
}

TEST_P(SavedForm, TruncatedInputFailsAndLeavesValuesAlone) {
    const signed char mode = GetParam();
    const std::string path = dir_.file("cut.dat");
    {
        FILE* out = FIO_Open(mode, FIO_OP_WRITE, path.c_str());
        ASSERT_NE(out, nullptr);
        SampleTransform().Write(out, mode);
        ASSERT_TRUE(FIO_Close(out, mode));
    }
    const std::string whole = ReadFileBytes(path);
    // Every cut fails: no prefix of the record reads as a plausible matrix. In
    // text the last line end may go (the final mark is whole without it).
    const std::size_t lastCut = whole.size() - (mode == kText ? 2 : 0);
    // In binary the record is 128 + 2 + 16 + 72 = 218 bytes, so the cuts run from the empty file
    // to 217. Opening a cut file still succeeds; it is the read that reports the loss.
    for (std::size_t keep = 0; keep < lastCut; ++keep) {
        WriteFileBytes(path, whole.substr(0, keep));
        FILE* in = FIO_Open(mode, FIO_OP_READ, path.c_str());
        ASSERT_NE(in, nullptr);
        Matrix3D m;
        // A matrix other than the default, so a partial load cannot pass for an untouched one.
        m.Translate(1, 2, 3);
        const Matrix3D before = m;
        EXPECT_FALSE(m.Read(in, mode)) << "cut at " << keep;
        EXPECT_TRUE(FIO_Failed(in)) << "cut at " << keep;
        ExpectSame(m, before, "untouched after a failed read");
        FIO_Close(in, mode);
        if (HasFailure())
            break;  // one cut's report is enough
    }
    // A point cut short.
    WriteFileBytes(path, whole.substr(0, mode == kBinary ? 20 : 30));
    FILE* in = FIO_Open(mode, FIO_OP_READ, path.c_str());
    ASSERT_NE(in, nullptr);
    Pt3D p(7, 8, 9);
    // Skips the mark in front of the text row; binary has none. The 20 binary bytes hold x and y
    // whole and half of z, yet p.x stays 7, so Read assigns only once all three are in.
    FIO_ReadRecordStart(in, mode);
    EXPECT_FALSE(p.Read(in, mode));
    EXPECT_EQ(p.x, 7.0);
    EXPECT_EQ(p.z, 9.0);
    FIO_Close(in, mode);
}

TEST_P(SavedForm, StreamInErrorReportsFailure) {
    const signed char mode = GetParam();
    const std::string path = dir_.file("err.dat");
    FILE* out = FIO_Open(mode, FIO_OP_WRITE, path.c_str());
    ASSERT_NE(out, nullptr);
    // Sets the error without any real fault, so each write has to report it from the stream's
    // state instead of from its own output.
    FIO_MarkFailed(out, FIO_ERR_WRITE, "disk full (simulated)");
    EXPECT_FALSE(Pt3D(1, 2, 3).Write(out, mode));
    EXPECT_FALSE(Pt3D(1, 2, 3).WriteRecord(out, mode, "P"));
    EXPECT_FALSE(DPt3D(1, 2, 3).Write(out, mode));
    EXPECT_FALSE(Matrix3D().Write(out, mode));
    EXPECT_FALSE(Matrix3D().WriteRecord(out, mode, "M"));
    FIO_Close(out, mode);

    EXPECT_FALSE(Pt3D().Write(nullptr, mode));
    Pt3D p(1, 1, 1);
    EXPECT_FALSE(p.Read(nullptr, mode));
    Matrix3D m;
    EXPECT_FALSE(m.Read(nullptr, mode));
    EXPECT_FALSE(m.ReadRecord(nullptr, mode));
}

// Names the instances, which then end in /Text and /Binary in the test output.
INSTANTIATE_TEST_SUITE_P(Encodings, SavedForm, ::testing::Values(kText, kBinary),
                         [](const auto& testInfo) { return testInfo.param == kText ? "Text" : "Binary"; });

TEST(SavedFormGolden, BinaryBytesAreBigEndian) {
    TempDir dir;
    const std::string path = dir.file("golden.bin");
    FILE* out = FIO_Open(kBinary, FIO_OP_WRITE, path.c_str());
    ASSERT_NE(out, nullptr);
    Pt3D(1.0, -2.0, 0.5).WriteRecord(out, kBinary, "P");  // no record marks in binary
    DPt3D(1.0f, -2.0f, 0.5f).Write(out, kBinary);
    Matrix3D rot(3, 90.0);
    rot.Write(out, kBinary);
    ASSERT_TRUE(FIO_Close(out, kBinary));

    const std::string bytes = ReadFileBytes(path);
    // No title and no marks: the record is 24 bytes, three doubles with the high-order byte first.
    const std::string point = Hex("3FF0000000000000 C000000000000000 3FE0000000000000");
    const std::string floats = Hex("3F800000 C0000000 3F000000");
    // 24 + 12 + 128 + 2 + 16 + 72 = 254. Stops the test on a mismatch, because substr from beyond
    // the end would throw.
    ASSERT_EQ(bytes.size(), point.size() + floats.size() + 16 * 8 + 2 + 2 * 8 + 9 * 8);
    EXPECT_EQ(bytes.substr(0, 24), point);
    EXPECT_EQ(bytes.substr(24, 12), floats);
    const std::string matrix = bytes.substr(36);
    EXPECT_EQ(matrix.substr(0, 8), Hex("3C91A62633145C07")) << "m00 = cos 90 degrees, not forced to 0";
    EXPECT_EQ(matrix.substr(8, 8), Hex("BFF0000000000000")) << "m01 = -1";
    EXPECT_EQ(matrix.substr(120, 8), Hex("3FF0000000000000")) << "m33 = 1";
    EXPECT_EQ(matrix.substr(128, 2), Hex("8002")) << "kind 2 with bit 0x8000";
    // The angle is stored as 0 although the constructor was given 90, so a matrix built this way
    // does not record its angle.
    EXPECT_EQ(matrix.substr(130, 16), Hex("3FF0000000000000 0000000000000000")) << "scalar, angle";
    EXPECT_EQ(matrix.substr(146), std::string(72, '\0')) << "zero axes and origin";
}

TEST(SavedFormGolden, TextRecord) {
    TempDir dir;
    const std::string path = dir.file("golden.txt");
    FILE* out = FIO_Open(kText, FIO_OP_WRITE, path.c_str());
    ASSERT_NE(out, nullptr);
    Pt3D(1.0, -2.5, 0.0).WriteRecord(out, kText, "Origin");
    ASSERT_TRUE(FIO_Close(out, kText));
    // Each number is right-aligned in 26 columns and followed by one blank, and lines end in CR
    // LF. The file is compared as raw bytes, so a change of width or line end fails here.
    EXPECT_EQ(ReadFileBytes(path),
              "\r\n# Origin\r\n"
              "        1.0000000000000000        -2.5000000000000000         0.0000000000000000 \r\n"
              "#\r\n");
}

}  // namespace
