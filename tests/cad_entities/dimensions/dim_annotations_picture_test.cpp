// Pictures of balloons, leader notes and a length dimension on an arc under
// xvfb-run with Mesa, drawn by the redraw pipeline through their own Draw
// and probed where they put ink: the leader, the arrowhead behind its tip,
// each outline along its runs, the split outlines' divider; the length's
// dimension line on both sides of its text, the break under the text and the
// arrowheads at its ends. A document of one balloon of each outline and the
// length saved and reopened in both encodings has the same fields and the
// same picture.
#include <unistd.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "modeling/base/fio.h"
#include "modeling/base/nativetag.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/dimensions/balloon.h"
#include "modeling/cad_entities/dimensions/dim_kind_table.h"
#include "modeling/cad_entities/dimensions/lendim.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "tests/cad_entities/dimensions/dim_picture_fixture.h"
#include "tests/cad_entities/dimensions/dim_test_support.h"

namespace torvex::test {
namespace {

constexpr double kPi = 3.14159265358979323846;

class AnnotationPictures : public DimPictureFixture {
  protected:
    void TearDown() override {
        while (EntListElement* e = EntListClass::GetHead(&model_->model)) {
            EntData* d = e->GetEntity();
            model_->model.RemoveEntity(d);
            if (d != arc_.get())
                delete d;
        }
        DimPictureFixture::TearDown();
    }
    static void Style(DimenClass& d) {
        DimStyleRecord& s = d.Style;
        s.SetPlane(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        s.PlaneNormal = Pt3D(0, 0, 1);
        s.ArrowLength = 0.3;
        s.ArrowHeight = 0.2;
        s.ArrowType = 2;
        s.FontHeight = 0.4;
        s.ExtensionGap = 0.1;
        s.ExtensionOver = 0.2;
        s.TextPlacement = DIM_PLACE_HORIZONTAL;
        s.ToleranceMode = 1;
        s.Precision = 1;
        s.FontIndex = DIM_STROKE_FONT;
        s.DimFlags = DIMFLAG_PIECES_IN_PLANE;
        d.Flags().shown = 1;
        d.Pen().SetColor(kDimInk);
    }
    DimenClass* AddBalloon(uint8_t kind, const Pt3D& tip, const Pt3D& elbow, double landing) {
        auto* b = new BalloonDim(DefaultDimStyle, kind);
        Style(*b);
        b->SetSize(1.6);
        b->Style.ArrowLeader = landing;
        b->Style.AutoText = 0;
        const Pt3D pts[2] = {tip, elbow};
        b->AssignPts(pts, 2);
        b->SetPiece(0, "4");
        if (kind == 'Z' || kind == '[')
            b->SetPiece(1, "2");
        b->Update();
        model_->model.Append(b);
        return b;
    }
    DimenClass* AddLength() {
        CircleArcRecord r;
        r.center = Pt3D(0, -8, 0);
        r.radius = 3;
        r.startAngle = 20;
        r.endAngle = 160;
        arc_ = std::make_unique<CircleClass>(r);
        arc_->Flags().shown = 1;
        arc_->Update();
        const Pt3D a = r.center + Pt3D(std::cos(20 * kPi / 180), std::sin(20 * kPi / 180), 0) * 3;
        const Pt3D b = r.center + Pt3D(std::cos(160 * kPi / 180), std::sin(160 * kPi / 180), 0) * 3;
        auto* d = new LengthDimen(arc_.get(), a, b, Pt3D(0, 0, 0), Pt3D(0, 0, 1));
        Style(*d);
        d->Style.FirstOffset = 1.0;
        link_Add(arc_.get(), d, LINK_DIM_TEXT, 0, 1);
        d->Update();
        model_->model.Append(d);
        return d;
    }
    static bool Blank(const QImage& image, QPoint p) {
        const QRgb c = image.pixel(p);
        return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) > 200;
    }
    QImage Picture(const std::string& name) {
        const QImage picture = Redraw(RENDER_WIREFRAME, Qt::white);
        if (std::getenv("DIMENSION_PICTURES_DUMP") != nullptr)
            picture.save(QString::fromStdString("/tmp/dimension_annotation_" + name + ".png"));
        return picture;
    }
    std::unique_ptr<CircleClass> arc_;
};

TEST_F(AnnotationPictures, EachOutlineIsDrawnWhereItsRunsGo) {
    const uint8_t kinds[] = {'T', 'U', 'V', 'W', 'X', 'Y', 'Z', '[', 'g'};
    for (const uint8_t kind : kinds) {
        SCOPED_TRACE(std::string(1, static_cast<char>(kind)));
        const double landing = kind == 'V' || kind == 'g' ? 0.8 : 0.0;
        DimenClass* b = AddBalloon(kind, {-2, -1.5, 0}, {0, 0, 0}, landing);
        Frame({0.8, 0.3, 0}, 3.2);
        const QImage picture = Picture(std::string(1, static_cast<char>(kind == '[' ? 'q' : kind)));
        // The leader and the arrowhead just behind its tip.
        EXPECT_TRUE(Ink(picture, Pixel(Pt3D(-1, -0.75, 0))));
        EXPECT_TRUE(Ink(picture, Pixel(Pt3D(-2, -1.5, 0) + Pt3D(0.8, 0.6, 0) * 0.2)));
        std::vector<Pt3D> points;
        std::vector<int> sizes;
        balloon_OutlineRuns(*b, &points, &sizes);
        // Every segment of the outline (and of the divider or connector) has ink at its middle.
        std::size_t at = 0;
        int probed = 0;
        for (const int n : sizes) {
            for (int i = 0; i + 1 < n; ++i) {
                const Pt3D mid = (points[at + i] + points[at + i + 1]) * 0.5;
                EXPECT_TRUE(Ink(picture, Pixel(mid))) << "run point " << at + i;
                ++probed;
            }
            at += static_cast<std::size_t>(n);
        }
        if (kind != 'g') {
            EXPECT_GT(probed, 0);
        }
        if (kind == 'Z' || kind == '[') {
            // The divider across the middle of the box.
            const Pt3D M = (dim_DefPoint(*b, 3) + dim_DefPoint(*b, 4)) * 0.5;
            EXPECT_TRUE(Ink(picture, Pixel(M + Pt3D(0.6, 0, 0))));
        }
        model_->model.RemoveEntity(b);
        delete b;
    }
}

TEST_F(AnnotationPictures, TheLengthLineBreaksUnderItsText) {
    DimenClass* d = AddLength();
    Frame({0, -6, 0}, 3.5);
    const QImage picture = Picture("length");
    ASSERT_EQ(d->NumDefPts(), 3);
    // The side N x T of a counter-clockwise arc is its inside: the dimension
    // line runs at radius 2, here away from the text at 40 and 140 degrees.
    for (const double a : {40.0, 140.0}) {
        const Pt3D q = Pt3D(0, -8, 0) + Pt3D(std::cos(a * kPi / 180), std::sin(a * kPi / 180), 0) * 2;
        EXPECT_TRUE(Ink(picture, Pixel(q))) << a;
    }
    // Under the text the line is not drawn: some of its points there are blank.
    Pt3D box[5];
    ASSERT_EQ(d->GetTextBox(0, box), 1);
    int blank = 0, inside = 0;
    for (double x = box[0].x + 0.05; x < box[3].x - 0.05; x += 0.05) {
        const double y = -8 + std::sqrt(4 - x * x);
        ++inside;
        blank += Blank(picture, Pixel(Pt3D(x, y, 0))) ? 1 : 0;
    }
    ASSERT_GT(inside, 0);
    EXPECT_GT(blank, 0);
    // The arrowheads at both ends of the line, just behind their tips.
    for (const double a : {22.0, 158.0}) {
        const Pt3D q = Pt3D(0, -8, 0) + Pt3D(std::cos(a * kPi / 180), std::sin(a * kPi / 180), 0) * 2;
        EXPECT_TRUE(Ink(picture, Pixel(q))) << a;
    }
    // The extension lines from the arc to past the line.
    const Pt3D e = Pt3D(0, -8, 0) + Pt3D(std::cos(20 * kPi / 180), std::sin(20 * kPi / 180), 0) * 2.5;
    EXPECT_TRUE(Ink(picture, Pixel(e)));
}

TEST_F(AnnotationPictures, SavedAndReopenedTheyDrawTheSamePicture) {
    const uint8_t kinds[] = {'T', 'U', 'V', 'W', 'X', 'Y', 'Z', '[', 'g'};
    for (int i = 0; i < 9; ++i) {
        const Pt3D at(-7.5 + (i % 5) * 3.5, 1 + (i / 5) * 3.5, 0);
        AddBalloon(kinds[i], at, at + Pt3D(0.8, 0.8, 0), i % 2 == 0 ? 0.0 : 0.5);
    }
    AddLength();
    Frame({0, -1.5, 0}, 10);
    const QImage before = Picture("annotations");
    for (signed char mode : {FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC}) {
        SCOPED_TRACE(static_cast<int>(mode));
        const std::string path =
            ::testing::TempDir() + "dim_annotations_" + std::to_string(getpid()) + ".doc";
        FILE* out = FIO_Open(mode, FIO_OP_WRITE, path.c_str());
        ASSERT_NE(out, nullptr);
        std::vector<DimenClass*> originals;
        ASSERT_NO_FATAL_FAILURE(WriteDimensions(out, mode, &originals));
        ASSERT_TRUE(FIO_Close(out, mode));
        FILE* in = FIO_Open(mode, FIO_OP_READ, path.c_str());
        ASSERT_NE(in, nullptr);
        std::vector<std::unique_ptr<DimenClass>> read;
        for (DimenClass* d : originals) {
            std::unique_ptr<DimenClass> copy;
            ASSERT_NO_FATAL_FAILURE(ReadCopy(in, mode, *d, &copy));
            EXPECT_EQ(copy->CurveParam, d->CurveParam);
            EXPECT_EQ(copy->CurveIndex, d->CurveIndex);
            // The document's links come back with the document; here the copy is linked again.
            if (copy->Kind() == DIM_KIND_LENGTH)
                link_Add(arc_.get(), copy.get(), LINK_DIM_TEXT, 0, 1);
            copy->Update();
            read.push_back(std::move(copy));
        }
        FIO_Close(in, mode);
        std::remove(path.c_str());
        ShowCopies(originals, &read);
        const QImage after = Picture("annotations_reopened");
        EXPECT_TRUE(after == before);
        // The copies let go of the arc before they go.
        for (EntListElement* e = EntListClass::GetHead(&model_->model); e != nullptr; e = e->Next())
            link_Unlink(arc_.get(), e->GetEntity());
        RestoreOriginals(originals);
    }
}

}  // namespace
}  // namespace torvex::test
