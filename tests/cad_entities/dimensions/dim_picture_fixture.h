// The pictures of dimensions under xvfb-run with Mesa: the redraw pipeline's
// GL fixture with the entity services of the drawing layer (lines through the
// 2D layer's drawing calls in the fixed view), the stroke font loaded, the
// dimension standards set, and the redraw asking which pass draws a dimension
// as the program answers it; and the steps of a save and reopen, the model's
// dimensions written, their copies read back and drawn in their place.
#pragma once

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "modeling/base/nativetag.h"
#include "modeling/cad_entities/dimensions/dim_standards.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/text/stroke_font.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/display/draw/draw_prims.h"
#include "modeling/win2d/win2d_fonts.h"
#include "modeling/win2d/win2d_port.h"
#include "tests/cad_entities/dimensions/dim_test_support.h"
#include "tests/display/redraw/redraw_gl_fixture.h"
#include "tests/support/entity_drawing.h"

namespace torvex::test {

inline const Color8 kDimBackground(255, 255, 255);
inline const Color8 kDimInk(0, 0, 200);

class DimDrawingLayerServices : public EntServices {
  public:
    explicit DimDrawingLayerServices(const ViewClass& view) : view_(view) {}
    bool HasLayerTable() const override { return true; }
    bool HasDrawWindow() const override { return true; }
    bool OpenGLDraws() const override { return globals->InGLFrame != 0 && gl_IsOn(); }
    void win2d_SetColor(const Color8& color) override { ::win2d_SetColor(color); }
    void gl_SetLineWidth(int width) override { ::gl_SetLineWidth(static_cast<int16_t>(width)); }
    void draw_PolyLine3D(const Pt3D* points, int count, const LineFont& pen) override {
        ::draw_PolyLine3D(count, points, &pen, 2);
    }
    void draw_DashedLine3D(const Pt3D& a, const Pt3D& b) override { ::draw_DashedLine3D(a, b); }
    Pt3D WorldToView(const Pt3D& p) const override {
        Pt3D q = p;
        view_.WorldToViewPoints(1, &q);
        return q;
    }

  private:
    const ViewClass& view_;
};

// As the program answers: dimensions in the stroke font, and center marks,
// draw in the model pass.
class DimRedrawServices : public FakeRedrawServices {
  public:
    bool DimensionUsesModelFont(const EntData& e) const override {
        const DimenClass* d = dim_Of(&e);
        return d != nullptr && (d->UsesStrokeFont() || d->Kind() == DIM_KIND_CENTER_MARK);
    }
};

class DimPictureFixture : public RedrawGLFixture {
  protected:
    DimPictureFixture() : RedrawGLFixture(kDimBackground) {}

    void SetUp() override {
        RedrawGLFixture::SetUp();
        if (HasFatalFailure())
            return;
        plotter_LoadGlyphsFrom(std::string(TORVEX_SOURCE_DATA_DIR) + "/Environ/plotter.txt");
        font_SetFamilySource([] { return std::vector<FontFamilyInfo>{}; });
        font_LoadFonts();
        ent_ = std::make_unique<DimDrawingLayerServices>(model_->view);
        entScope_ = std::make_unique<EntServicesScope>(ent_.get());
        entlist_SetDrawSink(&sink_);
        redraw_SetServices(&redraw_);
        dim_SetStandards(std::make_unique<DimStdDefs>());
    }
    void TearDown() override {
        dim_SetStandards(nullptr);
        model_.reset();
        entScope_.reset();
        ent_.reset();
        font_SetFamilySource(nullptr);
        plotter_FreeGlyphs();
        RedrawGLFixture::TearDown();
    }

    // Dimension ink (blue) at or next to the pixel.
    static bool Ink(const QImage& image, QPoint p) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const QPoint q = p + QPoint(dx, dy);
                if (!image.rect().contains(q))
                    continue;
                const QRgb c = image.pixel(q);
                if (qBlue(c) > 120 && qRed(c) < 120 && qGreen(c) < 120)
                    return true;
            }
        return false;
    }
    // Background at the pixel (outside the picture counts as background).
    static bool Blank(const QImage& image, QPoint p) {
        if (!image.rect().contains(p))
            return true;
        const QRgb c = image.pixel(p);
        return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) > 200;
    }
    // Zooms the fixed view onto a window of the given half-width about the centre.
    void Frame(const Pt3D& centre, double halfWidth) {
        const double halfHeight = halfWidth * kHeight / kWidth;
        model_->view.SetViewWindow(centre.x - halfWidth, centre.y - halfHeight, -100, centre.x + halfWidth,
                                   centre.y + halfHeight, 100);
    }

    // Writes every dimension of the model to the stream in the encoding, in the
    // model's order, and lists them in originals.
    void WriteDimensions(FILE* out, signed char mode, std::vector<DimenClass*>* originals) {
        for (EntListElement* e = EntListClass::GetHead(&model_->model); e != nullptr; e = e->Next()) {
            DimenClass* d = dim_Of(e->GetEntity());
            ASSERT_NE(d, nullptr);
            originals->push_back(d);
            ASSERT_EQ(d->Write(out, mode, FILE_SAVE_GENERATION_CURRENT), ENT_READ_OK);
        }
    }
    // Reads the next dimension of the stream in the encoding as the copy of the
    // original: the same kind, points, style (but for its name) and text. The
    // copy is shown, in dimension ink.
    static void ReadCopy(FILE* in, signed char mode, const DimenClass& original,
                         std::unique_ptr<DimenClass>* copy) {
        *copy = std::make_unique<DimenClass>();
        DimenClass& c = **copy;
        ASSERT_EQ(c.Read(in, mode), ENT_READ_OK) << original.Kind();
        EXPECT_EQ(c.Kind(), original.Kind());
        ASSERT_EQ(c.NumDefPts(), original.NumDefPts()) << original.Kind();
        for (int i = 0; i < original.NumDefPts(); ++i)
            EXPECT_EQ(c.RefPts(i), original.RefPts(i)) << original.Kind() << " point " << i;
        DimStyleRecord expected = original.Style;
        std::memcpy(expected.Name, c.Style.Name, sizeof expected.Name);
        ExpectSameStyle(c.Style, expected);
        EXPECT_EQ(c.GetText(), original.GetText()) << original.Kind();
        c.Flags().shown = 1;
        c.Pen().SetColor(kDimInk);
    }
    // Takes the originals out of the model and hands it the copies in their place.
    void ShowCopies(const std::vector<DimenClass*>& originals,
                    std::vector<std::unique_ptr<DimenClass>>* copies) {
        for (DimenClass* d : originals)
            model_->model.RemoveEntity(d);
        for (auto& d : *copies)
            model_->model.Append(d.release());
    }
    // Deletes what the model holds and puts the originals back in their order.
    void RestoreOriginals(const std::vector<DimenClass*>& originals) {
        while (EntListElement* e = EntListClass::GetHead(&model_->model)) {
            EntData* d = e->GetEntity();
            model_->model.RemoveEntity(d);
            delete d;
        }
        for (DimenClass* d : originals)
            model_->model.Append(d);
    }

    std::unique_ptr<DimDrawingLayerServices> ent_;
    std::unique_ptr<EntServicesScope> entScope_;
    DrawEverything sink_;
    DimRedrawServices redraw_;
};

}  // namespace torvex::test
