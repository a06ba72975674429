// Points: markers drawn at fixed screen size through the 2D window layer and
// OpenGL, layer buttons on both paths, extents widened by three pixels, clones,
// and the drawing of construction lines and curve aids.
#include <gtest/gtest.h>

#include <vector>

#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/point.h"
#include "tests/cad_entities/curves/curve_fakes.h"

namespace torvex::test {
namespace {

// Draws single points at pixel (100, 50) into a recording fake and compares the recorded call
// strings exactly, so a shift of one pixel or a changed order fails. Calls pile up in the shared
// draw record, which is why a test clears it before it looks at a further drawing. The fake's
// openGL, screen and suppressHighlight switches and the global Printing flag steer Draw down its
// different paths. The later tests leave markers behind and check the box, the copy and the
// regeneration of points, then the lines drawn through the same fake.
class PointDrawTest : public CurveFixture {
  protected:
    // A point keeps its marker style in the pen's arrow start style, so the style is set there and
    // not on the point itself. The position has z 0.
    std::unique_ptr<PointClass> At(double x, double y, int style, uint8_t subType = POINT_PLAIN) {
        auto p = std::make_unique<PointClass>(Pt3D(x, y, 0));
        p->Pen().SetArrowStartStyle(style);
        p->SetSubType(subType);
        return p;
    }
    // The marker calls only (lines, ellipses, frames) of what was drawn.
    std::vector<std::string> Shapes() const {
        // Keeps the order of the calls and matches by prefix, so highlights, text, bevels and
        // fills drop out and a test can compare marker geometry alone.
        std::vector<std::string> out;
        for (const std::string& c : draw.calls)
            if (c.rfind("line", 0) == 0 || c.rfind("ellipse", 0) == 0 || c.rfind("frame", 0) == 0)
                out.push_back(c);
        return out;
    }
};

TEST_F(PointDrawTest, MarkersThroughTheWindowLayer) {
    struct Case {
        int style;
        std::vector<std::string> shapes;
    };
    const Case cases[] = {
        {10, {"line 98 50 102 50", "line 100 48 100 52"}},
        {11, {"line 98 48 102 52", "line 98 52 102 48"}},
        {12, {"ellipse 97 47 103 53 5"}},
        {13, {"frame 97 47 103 53"}},
        {7, {"ellipse 97 47 103 53 5", "line 97 47 103 53", "line 97 53 103 47"}},
    };
    for (const Case& c : cases) {
        draw.calls.clear();
        // The temporary point lives to the end of this statement, so drawing has finished before
        // it is destroyed. The plus and the cross reach 2 pixels from the centre (98 to 102), the
        // circle and the square 3 (97 to 103).
        At(100, 50, c.style)->Draw(1);
        EXPECT_EQ(Shapes(), c.shapes) << c.style;
    }
    EXPECT_EQ(point_DefaultStyle, POINT_STYLE_PLUS);
    EXPECT_EQ(PointClass(Pt3D()).MarkerStyle(), POINT_STYLE_PLUS);
}

TEST_F(PointDrawTest, MarkersThroughOpenGL) {
    draw.openGL = true;
    for (int style : {10, 11, 12, 13, 7}) {
        draw.calls.clear();
        At(100, 50, style)->Draw(1);
        // OpenGL gets a single marker call that carries the style number, and no window shapes
        // beside it.
        EXPECT_EQ(draw.Calls("marker"), std::vector<std::string>{"marker " + std::to_string(style)});
        EXPECT_TRUE(Shapes().empty());
    }
    draw.calls.clear();
    At(100, 50, 10, POINT_GL_PLAIN)->Draw(1);
    EXPECT_EQ(draw.Calls("marker").size(), 1u);
    draw.calls.clear();
    // A curve generator leaves no call at all here, while the subtype before it still draws its
    // one marker.
    At(100, 50, 10, POINT_ALONG_CURVE_GENERATOR)->Draw(1);
    EXPECT_TRUE(draw.calls.empty());
    // Printing always takes the window layer.
    globals->Printing = 1;
    // openGL is still on, so window shapes can only come from the printing rule. The scale
    // multiplies the arm: 2 pixels times 2 gives 4, hence 96 to 104.
    globals->PrintScale = 2.0f;
    draw.calls.clear();
    At(100, 50, 10)->Draw(1);
    EXPECT_EQ(Shapes(), (std::vector<std::string>{"line 96 50 104 50", "line 100 46 100 54"}));
    globals->Printing = 0;
}

TEST_F(PointDrawTest, MarkerTouchingTheBorderIsNotDrawn) {
    // The left arm of the plus ends at x 98. With the view starting at 98 the marker is dropped;
    // with the view starting one pixel further left, at 97, both of its lines appear.
    draw.screen = EntRect{98, 0, 640, 480};
    auto p = At(100, 50, 10);
    // Selected on purpose: the empty record then shows that the border test suppresses the
    // highlight too, not just the marker.
    p->Flags().SetSelected(1);
    p->Draw(1);
    EXPECT_TRUE(draw.calls.empty());
    draw.screen = EntRect{97, 0, 640, 480};
    p->Draw(1);
    EXPECT_EQ(Shapes().size(), 2u);
}

TEST_F(PointDrawTest, HighlightOfSelectedPoints) {
    auto p = At(100, 50, 10);
    p->Flags().SetSelected(1);
    p->Draw(1);
    EXPECT_EQ(draw.Calls("highlight"), std::vector<std::string>{"highlight 10"});
    draw.calls.clear();
    auto q = At(100, 50, 10);
    // This point is not selected. The negative mode alone brings the highlight, and its value is
    // passed on unchanged, whereas a selected point drawn with 1 asks for 10.
    q->Draw(-10);
    EXPECT_EQ(draw.Calls("highlight"), std::vector<std::string>{"highlight -10"});
    draw.calls.clear();
    // The suppress switch wins over the selection, which is still set on p.
    draw.suppressHighlight = true;
    p->Draw(1);
    EXPECT_TRUE(draw.Calls("highlight").empty());
}

TEST_F(PointDrawTest, LayerButtonsOnBothPaths) {
    struct Text : CurveServices {
        std::string GetText(int id) override { return id == 327 ? "Next" : id == 328 ? "Previous" : ""; }
    } texts;
    // Declared after texts, so it is destroyed first and the services are never left pointing at a
    // dead object.
    CurveServicesScope scope(&texts);
    At(100, 50, 10, POINT_NEXT_LAYER_BUTTON)->Draw(1);
    // The button is 60 by 20 pixels around the point: 100 - 30 = 70 to 130 across, 50 - 10 = 40 to
    // 60 down.
    EXPECT_EQ(draw.Calls("bevel"), std::vector<std::string>{"bevel 70 40 130 60 0"});
    EXPECT_EQ(draw.Calls("text"), std::vector<std::string>{"text 86 55 Next"});
    draw.calls.clear();
    // The draw mode decides how the same box is laid down: 1 gives a bevel, 2 a frame and 0 a
    // fill.
    At(100, 50, 10, POINT_PREVIOUS_LAYER_BUTTON)->Draw(2);
    EXPECT_EQ(draw.Calls("frame"), std::vector<std::string>{"frame 70 40 130 60"});
    draw.calls.clear();
    At(100, 50, 10, POINT_PREVIOUS_LAYER_BUTTON)->Draw(0);
    EXPECT_EQ(draw.Calls("fill"), std::vector<std::string>{"fill 70 40 130 60"});
    // OpenGL views draw the button on their overlay.
    draw.openGL = true;
    draw.calls.clear();
    At(100, 50, 10, POINT_PREVIOUS_LAYER_BUTTON)->Draw(1);
    // The overlay is switched on and off again around the button, so later drawing does not land
    // on it.
    EXPECT_EQ(draw.Calls("overlay"), (std::vector<std::string>{"overlay 1", "overlay 0"}));
    EXPECT_EQ(draw.Calls("text"), std::vector<std::string>{"text 75 55 Previous"});
    // The button needs its marker square inside the view, whatever part of it would show.
    draw.openGL = false;
    draw.calls.clear();
    draw.screen = EntRect{98, 0, 640, 480};
    At(100, 50, 10, POINT_NEXT_LAYER_BUTTON)->Draw(1);
    EXPECT_TRUE(draw.Calls("bevel").empty());
}

TEST_F(PointDrawTest, ExtentsWidenByThreePixels) {
    draw.worldPerPixel = 0.5 / 3.0;  // three pixels are half a model unit
    PointClass p(Pt3D(0, 0, 0));
    // The box starts inside out, so the first point that widens it sets both corners.
    Pt3D min(1e12, 1e12, 1e12), max(-1e12, -1e12, -1e12);
    p.GetExtents(EXT_WORLD, &min, &max);
    EXPECT_NEAR(min.x, -0.5, 1e-12);
    EXPECT_NEAR(min.z, -0.5, 1e-12);
    EXPECT_NEAR(max.y, 0.5, 1e-12);
    // A box is widened, never reset.
    Pt3D far(5, 5, 5);
    p.GetExtents(EXT_WORLD, &min, &far);
    EXPECT_DOUBLE_EQ(far.x, 5);
    // A point without a position adds nothing. Had it counted as the origin, a.x would have
    // dropped from 1 to -0.5.
    PointClass empty;
    Pt3D a(1, 1, 1), b(2, 2, 2);
    empty.GetExtents(EXT_WORLD, &a, &b);
    EXPECT_DOUBLE_EQ(a.x, 1);
}

TEST_F(PointDrawTest, CloneKeepsTheHeaderWithANewId) {
    PointClass p(Pt3D(1, 2, 3));
    p.SetSubType(POINT_ALONG_CURVE_GENERATOR);
    p.Flags().auxIndex = 5;
    p.Flags().hiddenState = 1;
    p.Flags().SetSelected(1);
    p.Pen().SetArrowStartStyle(12);
    Matrix3D move;
    move.Translate(1, 0, 0);
    std::unique_ptr<EntData> copy(p.Clone(move));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->GetId(), p.GetId());
    // The matrix is applied to the copy: (1, 2, 3) moved by (1, 0, 0) gives (2, 2, 3).
    EXPECT_EQ(copy->RefPts(0), Pt3D(2, 2, 3));
    EXPECT_EQ(copy->IsSubType(), POINT_ALONG_CURVE_GENERATOR);
    EXPECT_EQ(copy->Flags().auxIndex, 5);
    // Selection is the flag that does not carry over, although auxIndex beside it does.
    EXPECT_EQ(copy->Flags().selected, 0);
    EXPECT_EQ(copy->Pen().GetArrowStartStyle(), 12);
    // A point without a position clones the origin.
    PointClass none;
    std::unique_ptr<EntData> origin(none.Clone(move));
    EXPECT_EQ(origin->RefPts(0), Pt3D(1, 0, 0));
}

TEST_F(PointDrawTest, GeneratorsRegenerateThroughTheirRegistration) {
    // Static, so that the lambda can count in it without a capture.
    static int calls = 0;
    // The registration outlives this test, so the earlier handler is kept and put back at the end.
    const PointRegenerator previous =
        point_SetRegenerator(POINT_ALONG_CURVE_GENERATOR, [](PointClass*) -> int16_t { return ++calls, 0; });
    PointClass generator(Pt3D(0, 0, 0));
    generator.SetSubType(POINT_ALONG_CURVE_GENERATOR);
    // Update hands back the regenerator's own result, 0 here. A plain point returns 1 and leaves
    // the counter alone.
    EXPECT_EQ(generator.Update(), 0);
    EXPECT_EQ(calls, 1);
    generator.SetSubType(POINT_PLAIN);
    EXPECT_EQ(generator.Update(), 1);
    EXPECT_EQ(calls, 1);
    point_SetRegenerator(POINT_ALONG_CURVE_GENERATOR, previous);
}

TEST_F(PointDrawTest, ConstructionLinesOnBothPaths) {
    auto line = std::make_unique<LineClass>();
    const Pt3D pts[2] = {{0, 0, 0}, {3, 0, 0}};
    line->AssignPts(pts, 2);
    line->MakeConstruction();
    EXPECT_EQ(line->Pen().GetColor(), Color8(255, 0, 255));
    line->Draw(1);
    EXPECT_EQ(draw.Calls("guide"), std::vector<std::string>{"guide 0"});
    EXPECT_TRUE(draw.polylines.empty());
    // Through OpenGL the line is stippled, not left out.
    draw.openGL = true;
    draw.calls.clear();
    line->Draw(1);
    // Stippling is turned on before the polyline and off after it, so it does not leak into the
    // next curve.
    EXPECT_EQ(draw.Calls("stipple"), (std::vector<std::string>{"stipple 1", "stipple 0"}));
    ASSERT_EQ(draw.polylines.size(), 1u);
    EXPECT_EQ(draw.polylines[0].points.size(), 2u);
    EXPECT_EQ(draw.drewSomething, 2);
}

TEST_F(PointDrawTest, CurveAidsAndPicking) {
    auto line = std::make_unique<LineClass>();
    const Pt3D pts[4] = {{0, 0, 0}, {1, 0, 0}, {3, 0, 0}, {4, 0, 0}};
    line->AssignPts(pts, 4);
    // In this subtype the points are taken in pairs: 0 to 1 and 3 to 4 are drawn, and the stretch
    // from 1 to 3 stays a gap.
    line->SetSubType(LINE_SEGMENTS);
    line->Flags().displayOptions = CURVE_SHOW_DIRECTION;
    line->Draw(1);
    // Two samples, each an arrow; the separate segments drew as two polylines.
    EXPECT_EQ(draw.Calls("vector").size(), 2u);
    EXPECT_EQ(draw.polylines.size(), 2u);
    // Picking tests the pairs only, on the line's own points.
    line->Pick(nullptr, nullptr, nullptr);
    ASSERT_EQ(draw.curveHitSegments.size(), 2u);
    // The second tested segment starts at the third point, which shows that the gap is not
    // pickable.
    EXPECT_EQ(draw.curveHitSegments[1][0], Pt3D(3, 0, 0));
}

}  // namespace
}  // namespace torvex::test
