// Pictures of the radius, diameter, angular and ordinate dimensions, center
// marks and section, aligned section and detail markers under xvfb-run with
// Mesa, each kind alone in the fixed view, drawn by the redraw pipeline
// through its own Draw and probed where it puts ink: arrow tips on the
// circle, knee and shoulder; the center mark's cross, gaps and arms; the arc
// and its gap under the text; the ordinate's jog; section legs on their
// side; the detail circle and label. A document of every kind saved and
// reopened in both encodings has the same fields and the same picture.
#include <unistd.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "modeling/base/fio.h"
#include "modeling/base/nativetag.h"
#include "modeling/cad_entities/dimensions/angdim.h"
#include "modeling/cad_entities/dimensions/cmark.h"
#include "modeling/cad_entities/dimensions/dim_standards.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/dimensions/secdim.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/text/stroke_font.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/display/draw/draw_prims.h"
#include "modeling/win2d/win2d_fonts.h"
#include "modeling/win2d/win2d_port.h"
#include "tests/cad_entities/dimensions/dim_picture_fixture.h"
#include "tests/cad_entities/dimensions/dim_test_support.h"

namespace torvex::test {
namespace {

class KindPictures : public DimPictureFixture {
  protected:
    // A dimension of the kind in the model, in the XY plane with large spacing.
    DimenClass* Add(uint8_t kind, std::vector<Pt3D> pts, const char* label = nullptr) {
        auto* d = new DimenClass(DefaultDimStyle, kind);
        DimStyleRecord& s = d->Style;
        s.SetPlane(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        s.PlaneNormal = Pt3D(0, 0, 1);
        s.ExtensionGap = 0.1;
        s.ExtensionOver = 0.2;
        s.ArrowLength = 0.3;
        s.ArrowHeight = 0.2;
        s.ArrowType = 2;
        s.FontHeight = 0.4;
        s.TextPlacement = DIM_PLACE_HORIZONTAL;
        s.ToleranceMode = 1;
        s.Precision = 0;
        s.FontIndex = DIM_STROKE_FONT;
        s.FirstOffset = 0.8;
        s.NextOffset = 0.8;
        s.WitnessStart = s.WitnessEnd = 1;
        s.DimFlags = DIMFLAG_PIECES_IN_PLANE;
        d->Flags().shown = 1;
        d->Pen().SetColor(kDimInk);
        d->AssignPts(pts.data(), static_cast<int32_t>(pts.size()));
        if ((kind >= DIM_KIND_SECTION_FIRST && kind <= DIM_KIND_SECTION_LAST) ||
            kind == DIM_KIND_ALIGNED_SECTION)
            secdim_SetReversed(*d, 0);
        if (label != nullptr) {
            d->SetPiece(0, label);
            if (kind != DIM_KIND_DETAIL)
                d->SetPiece(1, label);
            s.AutoText = 0;
        }
        d->Update();
        model_->model.Append(d);
        return d;
    }

    DimenClass* AddCenterMark(const Pt3D& c, double radius, double size) {
        DimenClass* m = Add(DIM_KIND_CENTER_MARK, {c});
        m->Style.FirstOffset = radius;
        cmark_SetSize(*m, size, 1);
        m->Update();
        return m;
    }

    // Every kind of this family, apart from one another in the view.
    void AddEveryKind() {
        Add('\\', {{-3, 1.5, 0}, {-3 + 0.7, 1.5 + 0.7, 0}, {-1.6, 2.7, 0}});
        Add('_', {{-3, -1.5, 0}, {-3, -0.5, 0}, {-2.2, 0.2, 0}});
        AddCenterMark({0, 1.5, 0}, 1.0, 0.3);
        Add(DIM_KIND_ANGULAR, {{1.5, -2.5, 0}, {3.5, -2.5, 0}, {1.5, -2.5, 0}, {1.5, -0.5, 0}});
        Add('`', {{-1, -2.5, 0}, {0, -2.5, 0}, {0, -1, 0}});
        Add('c', {{1.5, 1, 0}, {2.5, 1, 0}, {3.5, 1, 0}}, "A");
        Add('j', {{1.5, 2.9, 0}, {2.5, 2.9, 0}, {2.5, 2, 0}, {0, 0, 0}, {0, 0, 0}}, "B");
        Add(DIM_KIND_DETAIL, {{-1, -0.5, 0}, {-0.5, -0.5, 0}}, "C");
    }

    QImage Picture(const char* name) {
        const QImage picture = Redraw(RENDER_WIREFRAME, Qt::white);
        if (std::getenv("DIMENSION_PICTURES_DUMP") != nullptr)
            picture.save(QString("/tmp/dimension_kind_%1.png").arg(name));
        return picture;
    }
};

TEST_F(KindPictures, RadiusArrowOnTheCircleKneeAndShoulder) {
    Frame({0, 0, 0}, 2.5);
    // Radius 1 up and to the right at 45 degrees; the shoulder runs on to +X.
    const double h = std::sqrt(0.5);
    DimenClass* d = Add('\\', {{0, 0, 0}, {h, h, 0}, {2, 1.6, 0}});
    const QImage picture = Picture("radius");
    const DPt3D* p = d->DPoints();
    ASSERT_EQ(d->NumDPoints(), 3);
    const Pt3D curve(p[0].x, p[0].y, p[0].z), knee(p[1].x, p[1].y, p[1].z);
    // The arrowhead just behind its tip on the circle, the leg, the knee and the shoulder.
    EXPECT_TRUE(Ink(picture, Pixel(curve + (knee - curve) * 0.1)));
    EXPECT_TRUE(Ink(picture, Pixel((curve + knee) * 0.5)));
    EXPECT_TRUE(Ink(picture, Pixel(knee)));
    EXPECT_TRUE(Ink(picture, Pixel((knee + Pt3D(2, 1.6, 0)) * 0.5)));
    // Nothing between the centre and the circle.
    EXPECT_TRUE(Blank(picture, Pixel(Pt3D(h, h, 0) * 0.4)));
}

TEST_F(KindPictures, CenterMarkCrossGapsAndArms) {
    Frame({0, 0, 0}, 2.0);
    AddCenterMark({0, 0, 0}, 1.2, 0.3);
    const QImage picture = Picture("center_mark");
    // The cross reaches 0.06 from the centre, the arms start at 0.18 and end at 1.5.
    EXPECT_TRUE(Ink(picture, Pixel(Pt3D(0, 0, 0))));
    for (const Pt3D& dir : {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(-1, 0, 0), Pt3D(0, -1, 0)}) {
        EXPECT_TRUE(Ink(picture, Pixel(dir * 0.8))) << "arm";
        EXPECT_TRUE(Ink(picture, Pixel(dir * 1.45))) << "arm end";
        EXPECT_TRUE(Blank(picture, Pixel(dir * 1.65))) << "past the arm";
    }
    // The gaps between the cross and the arms, in a larger view.
    Frame({0, 0, 0}, 0.5);
    const QImage close = Picture("center_mark_close");
    EXPECT_TRUE(Blank(close, Pixel(Pt3D(0.12, 0, 0))));
    EXPECT_TRUE(Ink(close, Pixel(Pt3D(0.3, 0, 0))));
    EXPECT_TRUE(Blank(close, Pixel(Pt3D(0.3, 0.3, 0))));
}

TEST_F(KindPictures, AngularArcArrowsAndTheGapUnderTheText) {
    Frame({1.5, 1.5, 0}, 2.4);
    DimenClass* d = Add(DIM_KIND_ANGULAR, {{0, 0, 0}, {2, 0, 0}, {0, 0, 0}, {0, 2, 0}});
    const QImage picture = Picture("angular");
    ASSERT_EQ(d->NumDefPts(), 6);
    const double R = (d->RefPts(4) - Pt3D(0, 0, 0)).Length();
    // The arc away from the text, at 15 and 75 degrees.
    for (double a : {15.0, 75.0})
        EXPECT_TRUE(Ink(picture, Pixel(Pt3D(std::cos(a * M_PI / 180), std::sin(a * M_PI / 180), 0) * R)));
    // Inside the text box the arc is not drawn: some of its points there are blank.
    const TextClass* main = d->GetPiece(DIM_PIECE_VALUE);
    ASSERT_NE(main, nullptr);
    Pt3D box[5];
    main->Layout(0, main->RefPts(0), box);
    int blank = 0, onArc = 0;
    for (double a = 0; a <= 90; a += 0.5) {
        const Pt3D q = Pt3D(std::cos(a * M_PI / 180), std::sin(a * M_PI / 180), 0) * R;
        if (!angdim_InTextBox(q, box))
            continue;
        ++onArc;
        const QPoint px = Pixel(q);
        blank += Blank(picture, px) ? 1 : 0;
    }
    ASSERT_GT(onArc, 0);
    EXPECT_GT(blank, 0) << "a gap in the arc under the text";
    // The extension lines along both rays.
    EXPECT_TRUE(Ink(picture, Pixel(Pt3D(R * 0.9 + 0.1, 0, 0))));
    EXPECT_TRUE(Ink(picture, Pixel(Pt3D(0, R * 0.9 + 0.1, 0))));
}

TEST_F(KindPictures, OrdinateLeaderWithItsJog) {
    Frame({0.5, 1.5, 0}, 2.5);
    DimenClass* d = Add('a', {{-3, 0, 0}, {0, 0, 0}, {2, 1.5, 0}});
    const QImage picture = Picture("ordinate");
    ASSERT_EQ(d->NumDPoints(), 4);
    const DPt3D* p = d->DPoints();
    const Pt3D l1(p[1].x, p[1].y, 0), l2(p[2].x, p[2].y, 0);
    EXPECT_TRUE(Ink(picture, Pixel(Pt3D(0.2, 0, 0)))) << "the first leg";
    EXPECT_TRUE(Ink(picture, Pixel((l1 + l2) * 0.5))) << "the jog";
    EXPECT_TRUE(Ink(picture, Pixel(Pt3D(1.7, 1.5, 0)))) << "the last leg";
    EXPECT_TRUE(Blank(picture, Pixel(Pt3D(1.0, 0.1, 0)))) << "no straight line under the jog";
}

TEST_F(KindPictures, SectionLegsStandOnTheirSide) {
    Frame({0, 0, 0}, 2.5);
    DimenClass* d = Add('c', {{-1.5, 0, 0}, {0, 0, 0}, {1.5, 0, 0}}, "A");
    const QImage picture = Picture("section");
    EXPECT_TRUE(Ink(picture, Pixel(Pt3D(0, 0, 0)))) << "the cutting line";
    EXPECT_TRUE(Ink(picture, Pixel(Pt3D(-1.5, 0.5, 0)))) << "a leg";
    EXPECT_TRUE(Ink(picture, Pixel(Pt3D(1.5, 0.5, 0)))) << "the other leg";
    EXPECT_TRUE(Blank(picture, Pixel(Pt3D(-1.5, -0.55, 0)))) << "no leg on the other side";
    // Reversed: the legs change sides.
    secdim_SetReversed(*d, 1);
    d->Update();
    const QImage reversed = Picture("section_reversed");
    EXPECT_TRUE(Ink(reversed, Pixel(Pt3D(-1.5, -0.5, 0))));
    EXPECT_TRUE(Blank(reversed, Pixel(Pt3D(-1.5, 0.55, 0))));
}

TEST_F(KindPictures, DetailCircleAndLabel) {
    Frame({0, -0.5, 0}, 2.5);
    DimenClass* d = Add(DIM_KIND_DETAIL, {{0, 0, 0}, {1.2, 0, 0}}, "D");
    const QImage picture = Picture("detail");
    for (double a = 0; a < 360; a += 45)
        EXPECT_TRUE(Ink(picture, Pixel(Pt3D(std::cos(a * M_PI / 180), std::sin(a * M_PI / 180), 0) * 1.2)))
            << a;
    EXPECT_TRUE(Blank(picture, Pixel(Pt3D(0, 0, 0)))) << "an open circle";
    Pt3D box[5];
    const TextClass* label = d->GetPiece(DIM_PIECE_VALUE);
    ASSERT_NE(label, nullptr);
    label->Layout(0, label->RefPts(0), box);
    EXPECT_LT(box[1].y, -1.2) << "below the circle";
    bool inked = false;
    for (double x = box[0].x; x <= box[3].x; x += 0.02)
        inked = inked || Ink(picture, Pixel(Pt3D(x, (box[0].y + box[1].y) / 2, 0)));
    EXPECT_TRUE(inked) << "the label";
}

TEST_F(KindPictures, EveryKindSavedAndReopenedDrawsTheSamePicture) {
    AddEveryKind();
    const QImage before = Picture("every_kind");
    for (signed char mode : {FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC}) {
        SCOPED_TRACE(static_cast<int>(mode));
        const std::string path = ::testing::TempDir() + "dim_kinds_" + std::to_string(getpid()) + ".doc";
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
            read.push_back(std::move(copy));
        }
        FIO_Close(in, mode);
        std::remove(path.c_str());
        ShowCopies(originals, &read);
        const QImage after = Picture("every_kind_reopened");
        EXPECT_TRUE(after == before);
        RestoreOriginals(originals);
    }
}

}  // namespace
}  // namespace torvex::test
