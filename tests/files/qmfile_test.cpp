// The quad mesh and panel-code writer: the exact lines of each layout, the
// boilerplate byte for byte, which meshes are written with which grid, the
// C locale of the numbers, the export of the selection, and a file that
// cannot be written.
#include "modeling/files/qm/qmfile.h"

#include <cmath>
#include <filesystem>
#include <random>
#include <sstream>

#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/files/filters/meshfilter.h"
#include "tests/files/doc_test_support.h"
#include "tests/support/comma_locale.h"

namespace torvex::test {
namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

class QuadMeshTest : public DocFixture {
  protected:
    // A mesh of `count` points (i, 2i, 0.5) of a subtype, with as many def
    // points as given, and `curves` defining curves linked as its parents.
    MeshClass* AddMesh(const char* name, uint8_t subType, int count, int defPoints = 0, int curves = 0,
                       double rows = 0, double columns = 0) {
        auto* mesh = new MeshClass();
        std::vector<DPt3D> points;
        for (int i = 0; i < count; ++i)
            points.emplace_back(static_cast<float>(i), static_cast<float>(2 * i), 0.5f);
        mesh->TakeArrays(std::move(points), {}, {});
        std::vector<Pt3D> defs(static_cast<std::size_t>(defPoints));
        if (defPoints > 0)
            mesh->AssignPts(defs.data(), defPoints);
        mesh->Flags().subType = subType;
        mesh->Fields().curveCount = rows;
        mesh->Fields().pointsPerCurve = columns;
        mesh->SetName(name);
        mesh->Flags().layer = document->layers->GetCurrentIndex();
        document->model->Append(mesh);
        for (int k = 0; k < curves; ++k)
            link_Add(AddLine(k), mesh, LINK_CMESH, 0, LINK_STATE_NORMAL);
        return mesh;
    }
    std::string Written(const QuadMeshOptions& options) {
        EXPECT_EQ(qm_WriteFile(dir.file("m.qm"), options), 1);
        return ReadFileBytes(dir.file("m.qm"));
    }
    static QuadMeshOptions Layout(int16_t format, bool header = false) {
        QuadMeshOptions options;
        options.format = format;
        options.headerFooter = header;
        return options;
    }
};

TEST_F(QuadMeshTest, QuadRecordListsNameGridAndPoints) {
    AddMesh("Plate", MESH_FROZEN_GRID, 4, 0, 0, 2, 2);
    EXPECT_EQ(Written(Layout(QM_FORMAT_QUAD, true)),
              "Plate\n"
              "2 2\n"
              "      0.00000000       0.00000000       0.50000000\n"
              "      1.00000000       2.00000000       0.50000000\n"
              "      2.00000000       4.00000000       0.50000000\n"
              "      3.00000000       6.00000000       0.50000000\n")
        << "the header box is ignored for quad meshes";
}

TEST_F(QuadMeshTest, PanelPatchHasOneSectionPerRowAndTheLastEndsTheNodes) {
    MeshClass* mesh = AddMesh("Wing", MESH_FROZEN_GRID, 6, 0, 0, 2, 3);
    const std::string section =
        " &SECT1 STX = 0.0, STY = 0.0, STZ = 0.0, SCALE = 1.0,\n"
        "      ALF = 0.0, THETA = 0.0, INMODE = 4,\n";
    const std::string expected =
        std::string(" &PATCH1 IDPAT = 2, IREV = -1, MAKE = 0,\n") +
        "        KCOMP = 0, KASS = 0, IPATSYM = 0, IPATCOMP = 0, &END\n" + " Wing\n" + section +
        "      TNODS = 0, TNPS = 0, TINTS = 0, &END\n" + "    0.0000     0.0000     0.5000\n" +
        "    1.0000     2.0000     0.5000\n" + "    2.0000     4.0000     0.5000\n" +
        " &BPNODE TNODE = 3, TNPC = 0, TINTC = 0, &END\n" + section +
        "      TNODS = 5, TNPS = 0, TINTS = 0, &END\n" + "    3.0000     6.0000     0.5000\n" +
        "    4.0000     8.0000     0.5000\n" + "    5.0000    10.0000     0.5000\n" +
        " &BPNODE TNODE = 3, TNPC = 0, TINTC = 0, &END\n";
    EXPECT_EQ(Written(Layout(QM_FORMAT_PANEL)), expected) << "no boilerplate without the header box";
    mesh->Fields().reversed = 1;
    EXPECT_EQ(Lines(Written(Layout(QM_FORMAT_PANEL)))[0], " &PATCH1 IDPAT = 2, IREV = 0, MAKE = 0,")
        << "a reversed mesh";
}

TEST_F(QuadMeshTest, BoilerplateFramesPanelCodeByteForByte) {
    // The lengths of the 26 header lines and the 7 footer lines, trailing blanks included.
    const std::vector<std::size_t> header = {25, 80, 80, 80, 80, 80, 80, 80, 76, 72, 48, 80, 80,
                                             80, 80, 80, 48, 80, 80, 80, 0,  63, 80, 63, 80, 0};
    const std::vector<std::size_t> footer = {0, 86, 0, 68, 68, 68, 0};
    AddMesh("Body", MESH_PLAIN, 4, 4);
    const std::vector<std::string> lines = Lines(Written(Layout(QM_FORMAT_PANEL, true)));
    const std::size_t patch = 3 + 2 * (3 + 2 + 1);  // head; two sections of three lines, two points, an end
    ASSERT_EQ(lines.size(), header.size() + patch + footer.size());
    for (std::size_t i = 0; i < header.size(); ++i)
        EXPECT_EQ(lines[i].size(), header[i]) << "header line " << i + 1;
    for (std::size_t i = 0; i < footer.size(); ++i)
        EXPECT_EQ(lines[header.size() + patch + i].size(), footer[i]) << "footer line " << i + 1;
    EXPECT_EQ(lines[0], " BOILERPLATE MINIMUM FILE");
    EXPECT_EQ(lines[8], " &BINP8A  PHIMAX=0.0, THEMAX=0.0,  PSIMAX=0.0,                              ");
    EXPECT_EQ(lines[9], "\t\tWRX=0.0,     WRY=0.0,     WRZ=0.0,                                &END");
    EXPECT_EQ(lines[header.size()], " &PATCH1 IDPAT = 2, IREV = -1, MAKE = 0,");
    EXPECT_EQ(lines[header.size() + patch + 1],
              " &WAKE1   IDWAK=0,              IFLXW=0,        ITRFTZ=1,       INTRW=1,          &END");
}

TEST_F(QuadMeshTest, OnlyMeshesWhoseGridMatchesTheirPointsAreWritten) {
    struct Case {
        const char* what;
        uint8_t subType;
        int points, defPoints, curves;
        double rows, columns;
        const char* grid;  // null: skipped
    };
    const Case cases[] = {
        {"plain with four def points", MESH_PLAIN, 4, 4, 0, 0, 0, "2 2"},
        {"plain with three def points", MESH_PLAIN, 3, 3, 0, 0, 0, nullptr},
        {"plain with four def points but six points", MESH_PLAIN, 6, 4, 0, 0, 0, nullptr},
        {"from three curves, nine points", MESH_FROM_CURVES, 9, 0, 3, 0, 0, "3 3"},
        {"from three curves, ten points", MESH_FROM_CURVES, 10, 0, 3, 0, 0, nullptr},
        {"from curves without curves", MESH_FROM_CURVES, 9, 0, 0, 0, 0, nullptr},
        {"grid, stored doubles truncated", MESH_FROZEN_GRID, 6, 0, 0, 2.9, 3.2, "2 3"},
        {"grid larger than its points", MESH_FROZEN_GRID, 6, 0, 0, 3, 3, nullptr},
        {"grid without rows", MESH_FROZEN_GRID, 0, 0, 0, 0, 5, nullptr},
        {"grid of a NaN", MESH_FROZEN_GRID, 4, 0, 0, std::nan(""), 2, nullptr},
        {"extruded", MESH_EXTRUDED, 4, 0, 0, 2, 2, nullptr},
    };
    for (const Case& c : cases) {
        document->model->Clear(1);
        AddMesh(c.what, c.subType, c.points, c.defPoints, c.curves, c.rows, c.columns);
        if (c.grid == nullptr) {
            // A model of no mesh the file takes is refused before a file is made.
            std::filesystem::remove(dir.file("m.qm"));
            messages.clear();
            EXPECT_EQ(qm_WriteFile(dir.file("m.qm"), Layout(QM_FORMAT_QUAD)), 0) << c.what;
            EXPECT_FALSE(std::filesystem::exists(dir.file("m.qm"))) << c.what;
            ASSERT_EQ(messages.size(), 1u) << c.what;
            EXPECT_NE(messages[0].find(dir.file("m.qm")), std::string::npos) << messages[0];
            continue;
        }
        const std::vector<std::string> lines = Lines(Written(Layout(QM_FORMAT_QUAD)));
        ASSERT_EQ(lines.size(), 2u + c.points) << c.what;
        EXPECT_EQ(lines[0], c.what);
        EXPECT_EQ(lines[1], c.grid) << c.what;
    }
}

// Every number reads as printf writes it: ties rounded to even, negatives
// that round to zero keeping their sign, large and tiny magnitudes.
TEST_F(QuadMeshTest, NumbersAreThoseOfPrintf) {
    std::vector<float> values = {
        0.0f,     -0.0f, 0.001953125f,      0.005859375f,          -0.001953125f, 1e-20f,
        -1e-20f,  0.5f,  123456.789f,       -98765.4321f,          3.0e9f,        1.5e12f,
        -2.5e15f, 1e38f, 0.00006103515625f, 7.450580596923828e-09f};
    std::mt19937 random(7);
    for (int i = 0; i < 3000; ++i) {
        const float mantissa = std::uniform_real_distribution<float>(-1.0f, 1.0f)(random);
        values.push_back(std::ldexp(mantissa, std::uniform_int_distribution<int>(-40, 50)(random)));
    }
    auto* mesh = new MeshClass();
    std::vector<DPt3D> points;
    for (float v : values)
        points.emplace_back(v, -v, v * 0.5f);
    mesh->TakeArrays(std::vector<DPt3D>(points), {}, {});
    mesh->Flags().subType = MESH_FROZEN_GRID;
    mesh->Fields().curveCount = 1;
    mesh->Fields().pointsPerCurve = static_cast<double>(points.size());
    mesh->SetName("Numbers");
    mesh->Flags().layer = document->layers->GetCurrentIndex();
    document->model->Append(mesh);
    const std::vector<std::string> quad = Lines(Written(Layout(QM_FORMAT_QUAD)));
    const std::vector<std::string> panel = Lines(Written(Layout(QM_FORMAT_PANEL)));
    ASSERT_EQ(quad.size(), 2 + points.size());
    ASSERT_EQ(panel.size(), 3 + 3 + points.size() + 1);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const DPt3D& p = points[i];
        char expected[256];
        std::snprintf(expected, sizeof expected, "%16.8f %16.8f %16.8f", double{p.x}, double{p.y},
                      double{p.z});
        EXPECT_EQ(quad[2 + i], expected) << values[i];
        std::snprintf(expected, sizeof expected, "%10.4f %10.4f %10.4f", double{p.x}, double{p.y},
                      double{p.z});
        EXPECT_EQ(panel[6 + i], expected) << values[i];
    }
}

TEST_F(QuadMeshTest, ThirdLayoutWritesAnEmptyFileEvenWithTheHeaderBox) {
    AddMesh("Plate", MESH_FROZEN_GRID, 4, 0, 0, 2, 2);
    EXPECT_EQ(Written(Layout(QM_FORMAT_NONE, true)), "");
}

TEST_F(QuadMeshTest, NumbersIgnoreACommaDecimalLocale) {
    CommaLocale comma;
    if (!comma.Active())
        GTEST_SKIP() << "no comma-decimal locale";
    AddMesh("Plate", MESH_PLAIN, 4, 4);
    EXPECT_EQ(Lines(Written(Layout(QM_FORMAT_QUAD)))[3],
              "      1.00000000       2.00000000       0.50000000");
    EXPECT_EQ(Lines(Written(Layout(QM_FORMAT_PANEL)))[7], "    1.0000     2.0000     0.5000");
}

TEST_F(QuadMeshTest, FilterExportsTheSelectionAndLeavesItAsItWas) {
    MeshClass* first = AddMesh("First", MESH_PLAIN, 4, 4);
    AddMesh("Second", MESH_PLAIN, 4, 4);
    MeshClass* third = AddMesh("Third", MESH_PLAIN, 4, 4);
    first->Flags().SetSelected(1);
    third->Flags().SetSelected(1);
    kelMeshFilterC filter(nullptr, 0, nullptr);
    filter.quadFormat = QM_FORMAT_QUAD;
    filter.scopeFlag = 1;
    ASSERT_EQ(filter.Export(Spec("m.qm")), 1);
    std::vector<std::string> names;
    for (const std::string& line : Lines(ReadFileBytes(dir.file("m.qm"))))
        if (!line.empty() && line[0] != ' ' && line.find(' ') == std::string::npos)
            names.push_back(line);
    EXPECT_EQ(names, (std::vector<std::string>{"First", "Third"}));
    std::vector<uint8_t> selected;
    for (EntListElement* e = document->model->GetHead(); e != nullptr; e = e->Next())
        selected.push_back(e->GetEntity()->Flags().IsSelected());
    EXPECT_EQ(selected, (std::vector<uint8_t>{1, 0, 1}));

    filter.scopeFlag = 0;
    ASSERT_EQ(filter.Export(Spec("m.qm")), 1);
    EXPECT_EQ(Lines(ReadFileBytes(dir.file("m.qm"))).size(), 3u * 6u) << "every mesh";
    EXPECT_EQ(filter.Import(nullptr), 0);
    EXPECT_EQ(filter.GetName(1), nullptr) << "export only";
}

TEST_F(QuadMeshTest, AFileThatCannotBeWrittenAnswersZeroAndLeavesNothing) {
    AddMesh("Plate", MESH_PLAIN, 4, 4);
    EXPECT_EQ(qm_WriteFile(dir.file("missing/m.qm"), Layout(QM_FORMAT_QUAD)), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(dir.file("missing/m.qm")), std::string::npos) << messages[0];
}

// An export that would write no mesh (none in the model, none shown, none
// selected for an export of the selection) makes no file and says why; a
// file already there stays as it was.
TEST_F(QuadMeshTest, AnExportOfNoQuadMeshIsRefusedBeforeTheFileIsMade) {
    struct Case {
        const char* what;
        bool mesh, shown, selectedOnly;
    } cases[] = {
        {"a model of a line only", false, true, false},
        {"a hidden mesh", true, false, false},
        {"nothing selected", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        document->model->Clear(1);
        AddLine(0);
        if (c.mesh)
            AddMesh("Plate", MESH_PLAIN, 4, 4)->Flags().shown = c.shown ? 1 : 0;
        messages.clear();
        const std::string fresh = dir.file("fresh.qm");
        QuadMeshOptions options = Layout(QM_FORMAT_QUAD);
        options.selectedOnly = c.selectedOnly;
        EXPECT_EQ(qm_WriteFile(fresh, options), 0);
        EXPECT_FALSE(std::filesystem::exists(fresh));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find(fresh), std::string::npos) << messages[0];
        kelMeshFilterC filter(nullptr, 0, nullptr);
        filter.scopeFlag = c.selectedOnly ? 1 : 0;
        WriteFileBytes(dir.file("kept.qm"), "the user's file");
        EXPECT_EQ(filter.Export(Spec("kept.qm")), 0);
        EXPECT_EQ(ReadFileBytes(dir.file("kept.qm")), "the user's file");
    }
}

}  // namespace
}  // namespace torvex::test
