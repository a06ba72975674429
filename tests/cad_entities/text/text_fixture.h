// What the text tests share: an offscreen port (the 2D drawing layer's
// fixture), a font table of the Liberation families through fontconfig, a
// stroke font read from a small file, and a top view 10 units tall on a
// 500-pixel screen made the current view.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modeling/acis/curves/curve_kernel.h"
#include "modeling/acis/registry/freeform_curves.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/text/stroke_font.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/display/view/view.h"
#include "modeling/win2d/win2d_fonts.h"
#include "tests/support/temp_dir.h"
#include "tests/win2d/win2d_fixture.h"

namespace torvex::test {

// A stroke font: A and B of two strokes, the degree glyph at 161, no blank.
inline constexpr const char* kStrokeFile =
    "# test glyphs\n"
    "65 0.6\n2\n3 1\n0 0 0.3 1\n0.6 0\n2 1\n0.15 0.5 0.45 0.5\n"
    "66 0.5\n1\n4 1\n0 0 0 1 0.5 0.5 0 0\n"
    "161 0.4\n1\n2 1\n0 1 0.4 1\n";

class TextFixture : public Win2dTest {
  protected:
    void SetUp() override {
        Win2dTest::SetUp();
        NewImage(500, 500);
        acis_RegisterFreeformCurves();
        font_SetFamilySource([] {
            return std::vector<FontFamilyInfo>{{"Liberation Sans", true},
                                               {"Liberation Serif", true},
                                               {"Liberation Mono", true},
                                               {"Bitmap Old", false}};
        });
        font_LoadFonts();
        sans_ = font_IndexByName("Liberation Sans");
        WriteFile("plotter.txt", kStrokeFile);
        plotter_LoadGlyphsFrom(dir_.file("plotter.txt"));
        savedModel_ = ModelList;
        ModelList = &model_;
        view_.SetScreenExtents(0, 0, 500, 500);
        view_.SetEyeAndTarget(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
        view_.SetViewWindow(0, 0, -1000, 10, 10, 1000);
        savedView_ = gCurView;
        gCurView = &view_;
    }
    void TearDown() override {
        gCurView = savedView_;
        ModelList = savedModel_;
        model_.Clear(1);
        plotter_FreeGlyphs();
        font_SetFamilySource(nullptr);
        acis_UnregisterFreeformCurves();
        Win2dTest::TearDown();
    }
    std::string WriteFile(const std::string& name, const std::string& text) {
        const std::string path = dir_.file(name);
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        return path;
    }
    // A text at the point in the font, not in any list, updated.
    std::unique_ptr<TextClass> Text(const std::string& s, int16_t font, double height = 1.0,
                                    uint8_t kind = TEXT_AT_ANGLE, const Pt3D& at = Pt3D(1, 1, 0)) {
        auto t = std::make_unique<TextClass>(at);
        t->SetText(s);
        t->Font().SetFontId(font);
        t->Font().SetStyle(0);
        t->Font().SetAngle(0.0f);
        t->SetHeight(height);
        t->Block().xAxis = Pt3D(1, 0, 0);
        t->Block().yAxis = Pt3D(0, 1, 0);
        t->Block().normal = Pt3D(0, 0, 1);
        t->SetSubType(kind);
        t->Update();
        return t;
    }

    CurveKernelScope kernel_{&acis_CurveKernel()};
    TempDir dir_;
    int16_t sans_ = 0;
    ViewClass view_;
    ViewClass* savedView_ = nullptr;
    EntListClass model_{EntListOwnership::Owning};
    EntListClass* savedModel_ = nullptr;
};

}  // namespace torvex::test
