// Pictures of a two-row feature-control frame with datums and the
// all-around circle, and of a datum symbol, under xvfb-run with Mesa: probed
// at the frame's outline and dividers, the leader and the circle at its
// elbow; the document saved and reopened in both encodings has the same
// record and the same picture, pixel for pixel.
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "modeling/base/fio.h"
#include "modeling/base/nativetag.h"
#include "modeling/cad_entities/dimensions/balloon.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/dimensions/gdt_frame.h"
#include "modeling/cad_entities/dimensions/gdt_layout.h"
#include "modeling/cad_entities/text/stroke_font.h"
#include "modeling/cad_entities/text/text.h"
#include "tests/cad_entities/dimensions/dim_picture_fixture.h"
#include "tests/support/folder_roots.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// Gives each test a private Environ folder with copies of the two symbol files and points
// FolderRoots at it. Style, AddFrame and AddDatum build the annotations, and Picture renders what
// the model then holds.
class FramePictures : public DimPictureFixture {
  protected:
    void SetUp() override {
        DimPictureFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // looked for here before going on with a half-built fixture.
        if (HasFatalFailure())
            return;
        // Symbols and glyphs loaded by an earlier test are dropped first, so that this test draws
        // with the copies made below.
        gdt_ResetSymbols();
        plotter_ForgetGlyphFiles();
        const std::filesystem::path environ = dir_.path() / "share" / "Environ";
        std::filesystem::create_directories(environ);
        for (const char* name : {"gdt.ini", "TorvexGDT.txt"})
            std::filesystem::copy_file(std::string(TORVEX_SOURCE_DATA_DIR) + "/Environ/" + name,
                                       environ / name);
        roots_ = std::make_unique<FolderRoots>(dir_.path().string());
    }
    void TearDown() override {
        // The roots go first, while the folder still exists. The second reset keeps data from this
        // folder out of later tests.
        roots_.reset();
        gdt_ResetSymbols();
        plotter_ForgetGlyphFiles();
        DimPictureFixture::TearDown();
    }
    static void Style(DimenClass& d) {
        DimStyleRecord& s = d.Style;
        s.SetPlane(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        s.PlaneNormal = Pt3D(0, 0, 1);
        s.ArrowLength = 0.3;
        s.ArrowHeight = 0.2;
        s.ArrowType = 2;
        s.ArrowLeader = 0.5;
        s.FontHeight = 0.3;
        s.TextPlacement = DIM_PLACE_HORIZONTAL;
        s.Precision = 2;
        s.FontIndex = DIM_STROKE_FONT;
        s.DimFlags = DIMFLAG_PIECES_IN_PLANE;
        d.Flags().shown = 1;
        d.Pen().SetColor(kDimInk);
    }
    DimenClass* AddFrame() {
        GdtFrameRecord r;
        r.NoSizeCallout = 1;
        r.FrameKind = 2;
        r.AllAround = 1;
        r.Rows[0].GeomCharac = 8;
        r.Rows[0].TolShape = 1;
        r.Rows[0].Tolerance = 0.01;
        r.Rows[0].TolModMatCond = 1;
        r.Rows[0].Datums[0] = {1, "A", "", -1, -1};
        // This compartment carries two letters, B and C. The reopening test compares the second
        // one through Datum2, so it must not be left empty.
        r.Rows[0].Datums[1] = {2, "B", "C", 1, -1};
        r.Rows[1].GeomCharac = 6;
        r.Rows[1].Tolerance = 0.004;
        r.Rows[1].Datums[0] = {1, "A", "", -1, -1};
        auto* d = new GDTDim(DefaultDimStyle, &r);
        Style(*d);
        d->Style.ToleranceMode = 1;
        // The leader runs from (-4, -2) to its elbow at (-3, -0.5). The first test probes its
        // middle, (-3.5, -1.25), and zooms in on the elbow, so its numbers change with these
        // points.
        const Pt3D points[2] = {Pt3D(-4, -2, 0), Pt3D(-3, -0.5, 0)};
        d->AssignPts(points, 2);
        d->Update();
        model_->model.Append(d);
        return d;
    }
    DimenClass* AddDatum() {
        auto* d = new BalloonDim(DefaultDimStyle, 'U');
        Style(*d);
        d->SetPiece(0, "A");
        d->Style.AutoText = 0;
        // The 0.3 is the FontHeight set in Style, so the offset is two text heights.
        d->StoreFirstOffset(2 * 0.3, 1);
        d->SetArrowType(9);
        const Pt3D points[2] = {Pt3D(2, -2, 0), Pt3D(2, -0.5, 0)};
        d->AssignPts(points, 2);
        d->Update();
        model_->model.Append(d);
        return d;
    }
    QImage Picture(const char* name) {
        const QImage picture = Redraw(RENDER_WIREFRAME, Qt::white);
        // Setting the variable to anything, even an empty value, writes the pictures out for
        // viewing; the name keeps them apart.
        if (std::getenv("DIMENSION_PICTURES_DUMP") != nullptr)
            picture.save(QString("/tmp/dimension_frame_%1.png").arg(name));
        return picture;
    }

    TempDir dir_;
    std::unique_ptr<FolderRoots> roots_;
};

TEST_F(FramePictures, ATwoRowFrameShowsItsOutlineDividersLeaderAndCircle) {
    Frame({0, 0, 0}, 5);
    DimenClass* d = AddFrame();
    const QImage picture = Picture("two_rows");
    const GdtFrameRecord& r = *d->GdtFrame;
    const Pt3D K = r.Corner;
    const double H = r.RowHeight;
    // With a zero height the probes below would collapse onto the top edge and could pass without
    // showing any rows.
    ASSERT_GT(H, 0.0);
    // The outline's corners and the middle of its top edge.
    EXPECT_TRUE(Ink(picture, Pixel(K)));
    EXPECT_TRUE(Ink(picture, Pixel(K - Pt3D(0, 2 * H, 0))));
    EXPECT_TRUE(Ink(picture, Pixel(K + Pt3D(r.ColWidth[0] / 2, 0, 0))));
    // The row divider and the symbol divider.
    EXPECT_TRUE(Ink(picture, Pixel(K + Pt3D(r.ColWidth[0] / 2, -H, 0))));
    EXPECT_TRUE(Ink(picture, Pixel(K + Pt3D(r.ColWidth[0], -H / 2, 0))));
    EXPECT_TRUE(Ink(picture, Pixel(K + Pt3D(r.ColWidth[0], -1.5 * H, 0))));
    // The first datum divider in both rows.
    const double x1 = r.ColWidth[0] + r.ColWidth[1] + r.ColWidth[2] + r.ColWidth[3];
    // The first four column widths add up to the divider's distance from the left edge. The two
    // probes stand a quarter of a row below the top and above the bottom of the frame.
    EXPECT_TRUE(Ink(picture, Pixel(K + Pt3D(x1, -H / 4, 0))));
    EXPECT_TRUE(Ink(picture, Pixel(K + Pt3D(x1, -1.75 * H, 0))));
    // The leader's middle.
    EXPECT_TRUE(Ink(picture, Pixel(Pt3D(-3.5, -1.25, 0))));
    // Well inside the first row's symbol cell there is no line.
    EXPECT_TRUE(Blank(picture, Pixel(K + Pt3D(0.1 * r.ColWidth[0], -0.1 * H, 0))));

    // Close up, the circle of diameter H/2 around the elbow, open inside.
    const Pt3D elbow(-3, -0.5, 0);
    Frame(elbow, 0.6);
    const QImage close = Picture("elbow");
    EXPECT_TRUE(Ink(close, Pixel(elbow + Pt3D(0, H / 4, 0))));
    EXPECT_TRUE(Ink(close, Pixel(elbow + Pt3D(-H / 4, 0, 0))));
    // This point is about 0.18 H from the elbow, inside the radius of 0.25 H, and lies above it
    // while the leader arrives from below.
    EXPECT_TRUE(Blank(close, Pixel(elbow + Pt3D(-H / 8, H / 8, 0))));
}

TEST_F(FramePictures, TheFrameAndADatumSavedAndReopenedDrawTheSamePicture) {
    Frame({0, 0, 0}, 5);
    AddFrame();
    DimenClass* datum = AddDatum();
    const QImage before = Picture("saved");
    // The datum's letter is on the sheet.
    const TextClass* letter = datum->GetPiece(0);
    ASSERT_NE(letter, nullptr);
    Pt3D box[5];
    letter->Layout(0, letter->RefPts(0), box);
    bool inked = false;
    // A single probe could fall between the strokes of the letter, so the whole width is scanned
    // at half height in steps of 0.02.
    for (double x = box[0].x; x <= box[3].x; x += 0.02)
        inked = inked || Ink(before, Pixel(Pt3D(x, (box[0].y + box[1].y) / 2, 0)));
    EXPECT_TRUE(inked) << "the datum's letter";
    // Its square outline: ink at the middle of each of its sides.
    std::vector<Pt3D> outline;
    std::vector<int> runs;
    balloon_OutlineRuns(*datum, &outline, &runs);
    ASSERT_FALSE(runs.empty());
    // The first run's count is in points, and n points make n - 1 sides: five points give the four
    // sides of a closed square.
    ASSERT_GE(runs[0], 4);
    for (int i = 0; i + 1 < runs[0]; ++i)
        EXPECT_TRUE(Ink(before, Pixel((outline[i] + outline[i + 1]) * 0.5)))
            << "the datum's outline, side " << i;
    for (signed char mode : {FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC}) {
        // The cast makes the trace print a number; a signed char would be streamed as a character.
        SCOPED_TRACE(static_cast<int>(mode));
        const std::string path = dir_.file("frame_" + std::to_string(mode) + ".doc");
        FILE* out = FIO_Open(mode, FIO_OP_WRITE, path.c_str());
        ASSERT_NE(out, nullptr);
        std::vector<DimenClass*> originals;
        ASSERT_NO_FATAL_FAILURE(WriteDimensions(out, mode, &originals));
        ASSERT_TRUE(FIO_Close(out, mode));
        FILE* in = FIO_Open(mode, FIO_OP_READ, path.c_str());
        ASSERT_NE(in, nullptr);
        std::vector<std::unique_ptr<DimenClass>> read;
        // The records are read back in the order they were written. A Read that takes too much or
        // too little would upset the next one.
        for (DimenClass* d : originals) {
            auto copy = std::make_unique<DimenClass>();
            ASSERT_EQ(copy->Read(in, mode), ENT_READ_OK) << d->Kind();
            EXPECT_EQ(copy->Kind(), d->Kind());
            ASSERT_EQ(copy->NumDefPts(), d->NumDefPts());
            for (int i = 0; i < d->NumDefPts(); ++i)
                EXPECT_EQ(copy->RefPts(i), d->RefPts(i));
            EXPECT_EQ(copy->GdtFrame != nullptr, d->GdtFrame != nullptr);
            if (d->GdtFrame) {
                const GdtFrameRecord &a = *d->GdtFrame, &b = *copy->GdtFrame;
                EXPECT_EQ(a.FrameKind, b.FrameKind);
                EXPECT_EQ(a.AllAround, b.AllAround);
                // Exact equality is meant, in the text encoding too: the written digits must bring
                // back the same double.
                EXPECT_EQ(a.Rows[0].Tolerance, b.Rows[0].Tolerance);
                EXPECT_STREQ(a.Rows[0].Datums[1].Datum2, b.Rows[0].Datums[1].Datum2);
                EXPECT_EQ(a.Rows[1].GeomCharac, b.Rows[1].GeomCharac);
            }
            EXPECT_EQ(copy->GetFirstOffset(1), d->GetFirstOffset(1));
            // The copy gets the same shown flag and ink as Style gives, since the pictures are
            // compared pixel for pixel.
            copy->Flags().shown = 1;
            copy->Pen().SetColor(kDimInk);
            read.push_back(std::move(copy));
        }
        FIO_Close(in, mode);
        ShowCopies(originals, &read);
        const QImage after = Picture("reopened");
        EXPECT_TRUE(after == before);
        // The originals must be back before the copies in read are destroyed and before the next
        // encoding is written. The picture check above is an EXPECT, so this also runs when the
        // pictures differ.
        RestoreOriginals(originals);
    }
}

}  // namespace
}  // namespace torvex::test
