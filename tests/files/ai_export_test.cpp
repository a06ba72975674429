// The Illustrator export: the header and trailer around an empty model, the
// visible layers counted and named with their parentheses escaped, the CMYK
// colour and width lines, the page mapping with the box's corner at the
// origin, the selection scope and the polygon endings, with CR LF line ends;
// a kernel block by the display mode (hidden-line pieces in its colour, grey
// shaded facets, wire curves) with its selection kept, groups as compound
// groups, dimensions with their arrowheads and drawing views on the sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/appstate/pen.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/dimensions/dim_kinds.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/groups/group_members.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/polygons/poly.h"
#include "modeling/cad_entities/solids/solid_draw.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/files/ai/ai_export.h"
#include "tests/display/fixed_view.h"
#include "tests/files/page_scene.h"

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

TEST_F(AiExport, PolygonEndingsFollowTheFillAndOutlineFlags) {
    const int16_t layer = layers_.AddItem(LAYER_KIND_LAYER, "Shapes", 0, 0, 0, nullptr, 0);
    struct Case {
        uint8_t fill, outline;
        const char* ending;
    };
    for (const Case& c : {Case{1, 1, "b"}, Case{1, 0, "f"}, Case{0, 1, "S"}, Case{0, 0, "n"}}) {
        auto* polygon = new PolyClass();
        polygon->SetSubType(POLY_FREE);
        polygon->SetPtsArray({Pt3D(10, 10, 0), Pt3D(50, 10, 0), Pt3D(30, 40, 0), Pt3D(10, 10, 0)});
        polygon->Block().fillPattern = c.fill;
        polygon->Block().outline = c.outline;
        polygon->Flags().shown = 1;
        polygon->Flags().layer = layer;
        polygon->Update();
        model_.Append(polygon);
        const std::vector<std::string> lines = Lines(AI_ExportText(2, 0, 0, 100, 100));
        const auto end = std::find(lines.begin(), lines.end(), "LB");
        ASSERT_NE(end, lines.begin());
        EXPECT_EQ(*(end - 1), c.ending) << int(c.fill) << int(c.outline);
        model_.RemoveEntity(polygon);
        delete polygon;
    }
}

// A text turned 90 degrees keeps its turn in the "Tp" matrix; its height
// is the model height in points (1 unit is 1 point here), a backslash in it
// is escaped.
TEST_F(AiExport, ATurnedTextKeepsItsTurnAndHeight) {
    const int16_t layer = layers_.AddItem(LAYER_KIND_LAYER, "Notes", 0, 0, 0, nullptr, 0);
    auto* text = new TextClass(Pt3D(20, 30, 0), "a\\b");
    ASSERT_TRUE(text->SetAngle(90));
    text->Flags().shown = 1;
    text->Flags().layer = layer;
    model_.Append(text);
    const std::vector<std::string> lines = Lines(AI_ExportText(2, 0, 0, 100, 100));
    EXPECT_TRUE(Has(lines, "0.000000 1.000000 -1.000000 0.000000 20.000000 30.000000 0 Tp"))
        << ::testing::PrintToString(lines);
    EXPECT_TRUE(Has(lines, "(a\\\\b) Tx"));
    const auto font = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.size() > 3 && l.compare(l.size() - 3, 3, " Tf") == 0;
    });
    ASSERT_NE(font, lines.end());
    double height = 0;
    ASSERT_EQ(std::sscanf(font->substr(font->find(' ')).c_str(), " %lf", &height), 1) << *font;
    EXPECT_NEAR(height, text->GetFontScale(true), 1e-6) << *font;
}

TEST(AiLines, ColoursWidthsAndEscapes) {
    EXPECT_EQ(AI_ColorLine(Color8(255, 0, 0), false), " 0.000000 1.000000 1.000000 0 K");
    EXPECT_EQ(AI_ColorLine(Color8(255, 255, 255), true), " 0.000000 0.000000 0.000000 0 k");
    EXPECT_EQ(AI_WidthLine(0.5f), " 0.013889 w");
    EXPECT_EQ(AI_WidthLine(-1.0f), " 36.000000 w");
    EXPECT_EQ(AI_Escape("a(b)\\c"), "a\\(b\\)\\\\c");
}

int CountOf(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// The model on one visible layer, seen by a camera of the view model at 72
// dpi: one pixel, a hundredth of a unit, is one point.
class AiKinds : public ::testing::Test {
  protected:
    AiKinds() {
        AI_SetDpiSource([] { return 72.0f; });
        keptModel_ = ModelList;
        keptLayers_ = CurrentLayerTable;
        ModelList = &model_;
        CurrentLayerTable = &layers_;
        layer_ = layers_.AddItem(LAYER_KIND_LAYER, "Parts", 0, 0, 0, nullptr, 0);
    }
    ~AiKinds() override {
        ModelList = keptModel_;
        CurrentLayerTable = keptLayers_;
        AI_SetDpiSource({});
    }
    void Look(const Pt3D& eye) { scene_ = std::make_unique<PageScene>(eye); }
    template <class T>
    T* Add(T* entity) {
        entity->Flags().shown = 1;
        entity->Flags().layer = layer_;
        model_.Append(entity);
        return entity;
    }
    std::vector<std::string> Export(uint8_t mode = RENDER_WIREFRAME) {
        scene_->SetMode(mode);
        return Lines(AI_ExportText(2, 0, 0, 10, 10));
    }

    std::unique_ptr<PageScene> scene_;
    EntListClass model_{EntListOwnership::Owning};
    LayerClass layers_{0, 0};
    int16_t layer_ = 0;

  private:
    AppSettingsScope app_;
    EntListClass* keptModel_ = nullptr;
    LayerClass* keptLayers_ = nullptr;
};

TEST_F(AiKinds, ABlockFollowsTheDisplayModeAndKeepsItsSelection) {
    Look(Pt3D(3, -4, 5));
    const Color8 red(200, 0, 0);
    SolidClass* solid = Add(PageScene::Block(red).release());
    solid->Flags().SetSelected(1);
    const std::vector<std::string> hidden = Export(RENDER_HIDDEN);
    const std::vector<std::string> dimmed = Export(RENDER_HIDDEN_DIMMED);
    const std::vector<std::string> shaded = Export(RENDER_GOURAUD);
    const std::vector<std::string> edged = Export(RENDER_PHONG_EDGES);
    const std::vector<std::string> wire = Export(RENDER_WIREFRAME);
    // Nine edges of a block show from a corner's side; dimmed adds the hidden ones.
    const int visible = CountOf(hidden, "S");
    EXPECT_GE(visible, 9);
    EXPECT_GT(CountOf(dimmed, "S"), visible);
    EXPECT_EQ(CountOf(hidden, "b"), 0);
    EXPECT_TRUE(Has(hidden, AI_ColorLine(solid_DrawServices().EntityColor(red), false)))
        << "the pieces show the solid's colour, not the selection's";
    // Shaded: facets only; with edges the same facets and the visible pieces.
    EXPECT_GT(CountOf(shaded, "b"), 0);
    EXPECT_EQ(CountOf(shaded, "S"), 0);
    EXPECT_EQ(CountOf(edged, "b"), CountOf(shaded, "b"));
    EXPECT_EQ(CountOf(edged, "S"), visible);
    // Wireframe: the twelve edge curves in the solid's colour.
    EXPECT_GE(CountOf(wire, "S"), 12);
    EXPECT_TRUE(Has(wire, AI_ColorLine(red, false)));
    EXPECT_EQ(solid->Flags().IsSelected(), 1);
    solid->Flags().SetSelected(0);
    Export(RENDER_HIDDEN);
    EXPECT_EQ(solid->Flags().IsSelected(), 0) << "an unselected solid stays unselected";
}

TEST_F(AiKinds, ABlackBodyIsShadedInGreys) {
    Look(Pt3D(3, -4, 5));
    Add(PageScene::Block(Color8(0, 0, 0)).release());
    const std::vector<std::string> lines = Export(RENDER_GOURAUD);
    int fills = 0;
    for (const std::string& line : lines) {
        if (line.size() < 2 || line.compare(line.size() - 2, 2, " k") != 0)
            continue;
        double c = 0, m = 0, y = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), " %lf %lf %lf", &c, &m, &y), 3) << line;
        EXPECT_DOUBLE_EQ(c, m) << line;
        EXPECT_DOUBLE_EQ(m, y) << line;
        EXPECT_LT(c, 1.0) << "a black body drawn black: " << line;
        ++fills;
    }
    EXPECT_EQ(fills, CountOf(lines, "b"));
    EXPECT_GT(fills, 0);
}

TEST_F(AiKinds, GroupsDimensionsAndDrawingViews) {
    Look(Pt3D(0, 0, 10));
    // A group of two lines: one compound group holding both paths.
    kelList members;
    const Pt3D a(1, 1, 0), b(2, 1, 0), c(1, 2, 0);
    members.Add(new LineClass(&a, &b));
    members.Add(new LineClass(&a, &c));
    EntData* group = group_CreateFromList(&members);
    ASSERT_NE(group, nullptr);
    Add(group);
    std::vector<std::string> lines = Export();
    const auto open = std::find(lines.begin(), lines.end(), "*u");
    const auto close = std::find(lines.begin(), lines.end(), "*U");
    ASSERT_TRUE(open != lines.end() && close != lines.end());
    EXPECT_EQ(std::count(open, close, std::string("S")), 2);
    for (int32_t i = 0; i < members.GetCount(); ++i)
        delete static_cast<EntData*>(members.GetAt(i));
    model_.RemoveEntity(group);
    delete group;

    // A drawing view's line lands where the sheet shows it: the view's frame
    // (-2, -1)-(2, 1) about (6, 7) at scale 1, the line from its origin.
    auto* view = Add(new AuxViewClass());
    view->SetSubType(AUXVIEW_MODEL);
    view->SetCamera(PageCamera(Pt3D(0, 0, 10)));
    view->SetPtsArray({Pt3D(4, 8, 0), Pt3D(8, 6, 0)});
    AuxViewSettings& s = view->Settings();
    s.frameMinX = -2, s.frameMaxX = 2, s.frameMinY = -1, s.frameMaxY = 1;
    const Pt3D o(0, 0, 0), x(1, 0, 0);
    LineClass generated(&o, &x);
    generated.Flags().ownerViewId = view->GetId();
    link_Add(view, &generated, LINK_AUXVIEW_CHILD, 0, LINK_STATE_NORMAL);
    lines = Export();
    link_RemoveAll(view, 0, 0);
    EXPECT_TRUE(Has(lines, " 600.000000 700.000000 m")) << ::testing::PrintToString(lines);
    EXPECT_TRUE(Has(lines, " 700.000000 700.000000 L"));
    EXPECT_EQ(CountOf(lines, "S"), 1) << "the view's own member is written once, through the view";
    model_.RemoveEntity(view);
    delete view;

    // A horizontal dimension: its pieces, and a filled head at each end of
    // its dimension line.
    auto* dimension = Add(new DimenClass(DefaultDimStyle, DIM_KIND_HORIZONTAL));
    dimension->Style.SetPlane(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    dimension->Style.PlaneNormal = Pt3D(0, 0, 1);
    const Pt3D points[] = {{1, 1, 0}, {5, 2, 0}, {3, 4, 0}};
    dimension->AssignPts(points, 3);
    dimension->Update();
    std::vector<std::unique_ptr<EntData>> pieces;
    dimension->GetDisplayPieces(&pieces);
    ASSERT_FALSE(pieces.empty());
    lines = Export();
    EXPECT_GE(CountOf(lines, "S"), 3) << "the dimension line and two extension lines";
    EXPECT_EQ(CountOf(lines, "b"), 2) << ::testing::PrintToString(lines);
}

}  // namespace
}  // namespace torvex::test
