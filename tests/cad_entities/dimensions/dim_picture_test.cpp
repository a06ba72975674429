// Pictures of linear dimensions under xvfb-run with Mesa, drawn by the redraw
// pipeline through their own Draw: horizontal, vertical, oblique and parallel
// dimensions around a rectangle and one whose text and arrowheads stand
// outside. Probed: ink at both arrowhead tips, the gap between the measured
// point and its extension line, the overshoot beyond the dimension line, ink
// in the text box with no dimension line in the box's margin, no ink outside
// the dimensions' extents; the same probes on the picture of the 2D window
// layer's pass; and the same picture after a save and reopen of every record
// in both encodings.
#include <unistd.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "modeling/base/fio.h"
#include "modeling/base/nativetag.h"
#include "modeling/cad_entities/dimensions/dim_standards.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/dimensions/hvpdim.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/text/stroke_font.h"
#include "modeling/display/draw/draw_port.h"
#include "modeling/display/draw/draw_prims.h"
#include "modeling/win2d/win2d_fonts.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_shapes.h"
#include "tests/cad_entities/dimensions/dim_picture_fixture.h"
#include "tests/cad_entities/dimensions/dim_test_support.h"

namespace torvex::test {
namespace {

// The drawing layer's 2D path sent to the 2D layer's current port, as the
// program sends it.
class Win2dLinesPort : public Draw2DPort {
  public:
    void MoveTo(int16_t h, int16_t v) override { win2d_MoveTo(h, v); }
    void LineTo(int16_t h, int16_t v) override { win2d_LineTo(h, v); }
    void DrawLine(int16_t h1, int16_t v1, int16_t h2, int16_t v2) override { win2d_DrawLine(h1, v1, h2, v2); }
    void FillPolygon(int pattern, int count, const int16_t* h, const int16_t* v, int mode) override {
        win2d_FillPolygon(static_cast<int16_t>(pattern), static_cast<int16_t>(count), h, v,
                          static_cast<int16_t>(mode));
    }
    void FillTriangle(const Color8& color, int16_t h0, int16_t v0, int16_t h1, int16_t v1, int16_t h2,
                      int16_t v2) override {
        win2d_FillTriangle(color, h0, v0, h1, v1, h2, v2);
    }
    void SetColor(const Color8& color) override { win2d_SetColor(color); }
    int SetPenWidth(int width) override { return win2d_SetPenWidth(static_cast<int16_t>(width)); }
};

class DimensionPictures : public DimPictureFixture {
  protected:
    // A dimension in the model with large, round spacing so that pixels tell them apart.
    DimenClass* Add(uint8_t kind, Pt3D p0, Pt3D p1, Pt3D p2) {
        auto* d = new DimenClass(DefaultDimStyle, kind);
        DimStyleRecord& s = d->Style;
        s.PlaneX = Pt3D(1, 0, 0);
        s.PlaneY = Pt3D(0, 1, 0);
        s.PlaneNormal = Pt3D(0, 0, 1);
        s.ExtensionGap = 0.25;
        s.ExtensionOver = 0.25;
        s.ArrowLength = 0.3;
        s.ArrowHeight = 0.2;
        s.ArrowLeader = 0.5;
        s.ArrowType = 2;
        s.FontHeight = 0.3;
        s.TextPlacement = DIM_PLACE_BREAK_IN;
        s.ToleranceMode = 1;
        s.Precision = 1;
        s.FontIndex = DIM_STROKE_FONT;
        s.WitnessStart = s.WitnessEnd = 1;
        d->Flags().shown = 1;
        d->Pen().SetColor(kDimInk);
        const Pt3D pts[3] = {p0, p1, p2};
        d->AssignPts(pts, 3);
        hvpdim_DeriveFirstOffset(*d);
        d->Update();
        model_->model.Append(d);
        return d;
    }
    // The four linear kinds around the rectangle (-1.5, -1)-(1.5, 1), one with text outside.
    void AddRectangleDimensions() {
        horizontal_ = Add(DIM_KIND_HORIZONTAL, {-1.5, -1, 0}, {1.5, -1, 0}, {0, -2, 0});
        vertical_ = Add(DIM_KIND_VERTICAL, {1.5, -1, 0}, {1.5, 1, 0}, {2.6, 0, 0});
        Add(DIM_KIND_PARALLEL, {-1.5, 1, 0}, {-1.5, -1, 0}, {-2.6, 0, 0});
        outside_ = Add(DIM_KIND_PARALLEL, {-1.5, 1, 0}, {-1.2, 1, 0}, {-0.2, 2, 0});
    }

    // The picture of the 2D window layer's pass (no OpenGL frame) over white.
    QImage RedrawWindowLayer() {
        image_.fill(Qt::white);
        ViewClass* const savedWindowView = gWindowView;
        const int16_t savedWindow = globals->CurDrawWindow;
        gWindowView = &model_->view;
        globals->CurDrawWindow = 0;  // the model pass draws into a drawing window
        Win2dLinesPort lines;
        draw_SetPort(&lines);
        view_RedrawGDI(&model_->view, RENDER_WIREFRAME, 0);
        draw_SetPort(nullptr);
        globals->CurDrawWindow = savedWindow;
        gWindowView = savedWindowView;
        return image_.copy();
    }

    DimenClass* horizontal_ = nullptr;
    DimenClass* vertical_ = nullptr;
    DimenClass* outside_ = nullptr;
};

TEST_F(DimensionPictures, LinesArrowheadsGapsOvershootAndTextShow) {
    AddRectangleDimensions();
    // The extents of every dimension, the last one added for the purpose.
    Pt3D min(1e12, 1e12, 1e12), max(-1e12, -1e12, -1e12);
    for (EntData* e : {static_cast<EntData*>(horizontal_), static_cast<EntData*>(vertical_),
                       static_cast<EntData*>(outside_)})
        e->GetExtents(0, &min, &max);
    Add(DIM_KIND_PARALLEL, {-1.5, 1, 0}, {-1.5, -1, 0}, {-2.6, 0, 0})->GetExtents(0, &min, &max);
    for (const bool openGL : {true, false}) {
        SCOPED_TRACE(openGL ? "through OpenGL" : "through the 2D window layer");
        const QImage picture = openGL ? Redraw(RENDER_WIREFRAME, Qt::white) : RedrawWindowLayer();
        if (std::getenv("DIMENSION_PICTURES_DUMP") != nullptr)
            picture.save(openGL ? "/tmp/dimension_pictures.png" : "/tmp/dimension_pictures_2d.png");
        const DimenClass& h = *horizontal_;
        // Both arrowheads: ink just behind each tip.
        EXPECT_TRUE(Ink(picture, Pixel(h.LayoutPts[4] + Pt3D(0.12, 0, 0))));
        EXPECT_TRUE(Ink(picture, Pixel(h.LayoutPts[7] - Pt3D(0.12, 0, 0))));
        // The extension gap is blank, the extension line inked, the overshoot inked, past it blank.
        EXPECT_TRUE(Blank(picture, Pixel(Pt3D(-1.5, -1.12, 0))));
        EXPECT_TRUE(Ink(picture, Pixel(Pt3D(-1.5, -1.6, 0))));
        EXPECT_TRUE(Ink(picture, Pixel(Pt3D(-1.5, -2.15, 0))));
        EXPECT_TRUE(Blank(picture, Pixel(Pt3D(-1.5, -2.5, 0))));
        // Ink inside the text; the line stops at the margin around it.
        Pt3D glyphs[5], margin[5];
        ASSERT_EQ(h.GetTextBox(0, glyphs), 1);
        ASSERT_EQ(h.GetTextBox(DIM_BOX_MARGIN, margin), 1);
        bool inked = false;
        for (double x = glyphs[0].x; x <= glyphs[3].x; x += 0.05)
            inked = inked || Ink(picture, Pixel(Pt3D(x, (glyphs[0].y + glyphs[1].y) / 2, 0)));
        EXPECT_TRUE(inked);
        const QPoint inMargin = Pixel(Pt3D((glyphs[0].x + margin[0].x) / 2, -2, 0));
        EXPECT_TRUE(Blank(picture, inMargin));
        // The dimension with its text and arrowheads outside reaches past its extension lines.
        EXPECT_LT(outside_->LayoutPts[5].x, -1.5);
        // Nothing outside the extents of all dimensions (one pixel of slack).
        const QPoint a = Pixel(min), b = Pixel(max);
        const QRect inside = QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                                   QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())))
                                 .adjusted(-2, -2, 2, 2);
        int stray = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (!inside.contains(x, y) && !Blank(picture, {x, y}))
                    ++stray;
        EXPECT_EQ(stray, 0);
    }
}

TEST_F(DimensionPictures, SavedAndReopenedTheyDrawTheSamePicture) {
    AddRectangleDimensions();
    const QImage before = Redraw(RENDER_WIREFRAME, Qt::white);
    for (signed char mode : {FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC}) {
        SCOPED_TRACE(static_cast<int>(mode));
        std::vector<std::unique_ptr<DimenClass>> read;
        const std::string path = ::testing::TempDir() + "dim_picture_" + std::to_string(getpid()) + ".rec";
        for (EntListElement* e = EntListClass::GetHead(&model_->model); e != nullptr; e = e->Next()) {
            DimenClass* d = dim_Of(e->GetEntity());
            ASSERT_NE(d, nullptr);
            FILE* out = FIO_Open(mode, FIO_OP_WRITE, path.c_str());
            ASSERT_NE(out, nullptr);
            ASSERT_EQ(d->WriteData(out, mode, FILE_SAVE_GENERATION_CURRENT), ENT_READ_OK);
            ASSERT_TRUE(FIO_Close(out, mode));
            auto copy = std::make_unique<DimenClass>();
            copy->SetKind(d->Kind());
            copy->Flags().shown = 1;
            copy->Pen().SetColor(kDimInk);
            copy->AssignPts(d->AccessPts(0), d->NumDefPts());
            FILE* in = FIO_Open(mode, FIO_OP_READ, path.c_str());
            ASSERT_NE(in, nullptr);
            ASSERT_EQ(copy->ReadData(in, mode), ENT_READ_OK);
            FIO_Close(in, mode);
            // The record names the standard by its name; the dimension made here has none.
            DimStyleRecord expected = d->Style;
            std::memcpy(expected.Name, copy->Style.Name, sizeof expected.Name);
            ExpectSameStyle(copy->Style, expected);
            EXPECT_EQ(copy->GetText(), d->GetText());
            copy->NeedsLayout = 1;
            read.push_back(std::move(copy));
        }
        std::remove(path.c_str());
        // The reopened dimensions in place of the originals.
        std::vector<EntData*> originals;
        while (EntListElement* e = EntListClass::GetHead(&model_->model)) {
            originals.push_back(e->GetEntity());
            model_->model.RemoveEntity(e->GetEntity());
        }
        for (auto& d : read)
            model_->model.Append(d.release());
        const QImage after = Redraw(RENDER_WIREFRAME, Qt::white);
        EXPECT_TRUE(after == before);
        while (EntListElement* e = EntListClass::GetHead(&model_->model)) {
            EntData* d = e->GetEntity();
            model_->model.RemoveEntity(d);
            delete d;
        }
        for (EntData* d : originals)
            model_->model.Append(d);
    }
}

}  // namespace
}  // namespace torvex::test
