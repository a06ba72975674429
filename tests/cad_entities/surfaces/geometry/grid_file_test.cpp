// Grid-surface point files: well-formed grids read in file order with comment
// and blank lines skipped, every malformed file refused before a surface is made,
// and the import's status texts and its one fitted surface.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "modeling/acis/queries/body_query.h"
#include "modeling/base/filespecs.h"
#include "modeling/cad_entities/surfaces/geometry/grid_file.h"
#include "tests/cad_entities/surfaces/geometry/local_fixture.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// A 3 x 4 grid of points on z = 0.1 x y, one point per line.
std::string Grid(int count, const std::string& extra = "") {
    std::string text = "3 4\n";
    for (int k = 0; k < count; ++k) {
        // Points run with the second index fastest, so k = 7 gives i = 1, j = 3 and the line "1 3
        // 0.3", the point checked after reading.
        const int i = k / 4, j = k % 4;
        text += std::to_string(i) + " " + std::to_string(j) + " " + std::to_string(0.1 * i * j) + "\n";
        // The extra text goes in after the sixth point, in the middle of the second row, so a
        // skipped line has points on both sides of it.
        if (k == 5)
            text += extra;
    }
    return text;
}

std::string Crlf(const std::string& text) {
    std::string out;
    for (char c : text)
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

int16_t ReadText(const std::string& text, int32_t* nu, int32_t* nv, std::vector<Pt3D>* points) {
    TempDir dir;
    WriteFileBytes(dir.file("g.dat"), text);
    // Binary mode hands the carriage returns written by Crlf to the reader unchanged on any
    // platform. The file is closed before the return, where the temporary folder goes out of
    // scope.
    FILE* f = std::fopen(dir.file("g.dat").c_str(), "rb");
    const int16_t r = GRID_ReadPoints(f, nu, nv, points);
    std::fclose(f);
    return r;
}

TEST(GridReadPoints, AcceptsExactlyTheGridAndNothingElse) {
    struct Case {
        const char* what;
        std::string text;
        int16_t result;
    };
    // Grid(12).substr(4) drops the four characters "3 4\n", so twelve good points follow a
    // different header. The two comma cases work as a pair: with 12 other points the line does no
    // harm, and with 11 it does not count as the missing twelfth. 100000 fits in an int32_t, but
    // the product of the two counts, 10^10, does not.
    const Case cases[] = {
        {"3 x 4", Grid(12), 1},
        {"comment and blank last line", Grid(12, "# a comment\n") + "\n", 1},
        {"CR LF lines", Crlf(Grid(12)), 1},
        {"11 points", Grid(11), 0},
        {"13 points", Grid(12) + "9 9 9\n", 0},
        {"a single count", "3\n" + Grid(12).substr(4), 0},
        {"comma-separated point skipped", Grid(12, "1,2,3\n"), 1},
        {"comma-separated point short", Grid(11, "1,2,3\n"), 0},
        {"0 and 5, no points", "0 5\n", 0},
        {"negative counts", "-3 -4\n" + Grid(12).substr(4), 0},
        {"overflowing product", "3000000000 3000000000\n", 0},
        {"too large a grid", "100000 100000\n", 0},
        {"empty file", "", 0},
        {"not a number", "nan nan\n", 0},
        {"a point that is not finite", "2 2\n0 0 0\n1 0 0\n0 1 inf\n1 1 0\n", 0},
    };
    for (const Case& c : cases) {
        // The outputs start with values no correct result leaves behind, -1 and one stray point,
        // so a refusal has to reset them to zero and empty to pass.
        int32_t nu = -1, nv = -1;
        std::vector<Pt3D> points{Pt3D()};
        EXPECT_EQ(ReadText(c.text, &nu, &nv, &points), c.result) << c.what;
        if (c.result == 1) {
            EXPECT_EQ(nu, 3) << c.what;
            EXPECT_EQ(nv, 4) << c.what;
            ASSERT_EQ(points.size(), 12u) << c.what;
            // Index 7 lies beyond the place where the extra line was inserted, so this fails if a
            // skipped line takes up a slot or shifts the later points.
            EXPECT_NEAR(points[7].x, 1.0, 1e-12) << c.what;
            EXPECT_NEAR(points[7].y, 3.0, 1e-12) << c.what;
        } else {
            EXPECT_EQ(nu, 0) << c.what;
            EXPECT_EQ(nv, 0) << c.what;
            EXPECT_TRUE(points.empty()) << c.what;
        }
    }
}

using GridImport = LocalModel;

TEST_F(GridImport, OneSurfaceThroughTheGridWithItsStatusTexts) {
    TempDir dir;
    WriteFileBytes(dir.file("grid.dat"), Grid(12, "// comment\n") + "\n");
    FileSpec spec(dir.file("grid.dat").c_str());
    EXPECT_EQ(GRID_ImportFile(spec), 1);
    // The count must stop the test when it is wrong, because the next line dereferences the list's
    // head.
    ASSERT_EQ(ModelCount(), 1);
    auto* surface = dynamic_cast<ASurfClass*>(EntListClass::GetHead(ModelList)->GetEntity());
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->IsSubType(), ASURF_FREE);
    // The surface passes within the fit tolerance of every grid point.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j) {
            Pt3D closest;
            double u = 0, v = 0;
            int32_t face = -1;
            // The grid indices serve directly as x and y, so i = 2, j = 3 asks for the point
            // nearest (2, 3, 0.6).
            ASSERT_EQ(GEI_ClosestPoint(surface, Pt3D(i, j, 0.1 * i * j), &closest, &u, &v, &face), 1);
            EXPECT_LT(Pt3D_Distance(closest, Pt3D(i, j, 0.1 * i * j)), GRID_FIT_TOLERANCE);
        }
    ASSERT_EQ(messages_.status.size(), 2u);
    // rfind with position 0 matches only at the start of the string. The prefix is the kind and
    // level as LocalMessages writes them, so the wording after it stays free.
    EXPECT_EQ(messages_.status[0].rfind("4/0 ", 0), 0u);
    EXPECT_EQ(messages_.status[1].rfind("4/0 ", 0), 0u);
}

TEST_F(GridImport, BadFilesAddNothing) {
    TempDir dir;
    WriteFileBytes(dir.file("short.dat"), Grid(11));
    EXPECT_EQ(GRID_ImportFile(FileSpec(dir.file("short.dat").c_str())), 0);
    EXPECT_EQ(messages_.status.size(), 2u);
    EXPECT_EQ(GRID_ImportFile(FileSpec(dir.file("missing.dat").c_str())), 0);
    // Status texts add up over both imports, two for each, so index 3 is the last text of the
    // missing file's import.
    ASSERT_EQ(messages_.status.size(), 4u);
    EXPECT_EQ(messages_.status[3].rfind("4/2 ", 0), 0u);
    EXPECT_EQ(ModelCount(), 0);
}

}  // namespace
}  // namespace torvex::test
