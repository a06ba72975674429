// The CGM export of the model: the fixed colours and the indices entities
// get, a circle facing the view as one CIRCLE and tilted as a polyline, the
// font choice, a line leaving the picture clipped, and a picture too large
// for 16 bits scaled to fit; every picture is read back element by element.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/files/cgm/cgm_export.h"
#include "tests/display/fixed_view.h"

namespace torvex::test {
namespace {

struct Elem {
    int cls, id;
    std::string params;
};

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
        if (n == 31) {
            n = word(at) & 0x7FFF;
            at += 2;
        }
        EXPECT_LE(at + n, b.size());
        out.push_back({h >> 12, (h >> 5) & 127, b.substr(at, n)});
        at += n + n % 2;
    }
    EXPECT_EQ(at, b.size());
    return out;
}

int Count(const std::vector<Elem>& e, int cls, int id) {
    int n = 0;
    for (const Elem& x : e)
        n += x.cls == cls && x.id == id;
    return n;
}

int Int16(const std::string& s, std::size_t at) {
    return static_cast<int16_t>((static_cast<unsigned char>(s[at]) << 8) |
                                static_cast<unsigned char>(s[at + 1]));
}

// A plan view of (0, 0)-(100, 100) on 200 x 200 pixels: 2 pixels a unit.
class CgmModel : public ::testing::Test {
  protected:
    CgmModel() : view_(FixedView::Plan(0, 0, 100, 100, 200, 200)), scope_(&view_) {}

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
    AppSettingsScope app_;
    FixedView view_;
    DrawViewScope scope_;
};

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
            EXPECT_EQ(Int16(x.params, 2), 120);
            EXPECT_EQ(Int16(x.params, 4), 20);
        }
    EXPECT_EQ(Count(e, 4, 1), 0);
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
            EXPECT_EQ(Int16(x.params, 4), width_ - 1);
        }
}

TEST_F(CgmModel, PictureBeyondSixteenBitsIsScaledToFit) {
    const Pt3D a(0, 5, 0), b(100000, 5, 0);
    LineClass line(&a, &b);
    const std::vector<Elem> e = Picture({&line}, 0, 0, 100000, 10);
    EXPECT_LE(width_, 32767);
    EXPECT_GT(width_, 32000);
    ASSERT_EQ(Count(e, 4, 1), 1);
    EXPECT_EQ(clipped_, 0);
    for (const Elem& x : e)
        if (x.cls == 4 && x.id == 1)
            EXPECT_GT(Int16(x.params, 4), Int16(x.params, 0)) << "the end stays right of the start";
}

TEST(CgmFonts, NamesMapToTheTwelveFonts) {
    struct Case {
        const char* name;
        int index;
    };
    const Case cases[] = {{"Arial Bold", 6},          {"Courier New", 9},      {"Times", 1},
                          {"Times New Roman", 1},     {"Helvetica Italic", 7}, {"Wingdings", 5},
                          {"Courier Bold Italic", 12}};
    for (const Case& c : cases)
        EXPECT_EQ(CGM_FontIndex(c.name), c.index) << c.name;
}

}  // namespace
}  // namespace torvex::test
