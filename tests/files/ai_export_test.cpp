// The Illustrator export: the header and trailer around an empty model, the
// visible layers counted and named with their parentheses escaped, the CMYK
// colour and width lines, the page mapping with the box's corner at the
// origin, the selection scope and the polygon endings, with CR LF line ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/appstate/pen.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/files/ai/ai_export.h"
#include "tests/display/fixed_view.h"

namespace torvex::test {
namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        EXPECT_NE(end, std::string::npos) << "a line without CR LF";
        if (end == std::string::npos)
            break;
        out.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return out;
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A plan view of (0, 0)-(100, 100) on 200 x 200 pixels at 144 dpi: one unit
// is 2 pixels, which is 1 point.
class AiExport : public ::testing::Test {
  protected:
    AiExport() : view_(FixedView::Plan(0, 0, 100, 100, 200, 200)), scope_(&view_) {
        AI_SetDpiSource([] { return 144.0f; });
        keptModel_ = ModelList;
        keptLayers_ = CurrentLayerTable;
        ModelList = &model_;
        CurrentLayerTable = &layers_;
    }
    ~AiExport() override {
        ModelList = keptModel_;
        CurrentLayerTable = keptLayers_;
        AI_SetDpiSource({});
    }
    LineClass* AddLine(const Pt3D& a, const Pt3D& b, int16_t layer) {
        auto* line = new LineClass(&a, &b);
        line->Flags().shown = 1;
        line->Flags().layer = layer;
        model_.Append(line);
        return line;
    }

    EntListClass model_{EntListOwnership::Owning};
    LayerClass layers_{0, 0};

  private:
    AppSettingsScope app_;
    FixedView view_;
    DrawViewScope scope_;
    EntListClass* keptModel_ = nullptr;
    LayerClass* keptLayers_ = nullptr;
};

TEST_F(AiExport, EmptyModelIsHeaderAndTrailer) {
    for (const char* name : {"One", "Two (old)", "Three"})
        ASSERT_GE(layers_.AddItem(LAYER_KIND_LAYER, name, 0, 0, 0, nullptr, 0), 0);
    const std::vector<std::string> lines = Lines(AI_ExportText(2, 0, 0, 100, 100));
    ASSERT_EQ(lines.size(), 52u + 8u);
    EXPECT_EQ(lines[0], "%!PS-Adobe-3.0 EPSF-3.0");
    EXPECT_EQ(lines[3], "%%BoundingBox: 0 0 100 100");
    EXPECT_EQ(lines[17], "%AI5_NumLayers: 3");
    EXPECT_EQ(lines[18], "%AI5_OpenViewLayers: 777");
    EXPECT_EQ(lines[51], "%%EndSetup");
    EXPECT_EQ(lines[52], "%%PageTrailer");
    EXPECT_EQ(lines.back(), "%%EOF");
}

TEST_F(AiExport, LayersEntitiesColoursAndMapping) {
    const int16_t a = layers_.AddItem(LAYER_KIND_LAYER, "Outline (front)", 0, 0, 0, nullptr, 0);
    const int16_t b = layers_.AddItem(LAYER_KIND_LAYER, "Empty", 0, 0, 0, nullptr, 0);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    LineClass* red = AddLine(Pt3D(10, 20, 0), Pt3D(60, 70, 0), a);
    red->SetColor(Color8(255, 0, 0));
    red->Pen().SetWeight(0.5f);
    LineClass* other = AddLine(Pt3D(10, 20, 0), Pt3D(30, 20, 0), a);
    other->Pen().SetWeight(-1.0f);
    const std::vector<std::string> lines = Lines(AI_ExportText(2, 10, 20, 60, 70));
    EXPECT_TRUE(Has(lines, "(Outline \\(front\\)) Ln"));
    EXPECT_TRUE(Has(lines, "(Empty) Ln"));
    EXPECT_TRUE(Has(lines, " 0.000000 1.000000 1.000000 0 K"));
    EXPECT_TRUE(Has(lines, " 0.013889 w"));
    EXPECT_TRUE(Has(lines, " 36.000000 w"));
    // The box's lower-left corner (10, 20) is the page origin.
    EXPECT_TRUE(Has(lines, " 0.000000 0.000000 m"));
    EXPECT_TRUE(Has(lines, " 50.000000 50.000000 L"));
    EXPECT_EQ(lines[3], "%%BoundingBox: 0 0 50 50");
    // Scope 3 takes only the selected line; the layers keep their blocks.
    other->Flags().selected = 1;
    const std::vector<std::string> selected = Lines(AI_ExportText(AI_SCOPE_SELECTION, 10, 20, 60, 70));
    EXPECT_FALSE(Has(selected, " 50.000000 50.000000 L"));
    EXPECT_TRUE(Has(selected, " 20.000000 0.000000 L"));
    EXPECT_TRUE(Has(selected, "(Empty) Ln"));
}

TEST(AiLines, ColoursWidthsAndEscapes) {
    EXPECT_EQ(AI_ColorLine(Color8(255, 0, 0), false), " 0.000000 1.000000 1.000000 0 K");
    EXPECT_EQ(AI_ColorLine(Color8(255, 255, 255), true), " 0.000000 0.000000 0.000000 0 k");
    EXPECT_EQ(AI_WidthLine(0.5f), " 0.013889 w");
    EXPECT_EQ(AI_WidthLine(-1.0f), " 36.000000 w");
    EXPECT_EQ(AI_Escape("a(b)\\c"), "a\\(b\\)\\\\c");
}

}  // namespace
}  // namespace torvex::test
