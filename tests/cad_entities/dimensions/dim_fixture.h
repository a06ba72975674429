// What the tests of the dimension entity share: the shipped stroke font
// loaded (so that text boxes have known widths) and a font table of the
// built-in fonts alone (pieces are saved by font name), the document unit and the
// decimal comma set for one test, no current view, and a dimension whose
// measured value the test gives (the kinds' geometry is not involved).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modeling/base/units.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/text/stroke_font.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/display/view/view.h"
#include "modeling/win2d/win2d_fonts.h"
#include "tests/cad_entities/dimensions/dim_test_support.h"

namespace torvex::test {

// A dimension that measures what the test says.
class MeasuredDim : public DimenClass {
  public:
    MeasuredDim(uint8_t kind, double value) : DimenClass(DefaultDimStyle, kind), value_(value) {}
    double GetMeasuredValue() override { return value_; }
    void SetMeasured(double value) { value_ = value; }

  private:
    double value_;
};

class DimFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        plotter_LoadGlyphsFrom(std::string(TORVEX_SOURCE_DATA_DIR) + "/Environ/plotter.txt");
        font_SetFamilySource([] { return std::vector<FontFamilyInfo>{}; });
        font_LoadFonts();
        savedView_ = gCurView;
        gCurView = nullptr;
    }
    void TearDown() override {
        gCurView = savedView_;
        font_SetFamilySource(nullptr);
        plotter_FreeGlyphs();
    }
    // The text of a piece, empty for an empty slot.
    static std::string PieceText(const DimenClass& d, int slot) {
        const TextClass* piece = d.GetPiece(slot);
        return piece != nullptr ? piece->Text() : std::string();
    }

    ViewClass* savedView_ = nullptr;
};

}  // namespace torvex::test
