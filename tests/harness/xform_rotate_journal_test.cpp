// The Rotate and Mirror tools as a user meets them, in the real program
// through the real event getter: two lines drawn and a real block made,
// everything selected, the "XForm:" palette torn off the Tools palette's
// XForm button, its Rotate button chosen and three points clicked (the
// centre at the first line's start, the start at its end, the end at the
// second line's start), then its Mirror button chosen and, with Control
// held, two points clicked for the mirror line (the default way: a line
// perpendicular to the work plane); the document saved and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>

#include "modeling/acis/acisgei_measure.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/filetypes.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_open.h"
#include "modeling/main/program_services.h"
#include "tests/harness/harness_protocol.h"
#include "tests/harness/harness_runner.h"
#include "tests/harness/harness_solids.h"
#include "tests/harness/harness_tools.h"
#include "tests/harness/journal_builder.h"

namespace torvex::test {
namespace {

// The Tools palette's XForm button; the XForm palette's Rotate and Mirror
// buttons once it is torn off (30 x 24 buttons in one row).
constexpr int kXFormButtonX = 17;
constexpr int kXFormButtonY = 300;
constexpr int kRotateButtonX = 45;
constexpr int kMirrorButtonX = 105;
constexpr int kScaleButtonX = 75;
constexpr int kPaletteButtonY = 12;
constexpr int kControlKey = 0x11;
constexpr int kFileMenu = 129;
constexpr int kSaveAsItem = 6;
constexpr int kExitItem = 22;

using Line = std::array<double, 6>;
using P2 = std::array<double, 2>;

Line LineOf(const std::vector<double>& values) {
    Line l{};
    for (size_t i = 0; i < 6 && i < values.size(); ++i)
        l[i] = values[i];
    return l;
}

std::vector<Line> LinesOf(const HarnessSnapshot& s) {
    std::vector<Line> out;
    for (const auto& values : s.lines)
        out.push_back(LineOf(values));
    return out;
}

void ExpectSameLines(std::vector<Line> got, std::vector<Line> want) {
    ASSERT_EQ(got.size(), want.size());
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    for (size_t i = 0; i < got.size(); ++i)
        for (int k = 0; k < 6; ++k)
            EXPECT_NEAR(got[i][k], want[i][k], 1e-9) << "line " << i << " value " << k;
}

// A plane map of the XY plane (z stays): p -> o + R (p - o), R a 2 x 2 matrix.
struct PlaneMap {
    P2 o{0, 0};
    double r[2][2] = {{1, 0}, {0, 1}};
    P2 operator()(const P2& p) const {
        const double x = p[0] - o[0];
        const double y = p[1] - o[1];
        return {o[0] + r[0][0] * x + r[0][1] * y, o[1] + r[1][0] * x + r[1][1] * y};
    }
    Line operator()(const Line& l) const {
        const P2 a = (*this)(P2{l[0], l[1]});
        const P2 b = (*this)(P2{l[3], l[4]});
        return {a[0], a[1], l[2], b[0], b[1], l[5]};
    }
};

// The turn about o carrying the direction o->from onto o->to.
PlaneMap Turn(const P2& o, const P2& from, const P2& to) {
    const double a = std::atan2(to[1] - o[1], to[0] - o[0]) - std::atan2(from[1] - o[1], from[0] - o[0]);
    PlaneMap m;
    m.o = o;
    m.r[0][0] = std::cos(a);
    m.r[0][1] = -std::sin(a);
    m.r[1][0] = std::sin(a);
    m.r[1][1] = std::cos(a);
    return m;
}

// The reflection in the line through a and b.
PlaneMap Reflect(const P2& a, const P2& b) {
    const double len = std::hypot(b[0] - a[0], b[1] - a[1]);
    const double ux = (b[0] - a[0]) / len;
    const double uy = (b[1] - a[1]) / len;
    PlaneMap m;
    m.o = a;
    m.r[0][0] = 2 * ux * ux - 1;
    m.r[0][1] = 2 * ux * uy;
    m.r[1][0] = 2 * ux * uy;
    m.r[1][1] = 2 * uy * uy - 1;
    return m;
}

// The box of the harness's block (0..4, 0..2, 0..1) mapped.
std::array<double, 6> BoxOf(const std::vector<PlaneMap>& maps) {
    std::array<double, 6> box = {1e300, 1e300, 0, -1e300, -1e300, 1};
    for (double x : {0.0, 4.0})
        for (double y : {0.0, 2.0}) {
            P2 p{x, y};
            for (const PlaneMap& m : maps)
                p = m(p);
            box[0] = std::min(box[0], p[0]);
            box[1] = std::min(box[1], p[1]);
            box[3] = std::max(box[3], p[0]);
            box[4] = std::max(box[4], p[1]);
        }
    return box;
}

std::vector<std::array<double, 6>> SortedBoxes(std::vector<std::array<double, 6>> boxes) {
    std::sort(boxes.begin(), boxes.end());
    return boxes;
}

void ExpectSameBoxes(const std::vector<std::array<double, 6>>& got,
                     const std::vector<std::array<double, 6>>& want, double tolerance) {
    const auto g = SortedBoxes(got);
    const auto w = SortedBoxes(want);
    ASSERT_EQ(g.size(), w.size());
    for (size_t i = 0; i < g.size(); ++i)
        for (int k = 0; k < 6; ++k)
            EXPECT_NEAR(g[i][k], w[i][k], tolerance) << "solid " << i << " value " << k;
}

class XFormRotateJournal : public ::testing::Test {
  protected:
    HarnessResult Play(const std::string& name, const JournalBuilder& journal) {
        HarnessRun run;
        run.play = runner_.Document(name);
        EXPECT_TRUE(journal.WriteTo(run.play));
        run.startTool = HARNESS_TOOL_TWO_POINTS;
        run.limitMs = 60000;
        return runner_.Run(run);
    }
    static JournalBuilder TwoLines() {
        JournalBuilder j(HARNESS_DRAWING_WINDOW);
        j.Click(100, 100).Click(300, 200).Click(100, 300).Click(300, 400).Escape().Wait(50);
        return j;
    }
    static std::vector<std::array<double, 6>> ReportedBoxes(const HarnessResult& r) {
        // The last report of the solids: the lines after the last snapshot's start.
        std::vector<std::array<double, 6>> boxes;
        for (const std::string& line : r.report) {
            if (line.rfind("snapshot", 0) == 0 ||
                line.rfind(std::string(HARNESS_REPORT_SOLID_BUILDS) + " ", 0) == 0)
                continue;
            if (line.rfind(std::string(HARNESS_REPORT_SOLID) + " ", 0) != 0)
                continue;
            std::istringstream in(line.substr(std::string(HARNESS_REPORT_SOLID).size() + 1));
            int subType = 0;
            std::array<double, 6> box{};
            in >> subType >> box[0] >> box[1] >> box[2] >> box[3] >> box[4] >> box[5];
            boxes.push_back(box);
        }
        return boxes;
    }

    HarnessRunner runner_;
};

TEST_F(XFormRotateJournal, RotateByThreePointsThenMirrorACopyOfLinesAndASolidAndTheDocumentKeepsThem) {
    JournalBuilder drawn = TwoLines();
    drawn.MenuCommand(kFileMenu, kSaveAsItem).MenuCommand(kFileMenu, kExitItem);
    const HarnessResult reference = Play("lines.jrn", drawn);
    ASSERT_TRUE(reference.Ok()) << reference.Describe();
    const std::vector<Line> lines = LinesOf(reference.Last());
    ASSERT_EQ(lines.size(), 2u) << reference.Describe();
    const Line lineA = lines[0];
    const Line lineB = lines[1];
    for (const Line& l : lines)
        ASSERT_TRUE(std::abs(l[2]) < 1e-12 && std::abs(l[5]) < 1e-12)
            << "the lines lie in the work plane z = 0";
    const P2 a0{lineA[0], lineA[1]};
    const P2 a1{lineA[3], lineA[4]};
    const P2 b0{lineB[0], lineB[1]};

    JournalBuilder journal = TwoLines();
    journal.MenuCommand(HARNESS_MENU, HARNESS_MENU_SOLID_BLOCK)
        .MenuCommand(HARNESS_MENU, HARNESS_MENU_SELECT_ALL)
        .Wait(50)
        // Press the XForm button and drag into the drawing: its palette tears off.
        .Window(HARNESS_TOOLS_WINDOW)
        .Press(kXFormButtonX, kXFormButtonY)
        .Wait(30)
        .Window(HARNESS_DRAWING_WINDOW)
        .Move(500, 200, 1)
        .Wait(30)
        .Move(600, 220, 1)
        .Wait(30)
        .Move(620, 240, 1)
        .Wait(30)
        .Release(620, 240)
        .Wait(50)
        .Move(620, 241)
        .Move(620, 242)
        .Wait(100)
        // Rotate, by three points.
        .Window(HARNESS_XFORM_PALETTE_WINDOW)
        .Click(kRotateButtonX, kPaletteButtonY)
        .Wait(100)
        .Window(HARNESS_DRAWING_WINDOW)
        .Wait(1000)
        .Click(100, 100)
        .Wait(50)
        .Click(300, 200)
        .Wait(50)
        .Click(100, 300)
        .Wait(50)
        .Move(400, 400)
        .Wait(1000)
        // Mirror, a copy in the plane through the line of two points.
        .Window(HARNESS_XFORM_PALETTE_WINDOW)
        .Click(kMirrorButtonX, kPaletteButtonY)
        .Wait(100)
        .Window(HARNESS_DRAWING_WINDOW)
        .Wait(1000)
        .KeyDown(kControlKey)
        .Wait(50)
        .Click(100, 100)
        .Wait(50)
        .Click(300, 200)
        .Wait(50)
        .Move(400, 400)
        .Wait(50)
        .KeyUp(kControlKey)
        .Wait(50)
        .MenuCommand(kFileMenu, kSaveAsItem)
        .MenuCommand(kFileMenu, kExitItem);
    const HarnessResult r = Play("rotate_mirror.jrn", journal);
    ASSERT_TRUE(r.Ok()) << r.Describe();

    const PlaneMap turn = Turn(a0, a1, b0);
    const PlaneMap mirror = Reflect(a0, a1);
    const HarnessSnapshot saved = r.Last();
    EXPECT_EQ(saved.undo, (std::vector<std::string>{HARNESS_TOOL_UNDO_NAME, HARNESS_TOOL_UNDO_NAME,
                                                    HARNESS_SOLID_UNDO_NAME, "Rotate", "Mirror"}))
        << r.Describe();
    const std::vector<Line> want = {turn(lineA), turn(lineB), mirror(turn(lineA)), mirror(turn(lineB))};
    ExpectSameLines(LinesOf(saved), want);
    const std::vector<std::array<double, 6>> wantBoxes = {BoxOf({turn}), BoxOf({turn, mirror})};
    std::vector<std::array<double, 6>> reported = ReportedBoxes(r);
    ASSERT_GE(reported.size(), 2u) << r.Describe();
    reported.erase(reported.begin(), reported.end() - 2);
    ExpectSameBoxes(reported, wantBoxes, 1e-6);

    // Read back: the four lines and the two solids.
    ASSERT_FALSE(r.savedPath.empty());
    AppSettingsScope app;
    ASSERT_TRUE(app.Ok());
    program_InstallServices();
    DocModel document;
    DOC_BindDocument(&document);
    FileSpec spec;
    spec.SetPath(r.savedPath);
    ASSERT_EQ(DOC_ImportNative(spec, FILETYPE_NATIVE, DOC_READ_OPEN), 1);
    std::vector<Line> read;
    std::vector<std::array<double, 6>> readBoxes;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity == nullptr || entity->Flags().DeleteState() != ENT_LIVE)
            continue;
        if (entity->Type() == ENT_LINE) {
            Line l{};
            for (int i = 0; i < 2; ++i) {
                const Pt3D p = entity->RefPts(i);
                l[3 * i] = p.x;
                l[3 * i + 1] = p.y;
                l[3 * i + 2] = p.z;
            }
            read.push_back(l);
        } else if (SolidClass* solid = solid_Of(entity)) {
            if (!solid->Body())
                EXPECT_EQ(solid->Update(), 1);
            Pt3D min(ENT_FAR_LIMIT, ENT_FAR_LIMIT, ENT_FAR_LIMIT),
                max(-ENT_FAR_LIMIT, -ENT_FAR_LIMIT, -ENT_FAR_LIMIT);
            GEI_GetBodyExtents(solid, 0, &min, &max);
            readBoxes.push_back({min.x, min.y, min.z, max.x, max.y, max.z});
        }
    }
    DOC_BindDocument(nullptr);
    program_RemoveServices();
    ExpectSameLines(read, want);
    ExpectSameBoxes(readBoxes, wantBoxes, 1e-6);
}

// Scale by three points through the palette: the centre at the first line's
// start, the reference at its end, the target at the second line's start;
// then 2 typed on the edit bar replaces that scale by one by 2 about the same
// centre, in the same single command.
TEST_F(XFormRotateJournal, ScaleByThreePointsThenATypedFactorReplacesTheScale) {
    JournalBuilder drawn = TwoLines();
    drawn.MenuCommand(kFileMenu, kSaveAsItem).MenuCommand(kFileMenu, kExitItem);
    const HarnessResult reference = Play("lines.jrn", drawn);
    ASSERT_TRUE(reference.Ok()) << reference.Describe();
    const std::vector<Line> lines = LinesOf(reference.Last());
    ASSERT_EQ(lines.size(), 2u) << reference.Describe();
    const Line lineA = lines[0];
    const Line lineB = lines[1];
    const double d1 = std::hypot(lineA[3] - lineA[0], lineA[4] - lineA[1]);
    const double d2 = std::hypot(lineB[0] - lineA[0], lineB[1] - lineA[1]);
    ASSERT_GT(d1, 1e-6);

    JournalBuilder journal = TwoLines();
    journal.MenuCommand(HARNESS_MENU, HARNESS_MENU_SELECT_ALL)
        .Wait(50)
        .Window(HARNESS_TOOLS_WINDOW)
        .Press(kXFormButtonX, kXFormButtonY)
        .Wait(30)
        .Window(HARNESS_DRAWING_WINDOW)
        .Move(500, 200, 1)
        .Wait(30)
        .Move(600, 220, 1)
        .Wait(30)
        .Move(620, 240, 1)
        .Wait(30)
        .Release(620, 240)
        .Wait(50)
        .Move(620, 241)
        .Move(620, 242)
        .Wait(100)
        .Window(HARNESS_XFORM_PALETTE_WINDOW)
        .Click(kScaleButtonX, kPaletteButtonY)
        .Wait(100)
        .Window(HARNESS_DRAWING_WINDOW)
        .Wait(1000)
        .Click(100, 100)
        .Wait(50)
        .Click(300, 200)
        .Wait(50)
        .Click(100, 300)
        .Wait(50)
        .Move(400, 400)
        .Wait(50)
        .MenuCommand(kFileMenu, kSaveAsItem)
        .Key('2')
        .Enter()
        .Wait(50)
        .MenuCommand(kFileMenu, kSaveAsItem)
        .MenuCommand(kFileMenu, kExitItem);
    const HarnessResult r = Play("scale.jrn", journal);
    ASSERT_TRUE(r.Ok()) << r.Describe();
    ASSERT_GE(r.snapshots.size(), 2u) << r.Describe();
    auto scaled = [&](const Line& l, double f) {
        Line out = l;
        for (int i = 0; i < 2; ++i)
            for (int k = 0; k < 2; ++k)
                out[3 * i + k] = lineA[k] + f * (l[3 * i + k] - lineA[k]);
        return out;
    };
    const HarnessSnapshot byPoints = r.snapshots[0];
    EXPECT_EQ(byPoints.undo,
              (std::vector<std::string>{HARNESS_TOOL_UNDO_NAME, HARNESS_TOOL_UNDO_NAME, "Scale"}))
        << r.Describe();
    ExpectSameLines(LinesOf(byPoints), {scaled(lineA, d2 / d1), scaled(lineB, d2 / d1)});
    const HarnessSnapshot typed = r.snapshots[1];
    EXPECT_EQ(typed.undo, (std::vector<std::string>{HARNESS_TOOL_UNDO_NAME, HARNESS_TOOL_UNDO_NAME, "Scale"}))
        << r.Describe();
    ExpectSameLines(LinesOf(typed), {scaled(lineA, 2), scaled(lineB, 2)});
}

}  // namespace
}  // namespace torvex::test
