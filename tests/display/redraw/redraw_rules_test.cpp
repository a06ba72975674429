// The redraw pipeline's pure rules as tables: the shade colours, the split of
// quadrilateral facets with degenerate normals, the edge offset distance, the
// blending alphas of the analysis layers; and the OpenGL model pass's
// answers and its share of the entities with the 2D overlay pass, walked
// outside any frame.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/facelist.h"
#include "modeling/display/gl/gl_layer.h"
#include "modeling/display/redraw/analysis_overlay.h"
#include "modeling/display/redraw/model_pass.h"
#include "modeling/display/redraw/redraw.h"
#include "modeling/display/redraw/shaded.h"
#include "tests/display/redraw/redraw_fixture.h"
#include "tests/support/log_capture.h"

namespace torvex::test {
namespace {

struct ColorCase {
    const char* name;
    Color8 own;
    bool selected;
    Color8 shown;
};

TEST(ShadeRules, ColorsHalveTheSelectionThenSubstituteBlackAndWhite) {
    const ColorCase cases[] = {
        {"selected red", {200, 0, 0}, true, {100, 0, 0}},
        {"unselected red", {200, 0, 0}, false, {200, 0, 0}},
        {"selected white halves before the substitution", {255, 255, 255}, true, {127, 127, 127}},
        {"unselected white", {255, 255, 255}, false, {150, 150, 150}},
        {"unselected black", {0, 0, 0}, false, {120, 120, 120}},
        {"selected black", {0, 0, 0}, true, {120, 120, 120}},
        {"selected odd components round down", {255, 3, 1}, true, {127, 1, 0}},
    };
    for (const ColorCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(render_ShadeColorRule(c.own, c.selected), c.shown);
    }
}

TEST(ShadeRules, ModeAndLayerDecideTheColourOfAPass) {
    AppSettingsScope state;
    RedrawModel model;
    model.services.background = Color8(10, 20, 30);
    TestEntity* solid = model.Add("solid", ENT_SOLID);
    solid->Pen().SetColor(Color8(200, 0, 0));
    solid->Flags().selected = 1;
    Color8 c;
    ASSERT_TRUE(render_ShadeColor(RENDER_GOURAUD, *solid, solid->Pen().GetColor(), &c));
    EXPECT_EQ(c, Color8(100, 0, 0));
    // Hidden: the background, whatever the entity's colour.
    ASSERT_TRUE(render_ShadeColor(RENDER_HIDDEN, *solid, solid->Pen().GetColor(), &c));
    EXPECT_EQ(c, Color8(10, 20, 30));
    // Analysis colours keep what the caller set.
    EXPECT_FALSE(render_ShadeColor(RENDER_ANALYSIS_COLORS, *solid, solid->Pen().GetColor(), &c));
    // Mode 16 draws nothing, and nothing is drawn outside a frame.
    EXPECT_EQ(render_DrawShadedEntity(solid, 16), 0);
    EXPECT_EQ(render_DrawShadedEntity(solid, RENDER_GOURAUD), 0);
}

TEST(ShadeRules, QuadrilateralsSplitAndDegenerateNormalsBecomeZUp) {
    const DPt3D v[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const DPt3D n[2] = {{0, 0, 0}, {0.5f, 0.5f, 0.70710678f}};
    std::vector<float> vertices, normals;
    const FacetRec quad{0, 1, 2, 3, 0, 1, 1, 0, 7};
    ASSERT_EQ(render_AppendFacetTriangles(quad, v, 4, n, 2, &vertices, &normals), 2);
    // (0, 1, 2) and (2, 3, 0).
    const int order[6] = {0, 1, 2, 2, 3, 0};
    ASSERT_EQ(vertices.size(), 18u);
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(vertices[3 * k], v[order[k]].x) << k;
        EXPECT_EQ(vertices[3 * k + 1], v[order[k]].y) << k;
    }
    // Corners 0 and 3 had the zero normal: (0, 0, 1) in the arrays, and the
    // facets' own normal stays zero.
    EXPECT_EQ(normals[0], 0.0f);
    EXPECT_EQ(normals[2], 1.0f);
    EXPECT_EQ(normals[3 * 4 + 2], 1.0f);
    EXPECT_FLOAT_EQ(normals[3 * 1], 0.5f);
    EXPECT_EQ(n[0].z, 0.0f);
    // A triangle gives one; an index beyond the arrays gives none.
    const FacetRec triangle{0, 1, 2, -1, 1, 1, 1, -1, 7};
    EXPECT_EQ(render_AppendFacetTriangles(triangle, v, 4, n, 2, &vertices, &normals), 1);
    const FacetRec broken{0, 1, 9, -1, 1, 1, 1, -1, 7};
    EXPECT_EQ(render_AppendFacetTriangles(broken, v, 4, n, 2, &vertices, &normals), 0);
    EXPECT_EQ(vertices.size(), 27u);
}

TEST(ShadeRules, EdgeOffsetDistance) {
    struct Case {
        double width, nearD, farD, distance;
    } cases[] = {
        {1000, 1, 3, 0.6},      // 3.5 exceeds the depth of 2: 0.3 x 2
        {1000, 0, 5000, 3.5},   // 0.0035 x 1000
        {-1000, 5000, 0, 3.5},  // either order
        {10, 0, 0, 0.0},        // no depth at all
    };
    for (const Case& c : cases)
        EXPECT_NEAR(render_EdgeOffsetDistance(c.width, c.nearD, c.farD), c.distance, 1e-12)
            << c.width << " " << c.nearD << " " << c.farD;
}

TEST(AnalysisRules, LayerAlphasLeaveEachLayerItsShare) {
    struct Case {
        const char* name;
        double weights[3];
        double alphas[3];
    } cases[] = {
        {"zebra alone", {1.0, 0, 0}, {1.0, 0, 0}},
        {"curvature and draft at 50", {0, 0.5, 0.5}, {0, 1.0, 0.5}},
        {"curvature and draft at 80 normalise", {0, 0.8, 0.8}, {0, 1.0, 0.5}},
        {"curvature at 30 is not normalised", {0, 0.3, 0}, {0, 0.3, 0}},
        {"three at 50", {0.5, 0.5, 0.5}, {1.0, 0.5, 1.0 / 3}},
        {"negative weight is off", {-1, 0.4, 0}, {0, 0.4, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double alphas[3] = {9, 9, 9};
        render_LayerAlphas(c.weights, alphas, 3);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(alphas[k], c.alphas[k], 1e-12) << k;
        // Drawn bottom up with source-alpha blending, each positive layer keeps its share.
        double visible[3] = {0, 0, 0};
        double sum = 0;
        for (double w : c.weights)
            sum += w > 0 ? w : 0;
        for (int k = 0; k < 3; ++k) {
            visible[k] = alphas[k];
            for (int j = k + 1; j < 3; ++j)
                visible[k] *= 1 - alphas[j];
            if (c.weights[k] > 0) {
                EXPECT_NEAR(visible[k], c.weights[k] / std::max(sum, 1.0), 1e-12) << k;
            }
        }
    }
    // Nothing above 0 leaves the alphas 0; no layers at all is reported.
    double weights[2] = {0, 0}, alphas[2] = {5, 5};
    render_LayerAlphas(weights, alphas, 2);
    EXPECT_EQ(alphas[0], 0.0);
    ErrorCapture errors;
    render_LayerAlphas(weights, alphas, 0);
    EXPECT_TRUE(errors.Contains("error size!"));
}

// ---- the model pass outside a frame ----

class ModelPassTest : public ::testing::Test {
  protected:
    AppSettingsScope state;
    RedrawModel model;
};

TEST_F(ModelPassTest, AnswersWhetherSomethingIsLeftAndWhetherDrawingViewsWereMet) {
    struct Case {
        const char* name;
        bool drawingView;
        bool otherFontText;
        int16_t result;
    } cases[] = {
        {"a line only", false, false, MODELPASS_NOTHING_LEFT},
        {"a text in another font", false, true, MODELPASS_LEFT},
        {"a drawing view only", true, false, MODELPASS_VIEWS_ONLY},
        {"a drawing view and a text in another font", true, true, MODELPASS_VIEWS_LEFT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model.model.Clear(1);
        model.Add("line", ENT_LINE);
        if (c.drawingView)
            model.Add("drawing view", ENT_AUXVIEW);
        if (c.otherFontText)
            model.Add("text", ENT_TEXT)->fontId = 5;
        EXPECT_EQ(view_GLModelPass(&model.view, RENDER_GOURAUD, nullptr), c.result);
    }
}

TEST_F(ModelPassTest, ModelFontTextsDrawInTheModelPassOthersInTheOverlay) {
    model.Add("model font text", ENT_TEXT)->fontId = MODEL_FONT_ID;
    model.Add("arial text", ENT_TEXT)->fontId = 3;
    model.Add("model font dimension", ENT_DIMENSION)->modelFont = true;
    model.Add("other dimension", ENT_DIMENSION);
    model.Add("symbol", ENT_SYMBOL);
    model.Add("shown polygon", ENT_POLY)->polygonFirst = 1;
    model.Add("2D polygon", ENT_POLY);
    model.Add("point", ENT_POINT);
    model.Add("screen point", ENT_POINT, 50);
    model.Add("construction line", ENT_LINE, 3);
    model.Add("circle", ENT_CIRCLE);
    TestEntity* hidden = model.Add("hidden arial text", ENT_TEXT);
    hidden->fontId = 3;
    hidden->Flags().hiddenState = 1;
    model.Add("owned text", ENT_TEXT)->Flags().ownerViewId = 4;
    model.Add("group", ENT_GROUP);

    model.options.depthBufferedCurves = true;  // no curves drawn again on top
    EXPECT_EQ(view_GLModelPass(&model.view, RENDER_GOURAUD, nullptr), MODELPASS_LEFT);
    EXPECT_EQ(model.sink.Names(), (std::vector<std::string>{"model font text", "model font dimension",
                                                            "shown polygon", "point", "circle", "group"}));
    model.sink.draws.clear();
    view_DrawOverlayEntities();
    EXPECT_EQ(model.sink.Names(),
              (std::vector<std::string>{"arial text", "other dimension", "symbol", "2D polygon",
                                        "screen point", "construction line"}));
    EXPECT_TRUE(model.services.Called("members of group"));
}

TEST_F(ModelPassTest, TransparencySweepsAndCurvesOnTop) {
    // Use transparency with a selection alpha below 255: the plain sweep
    // leaves out the selected solid and the transparent mesh; the selected
    // sweep draws the solid (flagged transparent meanwhile), the unselected
    // sweep the mesh; the curves come again on top.
    model.options.useTransparency = true;
    gl_SetSelectTransparencyPercent(50);
    TestEntity* solid = model.Add("selected solid", ENT_SOLID);
    solid->Flags().selected = 1;
    model.Add("mesh", ENT_MESH)->SetTransparent(1);
    model.Add("circle", ENT_CIRCLE);
    std::vector<int> transparentWhileDrawn;
    solid->draw = [&](TestEntity& e, int) {
        transparentWhileDrawn.push_back(e.Transparent() * 10 + gTransparentPass);
    };
    view_GLModelPass(&model.view, RENDER_GOURAUD, nullptr);
    EXPECT_EQ(model.sink.Names(), (std::vector<std::string>{"circle", "selected solid", "mesh", "circle"}));
    EXPECT_EQ(transparentWhileDrawn, (std::vector<int>{11}));
    EXPECT_EQ(solid->Transparent(), 0);
    EXPECT_EQ(gTransparentPass, 0);
    // An opaque selection (alpha 255) draws the solid once, in the plain
    // sweep; a selected text in the model font is drawn by the table in the
    // plain and again in the selected sweep.
    gl_SetSelectTransparencyPercent(0);
    TestEntity* text = model.Add("selected text", ENT_TEXT);
    text->fontId = MODEL_FONT_ID;
    text->Flags().selected = 1;
    model.sink.draws.clear();
    view_GLModelPass(&model.view, RENDER_GOURAUD, nullptr);
    EXPECT_EQ(model.sink.Names(), (std::vector<std::string>{"selected solid", "circle", "selected text",
                                                            "selected text", "mesh", "circle"}));
}

TEST_F(ModelPassTest, HiddenSelectedTreeSolidsAndOwnedEntities) {
    TestEntity* hidden = model.Add("hidden solid", ENT_SOLID);
    hidden->Flags().hiddenState = 1;
    hidden->Flags().selected = 1;
    model.Add("owned solid", ENT_SOLID)->Flags().ownerViewId = 7;
    EntListClass picked;
    view_CollectOverlayKinds(&picked, 3);
    EXPECT_EQ(picked.Count(), 0);
    view_GLModelPass(&model.view, RENDER_GOURAUD, nullptr);
    EXPECT_TRUE(model.sink.draws.empty());
}

}  // namespace
}  // namespace torvex::test
