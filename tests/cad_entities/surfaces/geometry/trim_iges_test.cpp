// The trimmed-surface IGES round trip: the text's fixed layout (80-column lines,
// the sections, the directory patched with the parameter lines), the number
// formats, the u-fastest net order, the entities written for loops of one and of
// several curves, the curve preference, the refusals, and the surfaces read back
// with their holes and areas.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "modeling/acis/queries/measure.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/surfaces/face_query.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/kellist.h"
#include "modeling/base/mem.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/surfaces/geometry/trim_iges.h"
#include "tests/cad_entities/surfaces/geometry/local_fixture.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// The data of the section's lines (columns 1-72, or 1-64 for parameter lines) run together.
std::string Section(const std::string& text, char letter) {
    std::string out;
    for (const std::string& line : Lines(text))
        if (line.size() == 80 && line[72] == letter)
            out += line.substr(0, letter == 'P' ? 64 : 72);
    return out;
}

// A flat 2 x 2 bilinear patch over [0, 10]^2, knots 0 .. 1.
struct FlatPatch {
    FlatPatch() {
        TrimData::Clear(&r);
        r.countU = r.countV = 2;
        r.degreeU = r.degreeV = 1;
        r.knotCountU = r.knotCountV = 4;
        r.dimension = 3;
        r.points = static_cast<Pt3D*>(MEM_Alloc(4 * sizeof(Pt3D)));
        r.weights = static_cast<double*>(MEM_Alloc(4 * sizeof(double)));
        r.knotsU = static_cast<double*>(MEM_Alloc(4 * sizeof(double)));
        r.knotsV = static_cast<double*>(MEM_Alloc(4 * sizeof(double)));
        const double k[4] = {0, 0, 1, 1};
        for (int i = 0; i < 4; ++i) {
            r.knotsU[i] = r.knotsV[i] = k[i];
            r.weights[i] = 1.0;
            r.points[i] = Pt3D(10.0 * (i / 2), 10.0 * (i % 2), 0.0);
        }
    }
    ~FlatPatch() { TrimData::Free(&r); }
    TrimData r;
};

// Curves of a loop in parameter space and the same loop on the flat patch.
struct Loops {
    std::vector<std::unique_ptr<EntData>> owned;
    kelList param, model;
    void Square(double u0, double u1) {
        const Pt3D p[4] = {{u0, u0, 0}, {u1, u0, 0}, {u1, u1, 0}, {u0, u1, 0}};
        for (int i = 0; i < 4; ++i) {
            Add(&param, new LineClass(&p[i], &p[(i + 1) % 4]));
            const Pt3D a = p[i] * 10.0, b = p[(i + 1) % 4] * 10.0;
            Add(&model, new LineClass(&a, &b));
        }
    }
    void Circle(double u, double radius) {
        Add(&param, new CircleClass(Pt3D(u, u, 0), radius));
        Add(&model, new CircleClass(Pt3D(10 * u, 10 * u, 0), 10 * radius));
    }
    void Add(kelList* list, EntData* e) {
        owned.emplace_back(e);
        list->Add(e);
    }
};

double AreaOf(EntData* e) {
    double area = 0.0;
    EXPECT_EQ(GEI_BodyArea(e, &area), 1);
    return area;
}

using TrimIges = LocalModel;

TEST(TrimIgesFormat, RealsAndTheGridOrder) {
    struct Case {
        double value;
        bool last;
        const char* text;
    };
    const Case cases[] = {
        {1.0, false, "1.0,"},
        {0.0, false, "0.0,"},
        {-0.0, false, "0.0,"},
        {0.5, false, "     0.50000000,"},
        {1.0, true, "     1.00000000;"},
        {-2.25, false, "    -2.25000000,"},
        {1e9, false, "1.000000000000000E+09,"},
        {-1e8, false, "-1.000000000000000E+08,"},
        {99999999.5, false, "99999999.50000000,"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TRIMIGES_FormatReal(c.value, c.last), c.text) << c.value;
    // Held v fastest (0 1 2 3 4 5 for nu 2, nv 3), written u fastest: 0 3 1 4 2 5.
    std::vector<int> written(6);
    for (int k = 0; k < 6; ++k)
        written[static_cast<size_t>(TRIMIGES_GridIndex(k, 2, 3))] = k;
    EXPECT_EQ(written, (std::vector<int>{0, 3, 1, 4, 2, 5}));
}

TEST(TrimIgesFormat, ThePackerKeepsColumns63And64BlankAndRefusesLongItems) {
    std::vector<std::string> items(30, "     0.50000000,");
    items.back() = "     1.00000000;";
    int32_t sequence = 5;
    std::string out;
    const int32_t lines = TRIMIGES_PutParamLines(items, 7, &sequence, &out);
    ASSERT_EQ(lines, 10);  // three 16-character items per line
    EXPECT_EQ(sequence, 15);
    const auto rows = Lines(out);
    ASSERT_EQ(rows.size(), 10u);
    for (const std::string& row : rows) {
        ASSERT_EQ(row.size(), 80u);
        EXPECT_EQ(row.substr(62, 2), "  ");
        EXPECT_EQ(row.substr(64, 9), "       7P");
    }
    EXPECT_EQ(rows[0].substr(73), "      5");
    // An item longer than a line is refused, not retaken forever.
    std::string none;
    EXPECT_EQ(TRIMIGES_PutParamLines({std::string(63, '1') + ","}, 7, &sequence, &none), 0);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(sequence, 15);
}

TEST_F(TrimIges, NoLoopsWritesTheSurfaceAloneAndReadsItBack) {
    FlatPatch patch;
    std::string text;
    ASSERT_EQ(TRIMIGES_WriteFile(patch.r, {}, {}, 1, &text), 1);
    const auto lines = Lines(text);
    for (const std::string& line : lines)
        EXPECT_EQ(line.size(), 80u) << line;
    EXPECT_EQ(text.find('\r'), std::string::npos);
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[0], std::string("trim data in IGES format").append(48, ' ') + "S      1");
    EXPECT_EQ(lines.back().substr(0, 16), "S      1G      3");
    EXPECT_EQ(lines.back().substr(16, 8), "D      2");
    // The surface's directory entry points at its parameter lines.
    EXPECT_EQ(lines[4].substr(0, 16), "     128       1");
    size_t parameterLines = 0;
    for (const std::string& line : lines)
        parameterLines += line[72] == 'P' ? 1 : 0;
    char count[16];
    std::snprintf(count, sizeof count, "%8zu", parameterLines);
    EXPECT_EQ(lines[5].substr(24, 8), count);
    EXPECT_EQ(text.find("xxxxxxxx"), std::string::npos);
    EXPECT_EQ(Section(text, 'P').rfind("128,1,1,1,1,0,0,1,0,0,0.0,0.0,1.0,1.0,0.0,0.0,1.0,1.0,", 0), 0u);

    EntData* made = nullptr;
    ASSERT_EQ(TRIMIGES_MakeTrimmedSurface(&patch.r, nullptr, nullptr, &made, 1), 1);
    std::unique_ptr<EntData> owned(made);
    EXPECT_NEAR(AreaOf(made), 100.0, 1e-6);
    EXPECT_EQ(ModelCount(), 0);
    // The file of the round trip is gone once it was read.
    const std::filesystem::path temp(FILE_GetTempFolder());
    ASSERT_TRUE(std::filesystem::is_directory(temp));
    EXPECT_TRUE(std::filesystem::is_empty(temp));
}

TEST_F(TrimIges, AnOuterLoopAndAHoleListBothBoundaries) {
    FlatPatch patch;
    Loops loops;
    loops.Square(0.1, 0.9);
    loops.Circle(0.5, 0.2);
    for (int16_t prefer : {1, 0}) {
        EntData* made = nullptr;
        ASSERT_EQ(TRIMIGES_MakeTrimmedSurface(&patch.r, &loops.param, &loops.model, &made, prefer), 1);
        std::unique_ptr<EntData> owned(made);
        int32_t loopCount = 0;
        EXPECT_EQ(GEI_IsSurfaceTrimmed(made, &loopCount), 1);
        EXPECT_EQ(loopCount, 2);
        EXPECT_NEAR(AreaOf(made), 64.0 - M_PI * 4.0, 1e-3) << prefer;
    }
    // A square hole: the area read back is the source's to 1e-6.
    Loops squares;
    squares.Square(0.1, 0.9);
    squares.Square(0.4, 0.6);
    EntData* holed = nullptr;
    ASSERT_EQ(TRIMIGES_MakeTrimmedSurface(&patch.r, &squares.param, &squares.model, &holed, 1), 1);
    std::unique_ptr<EntData> ownedHoled(holed);
    EXPECT_NEAR(AreaOf(holed), 64.0 - 4.0, 1e-6);
    // The text itself: the circle's loop has no composite, the square's has one;
    // the 144 names its outer boundary and one hole; the preference ends every 142.
    kelList dummy;
    TrimIgesLoops param, model;
    param.push_back({});
    model.push_back({});
    for (int i = 0; i < 4; ++i) {
        param[0].push_back(loops.owned[static_cast<size_t>(2 * i)].get());
        model[0].push_back(loops.owned[static_cast<size_t>(2 * i + 1)].get());
    }
    param.push_back({loops.owned[8].get()});
    model.push_back({loops.owned[9].get()});
    for (int16_t prefer : {1, 0}) {
        std::string text;
        ASSERT_EQ(TRIMIGES_WriteFile(patch.r, param, model, prefer, &text), 1);
        const std::string p = Section(text, 'P');
        size_t composites = 0;
        for (size_t at = p.find("102,"); at != std::string::npos; at = p.find("102,", at + 1))
            ++composites;
        EXPECT_EQ(composites, 2u);  // the two squares, not the circles
        // Directory: 128 (1), square 126s (3..9), 102 (11), circle 126 (13); model:
        // 126s (15..21), 102 (23), 142 (25), circle 126 (27), 142 (29); 144 (31).
        EXPECT_NE(p.find("102,4,3,5,7,9;"), std::string::npos);
        EXPECT_NE(p.find(prefer ? "142,1,1,11,23,1;" : "142,1,1,11,23,2;"), std::string::npos);
        EXPECT_NE(p.find(prefer ? "142,1,1,13,27,1;" : "142,1,1,13,27,2;"), std::string::npos);
        EXPECT_NE(p.find("144,1,1,1,25,29;"), std::string::npos);
        EXPECT_EQ(text.find("xxxxxxxx"), std::string::npos);
        EXPECT_EQ(loops.owned[8]->Flags().pickMark, 13);
        const auto lines = Lines(text);
        EXPECT_EQ(lines.back().substr(16, 8), "D     32");
    }
}

TEST_F(TrimIges, RefusalsMakeNothing) {
    FlatPatch patch;
    // Loop counts that differ.
    Loops unequal;
    unequal.Square(0.1, 0.9);
    unequal.Add(&unequal.param, new CircleClass(Pt3D(0.5, 0.5, 0), 0.1));
    EntData* made = reinterpret_cast<EntData*>(&patch);
    EXPECT_EQ(TRIMIGES_MakeTrimmedSurface(&patch.r, &unequal.param, &unequal.model, &made, 1), 0);
    EXPECT_EQ(made, nullptr);
    // More than 16 boundaries.
    Loops many;
    many.Square(0.02, 0.98);
    for (int i = 0; i < 16; ++i)
        many.Circle(0.1 + 0.05 * i, 0.01);
    EXPECT_EQ(TRIMIGES_MakeTrimmedSurface(&patch.r, &many.param, &many.model, &made, 1), 0);
    // A surface without control points.
    TrimData empty;
    TrimData::Clear(&empty);
    EXPECT_EQ(TRIMIGES_MakeTrimmedSurface(&empty, nullptr, nullptr, &made, 1), 0);
    EXPECT_EQ(TRIMIGES_MakeTrimmedSurface(nullptr, nullptr, nullptr, &made, 1), 0);
    // A surface with a point that is not a number has no IGES form.
    patch.r.points[3].z = std::nan("");
    EXPECT_EQ(TRIMIGES_MakeTrimmedSurface(&patch.r, nullptr, nullptr, &made, 1), 0);
    patch.r.points[3].z = 0.0;
    EXPECT_TRUE(messages_.boxes.empty());
    // A file that is not IGES reads back as nothing, with the reader's message.
    EXPECT_EQ(TRIMIGES_ReadBack("/nonexistent/none.igs", 1), nullptr);
    EXPECT_EQ(messages_.boxes.size(), 1u);
    EXPECT_EQ(ModelCount(), 0);
}

}  // namespace
}  // namespace torvex::test
