// The CGM export of the model: the fixed colours and the indices entities
// get, a circle facing the view as one CIRCLE and tilted as a polyline, the
// font choice, a line leaving the picture clipped, and a picture too large
// for 16 bits scaled to fit, a kernel block as its edge curves in its
// colour, groups, dimensions and drawing views; every picture is read back
// element by element.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/dimensions/dim_kinds.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/groups/group_members.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/files/cgm/cgm_export.h"
#include "tests/display/fixed_view.h"
#include "tests/files/page_scene.h"

namespace torvex::test {
namespace {

struct Elem {
    int cls, id;
    std::string params;
};

// Each element starts with a big-endian 16-bit word: the class in the top 4 bits, the id in the
// next 7 and the length in the low 5. 0x4186 reads as class 4, id 12 (a circle) with 6 octets.
std::vector<Elem> Decode(const std::string& b) {
    std::vector<Elem> out;
    std::size_t at = 0;
    auto word = [&](std::size_t i) {
        return (static_cast<unsigned char>(b[i]) << 8) | static_cast<unsigned char>(b[i + 1]);
    };
    while (at + 2 <= b.size()) {
        const int h = word(at);
        at += 2;
        std::size_t n = h & 31;
        // 31 fills the five length bits and marks the long form: the length is then in the next
        // word, whose top bit is a flag and is masked off.
        if (n == 31) {
            n = word(at) & 0x7FFF;
            at += 2;
        }
        EXPECT_LE(at + n, b.size());
        out.push_back({h >> 12, (h >> 5) & 127, b.substr(at, n)});
        // Parameters are stored to an even length, so an odd n has one pad octet, left out of
        // params but stepped over here.
        at += n + n % 2;
    }
    // The loop also ends with one stray octet left, or past the end when the last pad is lacking;
    // both fail here.
    EXPECT_EQ(at, b.size());
    return out;
}

int Count(const std::vector<Elem>& e, int cls, int id) {
    int n = 0;
    for (const Elem& x : e)
        n += x.cls == cls && x.id == id;
    return n;
}

// Coordinates are signed: the octets FF F6 join to 65526, which the cast turns into -10. The
// string has to reach at least to at + 1.
int Int16(const std::string& s, std::size_t at) {
    return static_cast<int16_t>((static_cast<unsigned char>(s[at]) << 8) |
                                static_cast<unsigned char>(s[at + 1]));
}

// A plan view of (0, 0)-(100, 100) on 200 x 200 pixels: 2 pixels a unit.
class CgmModel : public ::testing::Test {
  protected:
    CgmModel() : view_(FixedView::Plan(0, 0, 100, 100, 200, 200)), scope_(&view_) {}

    // Exports the entities over the box and returns the elements of the finished picture. The clip
    // result and the width are not in the decoded list, so they are put aside in clipped_ and
    // width_; the next call overwrites them.
    std::vector<Elem> Picture(const std::vector<EntData*>& entities, double x0 = 0, double y0 = 0,
                              double x1 = 100, double y1 = 100) {
        auto out = CGM_ExportEntities(entities, x0, y0, x1, y1);
        EXPECT_NE(out, nullptr);
        if (!out)
            return {};
        clipped_ = out->clipped;
        width_ = out->picture->width;
        CGM_Finish(*out->picture);
        return Decode(out->picture->bytes);
    }
    int clipped_ = 0;
    int width_ = 0;

  private:
    // Members are built in this order, so view_ exists before scope_ is given its address.
    AppSettingsScope app_;
    FixedView view_;
    DrawViewScope scope_;
};

// The nine fixed colours take indices 0 to 8, so the first colour outside them gets 9 and a tenth
// table entry.
TEST_F(CgmModel, LineColoursPickFixedOrNewIndices) {
    struct Case {
        const char* what;
        Color8 colour;
        int colourTables;  // the nine fixed ones and any new one
        int lineColour;    // -1: the default index 1 stays, no element
    };
    const Case cases[] = {
        {"white draws black", Color8(255, 255, 255), 9, -1},
        {"red is fixed index 2", Color8(255, 0, 0), 9, 2},
        {"orange allocates index 9", Color8(255, 128, 0), 10, 9},
    };
    for (const Case& c : cases) {
        const Pt3D a(10, 10, 0), b(50, 50, 0);
        LineClass line(&a, &b);
        line.SetColor(c.colour);
        const std::vector<Elem> e = Picture({&line});
        EXPECT_EQ(Count(e, 5, 34), c.colourTables) << c.what;
        std::vector<int> lineColours;
        for (const Elem& x : e)
            if (x.cls == 5 && x.id == 4)
                lineColours.push_back(static_cast<unsigned char>(x.params[0]));
        EXPECT_EQ(lineColours, c.lineColour < 0 ? std::vector<int>{} : std::vector<int>{c.lineColour})
            << c.what;
        ASSERT_EQ(Count(e, 4, 1), 1) << c.what;
    }
}

TEST_F(CgmModel, NothingToWriteGivesOnlyTheNineColours) {
    const std::vector<Elem> e = Picture({});
    EXPECT_EQ(Count(e, 5, 34), 9);
    // 4,1 is a polyline, 4,12 a circle, 4,4 a text and 4,7 a polygon.
    EXPECT_EQ(Count(e, 4, 1) + Count(e, 4, 12) + Count(e, 4, 4) + Count(e, 4, 7), 0);
}

TEST_F(CgmModel, FacingCircleIsOneCircleTiltedOneIsAPolyline) {
    CircleClass facing(Pt3D(50, 50, 0), 10.0, Pt3D(0, 0, 1));
    std::vector<Elem> e = Picture({&facing});
    ASSERT_EQ(Count(e, 4, 12), 1);
    for (const Elem& x : e)
        if (x.cls == 4 && x.id == 12) {
            // Box (0, 0)-(100, 100) widened to (-10, -10)-(110, 110): the centre
            // lands at (120, 120) and the radius is 20 pixels.
            EXPECT_EQ(Int16(x.params, 0), 120);
            // The centre is 60 units from both the lower and the upper edge of the widened box, so
            // this value does not tell which way y runs.
            EXPECT_EQ(Int16(x.params, 2), 120);
            EXPECT_EQ(Int16(x.params, 4), 20);
        }
    EXPECT_EQ(Count(e, 4, 1), 0);
    // A normal 45 degrees off the line of sight makes the circle an ellipse on the page, which a
    // CIRCLE element cannot express.
    CircleClass tilted(Pt3D(50, 50, 0), 10.0, Pt3D(1, 0, 1));
    e = Picture({&tilted});
    EXPECT_EQ(Count(e, 4, 12), 0);
    EXPECT_EQ(Count(e, 4, 1), 1);
}

TEST_F(CgmModel, LineLeavingThePictureIsClippedNotWrapped) {
    const Pt3D a(50, 50, 0), b(500, 50, 0);
    LineClass line(&a, &b);
    const std::vector<Elem> e = Picture({&line}, 0, 0, 100, 100);
    ASSERT_EQ(Count(e, 4, 1), 1);
    EXPECT_EQ(clipped_, 1);
    for (const Elem& x : e)
        if (x.cls == 4 && x.id == 1) {
            EXPECT_EQ(Int16(x.params, 0), 120);
            // Unclipped, the end would be at (500 + 10) * 2 = 1020. Octets 4 and 5 hold the second
            // point's x, here the last column inside the picture.
            EXPECT_EQ(Int16(x.params, 4), width_ - 1);
        }
}

TEST_F(CgmModel, PictureBeyondSixteenBitsIsScaledToFit) {
    const Pt3D a(0, 5, 0), b(100000, 5, 0);
    LineClass line(&a, &b);
    // At 2 pixels a unit the box alone would take 200000 pixels, far over the 32767 a signed
    // 16-bit coordinate can hold, so the export has to choose a smaller scale.
    const std::vector<Elem> e = Picture({&line}, 0, 0, 100000, 10);
    EXPECT_LE(width_, 32767);
    // The lower bound catches a scale that shrinks the picture more than it needs to.
    EXPECT_GT(width_, 32000);
    ASSERT_EQ(Count(e, 4, 1), 1);
    EXPECT_EQ(clipped_, 0);
    for (const Elem& x : e)
        if (x.cls == 4 && x.id == 1)
            EXPECT_GT(Int16(x.params, 4), Int16(x.params, 0)) << "the end stays right of the start";
}

TEST_F(CgmModel, ATurnedTextKeepsItsTurnAsTheCharacterOrientation) {
    struct Case {
        double degrees;
        std::vector<int> orientation;  // up x, y, base x, y; empty: the default stands
    };
    // Both vectors are 1000 long. Turning up (0, 1) and base (1, 0) by 90 degrees gives (-1, 0)
    // and (0, 1), hence -1000, 0, 0, 1000.
    const Case cases[] = {{0, {}}, {90, {-1000, 0, 0, 1000}}, {180, {0, -1000, -1000, 0}}};
    for (const Case& c : cases) {
        TextClass text(Pt3D(50, 50, 0), "Label");
        ASSERT_TRUE(text.SetAngle(c.degrees));
        const std::vector<Elem> e = Picture({&text});
        ASSERT_EQ(Count(e, 4, 4), 1) << c.degrees;
        std::vector<int> orientation;
        for (const Elem& x : e)
            if (x.cls == 5 && x.id == 16)
                for (std::size_t k = 0; k < 8; k += 2)
                    orientation.push_back(Int16(x.params, k));
        EXPECT_EQ(orientation, c.orientation) << c.degrees;
    }
}

TEST(CgmFonts, NamesMapToTheTwelveFonts) {
    struct Case {
        const char* name;
        int index;
    };
    // The cases fit families of four, Times from 1, Helvetica from 5 and Courier from 9, with 1
    // added for bold and 2 for italic: Courier Bold Italic is 9 + 1 + 2 = 12. Wingdings, in none
    // of them, gets 5.
    const Case cases[] = {{"Arial Bold", 6},          {"Courier New", 9},      {"Times", 1},
                          {"Times New Roman", 1},     {"Helvetica Italic", 7}, {"Wingdings", 5},
                          {"Courier Bold Italic", 12}};
    for (const Case& c : cases)
        EXPECT_EQ(CGM_FontIndex(c.name), c.index) << c.name;
}

// The picture of the entities under a camera of the view model over the box
// (-5, -5)-(10, 10): 100 pixels a unit, the widened box's corner (-6.5,
// -6.5) at the picture's origin.
std::vector<Elem> ScenePicture(const std::vector<EntData*>& entities) {
    // Takes its camera from the PageScene the caller has set up, which must still be alive.
    auto out = CGM_ExportEntities(entities, -5, -5, 10, 10);
    EXPECT_NE(out, nullptr);
    if (!out)
        return {};
    CGM_Finish(*out->picture);
    return Decode(out->picture->bytes);
}

// The writer leaves out an index that is already set, so an entry here is a change of colour and
// not a line: twelve lines in one colour give one entry.
std::vector<int> LineColours(const std::vector<Elem>& e) {
    std::vector<int> out;
    for (const Elem& x : e)
        if (x.cls == 5 && x.id == 4)
            out.push_back(static_cast<unsigned char>(x.params[0]));
    return out;
}

TEST(CgmKinds, ABlockIsItsTwelveEdgesInItsColour) {
    AppSettingsScope app;
    PageScene scene(Pt3D(3, -4, 5));
    // The shaded mode changes nothing: the metafile takes the wire curves.
    scene.SetMode(RENDER_GOURAUD);
    std::unique_ptr<SolidClass> solid = PageScene::Block(Color8(255, 0, 0));
    solid->TessellateCurves(0);
    ASSERT_FALSE(solid->EdgeCurves().empty());
    // One edge gets a green of its own, so an export that used the edge's colour would add a
    // second entry to the line colours below.
    solid->EdgeCurves().front()->SetColor(Color8(0, 255, 0));
    const std::vector<Elem> e = ScenePicture({solid.get()});
    EXPECT_EQ(Count(e, 4, 1), 12);
    EXPECT_EQ(LineColours(e), std::vector<int>{2}) << "every edge in the solid's red";
    Color8 own;
    solid->EdgeCurves().front()->GetColor(&own);
    EXPECT_EQ(own.green, 255) << "an edge keeps its own colour after its write";
}

TEST(CgmKinds, GroupsDimensionsAndDrawingViews) {
    AppSettingsScope app;
    PageScene scene(Pt3D(0, 0, 10));
    kelList members;
    const Pt3D a(1, 1, 0), b(2, 1, 0), c(1, 2, 0);
    // The test owns these lines: it deletes them by hand, and not before the group's picture is
    // made.
    members.Add(new LineClass(&a, &b));
    members.Add(new LineClass(&a, &c));
    std::unique_ptr<EntData> group(group_CreateFromList(&members));
    ASSERT_NE(group, nullptr);
    std::vector<Elem> e = ScenePicture({group.get()});
    EXPECT_EQ(Count(e, 4, 1), 2) << "both members";
    for (int32_t i = 0; i < members.GetCount(); ++i)
        delete static_cast<EntData*>(members.GetAt(i));

    // The view's line from its origin, which the sheet shows at (6, 7).
    AuxViewClass view;
    view.SetSubType(AUXVIEW_MODEL);
    view.SetCamera(PageCamera(Pt3D(0, 0, 10)));
    // The frame set below spans 4 x 2 units, and so do these two sheet points; the scale is 1 and
    // the frame's middle, the model origin, falls on (6, 7).
    view.SetPtsArray({Pt3D(4, 8, 0), Pt3D(8, 6, 0)});
    AuxViewSettings& s = view.Settings();
    s.frameMinX = -2, s.frameMaxX = 2, s.frameMinY = -1, s.frameMaxY = 1;
    const Pt3D o(0, 0, 0), x(1, 0, 0);
    LineClass generated(&o, &x);
    // The line is tied to the view by this owner id and by the child link; it is not passed to the
    // export itself.
    generated.Flags().ownerViewId = view.GetId();
    link_Add(&view, &generated, LINK_AUXVIEW_CHILD, 0, LINK_STATE_NORMAL);
    e = ScenePicture({&view});
    // Both ends of the link are locals, so it is taken down before they go out of scope, and ahead
    // of the assertion, which may leave the test early.
    link_RemoveAll(&view, 0, 0);
    ASSERT_EQ(Count(e, 4, 1), 1);
    for (const Elem& y : e)
        if (y.cls == 4 && y.id == 1) {
            // (6 + 6.5) * 100 = 1250 and (7 + 6.5) * 100 = 1350; the line is one unit long, so it
            // ends 100 pixels further right. Here y counts up from the bottom: from the top it
            // would be 450.
            EXPECT_EQ(Int16(y.params, 0), 1250);
            EXPECT_EQ(Int16(y.params, 2), 1350);
            EXPECT_EQ(Int16(y.params, 4), 1350);
        }

    DimenClass dimension(DefaultDimStyle, DIM_KIND_HORIZONTAL);
    dimension.Style.SetPlane(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    dimension.Style.PlaneNormal = Pt3D(0, 0, 1);
    const Pt3D points[] = {{1, 1, 0}, {5, 2, 0}, {3, 4, 0}};
    dimension.AssignPts(points, 3);
    dimension.Update();
    e = ScenePicture({&dimension});
    EXPECT_GE(Count(e, 4, 1), 3) << "the dimension line and two extension lines";
    EXPECT_EQ(Count(e, 4, 7), 0) << "the heads the pens show are not written";
}

}  // namespace
}  // namespace torvex::test
