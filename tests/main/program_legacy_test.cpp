// The family's legacy files under the program's wiring: File > Import of a
// drawing through the legacy filter brings its lines, arcs, ellipses, points,
// layers and named views in as one undo step; a damaged file is named in one
// message and leaves the model, the layers and the history as they were, and
// the next import works; objects holding numbers beyond the model's range are
// left out and named, and the rest saves and opens again; a model exported and
// imported again is the same model, its drawing views of copies included.
#include <stdlib.h>
#include <sys/stat.h>

#include <QApplication>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "modeling/acis/queries/body_check.h"
#include "modeling/acis/queries/measure.h"
#include "modeling/base/filetypes.h"
#include "modeling/cad_entities/curves/acurve.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/conic.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/groups/group.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/symbols/symbol.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/display/view/view.h"
#include "modeling/filedialogs/filedlg_requests.h"
#include "modeling/files/doc_exchange.h"
#include "modeling/files/doc_layout.h"
#include "modeling/files/doc_save.h"
#include "modeling/files/legacy/legacy_export.h"
#include "modeling/files/legacy/legacy_import.h"
#include "modeling/menus/menu_bars.h"
#include "modeling/shell/app_menu.h"
#include "modeling/undo/undolist.h"
#include "pickerapp/picker_protocol.h"
#include "tests/files/legacy/legacy_writer.h"
#include "tests/main/impexp_answer.h"
#include "tests/main/program_doc_fixture.h"
#include "tests/support/qt_app.h"

namespace torvex::test {
namespace {

// Item number that Import sends with MENUID_FILE, so these tests enter through the menu dispatcher
// and not through the reader's own functions.
constexpr int16_t kImport = 9;

// Two layers, a line on each, a third layer without objects, an arc of each kind, an ellipse with skew axes,
// two point records, a chain of three points and two named views.
std::vector<uint8_t> Drawing() {
    // Layers are referred to by their position in this list, so the order of the pushes matters: a
    // record with layer 1 lands on "Walls", and no record here names index 2, which leaves "Empty"
    // without objects.
    LegacyWriter w;
    w.stream().layers.push_back({"Base", 2, 0});
    w.stream().layers.push_back({"Walls", 0, 0});
    w.stream().layers.push_back({"Empty", 0, 0});
    w.stream().views.push_back({"Detail", 0, Pt3D(0, 0, 0), Pt3D(0, 0, 10), Pt3D(0, 1, 0)});
    w.stream().views.push_back({"Corner", 0, Pt3D(0, 0, 0), Pt3D(5, 5, 5), Pt3D(0, 0, 1)});
    // The 9 is the number of records the callback writes: two lines, three arcs, an ellipse, two
    // points and a chain. Change it together with the callback. The nine records become ten
    // entities, because the chain turns into two lines; the tests below count on that ten.
    w.Body({{"Level 1", 9, [](LegacyStream& s) {
                 WriteLine(s, Pt3D(0, 0, 0), Pt3D(4, 0, 0));
                 LegacyHeaderRec walls;
                 walls.layer = 1;
                 walls.colour = 1;
                 WriteLine(s, Pt3D(0, 1, 0), Pt3D(4, 1, 0), walls);
                 LegacyArcRec arc;
                 arc.center = Pt3D(10, 0, 0);
                 arc.start = Pt3D(12, 0, 0);
                 arc.end = Pt3D(10, 2, 0);
                 arc.inPlane = Pt3D(0, 1, 0);  // normal (0, 0, 1)
                 arc.fifth = arc.start;
                 WriteRecord(s, LEGACY_CLASS_ARC, arc, LegacyRec_ArcFields);
                 // Only centre, start and end are rewritten for the next two arcs. They keep the
                 // in-plane vector and the fifth point of the first one, so all three share the
                 // normal and the radius of 2 and differ in their centre's y: 0, 10 and 20.
                 arc.center = Pt3D(10, 10, 0);  // the same quarter through three points and as a tangent arc
                 arc.start = Pt3D(12, 10, 0);
                 arc.end = Pt3D(10, 12, 0);
                 WriteRecord(s, LEGACY_CLASS_ARC3PT, arc, LegacyRec_ArcFields);
                 arc.center = Pt3D(10, 20, 0);
                 arc.start = Pt3D(12, 20, 0);
                 arc.end = Pt3D(10, 22, 0);
                 WriteRecord(s, LEGACY_CLASS_ARCTAN, arc, LegacyRec_ArcFields);
                 LegacyEllipseRec ellipse;
                 const double a = 89.0 * M_PI / 180.0;
                 // The matrix is row by row and its columns carry the meaning: (3, 0) is one axis,
                 // (cos 89°, sin 89°) the other with length 1, and (20, 0) the centre. One degree
                 // off a right angle is enough to make the axes skew, which is what the subtype
                 // check in the import test depends on.
                 const double m[9] = {3, std::cos(a), 20, 0, std::sin(a), 0, 0, 0, 0};
                 std::memcpy(ellipse.matrix, m, sizeof m);
                 // Angles are in radians here, so this end value makes the ellipse a full turn.
                 ellipse.angles[1] = 2 * M_PI;
                 WriteRecord(s, LEGACY_CLASS_ELLIPSE, ellipse, LegacyRec_EllipseFields);
                 for (double x : {30.0, 31.0}) {
                     LegacyPointRec p;
                     p.position = Pt3D(x, 0, 0);
                     WriteRecord(s, LEGACY_CLASS_POINT, p, LegacyRec_PointFields);
                 }
                 LegacyChainRec chain;
                 // Nine numbers are three points, (0,5,0), (1,5,0) and (1,6,0), and a chain of
                 // three points arrives as two separate lines.
                 chain.coordinates = {0, 5, 0, 1, 5, 0, 1, 6, 0};
                 WriteRecord(s, LEGACY_CLASS_CHAIN, chain, LegacyRec_ChainFields);
             }}});
    return w.Finish();
}

// Three paragraphs stacked by their heights, a text centred in a box 10 wide
// at 30 degrees, a group turning its line a quarter about Z and moving it 5
// along X, and the symbols A, B and C of the library with one instance each.
std::vector<uint8_t> Annotated() {
    LegacyWriter w;
    const double a = 30.0 * M_PI / 180.0;
    // Six records again have to match the callback: two texts, one group and three instances. The
    // paragraphs inside a text and the line inside the group are not counted.
    w.Body({{"Level 1", 6, [a](LegacyStream& s) {
                 // The paragraphs hang down from y = 100, each by its own height: 100 - 2 = 98, 98
                 // - 3 = 95, 95 - 4 = 91. Unequal heights make a reader that steps by one common
                 // height fail the position checks.
                 WriteText(s, Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 100, 0), 0.0,
                           {{"two", 2.0}, {"five", 3.0}, {"nine", 4.0}});
                 WriteText(s, Pt3D(std::cos(a), std::sin(a), 0), Pt3D(-std::sin(a), std::cos(a), 0),
                           Pt3D(50, 50, 0), 10.0, {{"mid", 1.0, 2}});
                 // Three rows of four, with the move in the last column: x' = -y + 5, y' = x, z' =
                 // z. The group's line from (1,0,0) to (2,0,0) therefore ends up from (5,1,0) to
                 // (5,2,0).
                 const double turn[12] = {0, -1, 0, 5, 1, 0, 0, 0, 0, 0, 1, 0};
                 WriteGroup(
                     s, 1, [](LegacyStream& g) { WriteLine(g, Pt3D(1, 0, 0), Pt3D(2, 0, 0)); }, turn);
                 // An instance names its symbol by its index in the library, which is written only
                 // afterwards, so the loop has to cover the same three entries in the same order:
                 // 0 is A, 1 is B, 2 is C.
                 for (int32_t index = 0; index < 3; ++index)
                     WriteInstance(s, index, Pt3D(20.0 * index, -20, 0), Pt3D(1, 1, 1));
             }}});
    std::vector<LegacySymbolDef> library;
    for (const char* name : {"A", "B", "C"})
        library.push_back(
            {name, 1, [](LegacyStream& g) { WriteLine(g, Pt3D(0, 0, 0), Pt3D(1, 1, 0)); }, Pt3D()});
    // The order of these steps is fixed. The library goes into the stream before Finish turns the
    // stream into bytes, and its offset is known only once it has been written, so it is patched
    // into the finished bytes last.
    const size_t offset = WriteSymbolLibrary(w.stream(), library);
    std::vector<uint8_t> file = w.Finish();
    PatchSymbols(file, offset);
    return file;
}

// Opening truncates, so a test may write the same path once per case. Binary mode keeps the bytes
// as given, and the temporary stream is closed at the end of the statement, so the whole file is
// on disk before an import opens it. An empty vector gives an empty file.
void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Fixture that drives File > Import without a user: the file picker is a separate program told its
// answer through an environment variable, the import dialog is answered in advance, and undo steps
// go to a list owned by the fixture, so each test starts with an empty history.
class ProgramLegacy : public ProgramDocFixture {
  protected:
    // The application lives to the end of the run: the dialogs' windows
    // leave thread data that a destroyed application would free too late.
    static void SetUpTestSuite() { QtApp(); }
    void SetUp() override {
        // The base fixture comes first, because the temporary directory and the document used
        // below are its members.
        ProgramDocFixture::SetUp();
        const std::string runtime = dir.file("run");
        // The XDG rules want a runtime directory that only its owner can enter, hence mode 0700.
        // One below the test's own directory makes the run independent of whether the machine has
        // such a directory.
        mkdir(runtime.c_str(), 0700);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        win_SetFilePickerPath(TORVEX_FILPICK_PATH);
        // From here on the undo functions work on the fixture's list, which is what lets the tests
        // count the steps of one import.
        undo_SetCurrent(&history);
    }
    // Takes back what SetUp and Import made global, before the base fixture ends. The current undo
    // list must be let go here, since it points at a member that is destroyed with the fixture.
    void TearDown() override {
        undo_SetCurrent(nullptr);
        win_SetFilePickerPath("");
        unsetenv(kPickerAnswerVariable);
        ProgramDocFixture::TearDown();
    }
    // Both answers have to be in place before the menu command, because the picker and the dialog
    // run inside it. When the command returns the import is over, and callers look at the model
    // and at messages straight away. The dialog's answer depends on the file's extension.
    void Import(const std::string& path) {
        setenv(kPickerAnswerVariable, path.c_str(), 1);
        AnswerImportExport(ExtensionOf(path));
        app_DoMenuCommand(MENUID_FILE, kImport);
    }
    // The live entities of the model, by kind.
    struct Counts {
        // An entity of a kind without a counter of its own still counts in all, so comparing two
        // Counts also notices an unexpected extra object.
        int lines = 0, arcs = 0, ellipses = 0, points = 0, all = 0;
        bool operator==(const Counts&) const = default;
    };
    static Counts Count() {
        Counts c;
        for (EntData* e : Entities(ModelList)) {
            // Entities taken out by an undo can still be in the list, marked by their delete
            // state. Without this test the counts after an undo would include them.
            if (e->Flags().deleteState != ENT_LIVE)
                continue;
            ++c.all;
            // Each cast is tested on its own and adds 0 or 1.
            c.lines += dynamic_cast<LineClass*>(e) != nullptr;
            c.arcs += dynamic_cast<CircleClass*>(e) != nullptr;
            c.ellipses += dynamic_cast<EllipseClass*>(e) != nullptr;
            c.points += dynamic_cast<PointClass*>(e) != nullptr;
        }
        return c;
    }
    static std::string LayerOf(EntData* e) {
        // The buffer starts zeroed, so the answer is an empty string if no name is written into
        // it.
        char name[256] = {};
        entapi_GetLayerName(nullptr, e, name, sizeof name);
        return name;
    }
    // Counts instead of just finding, so that a view brought in twice fails the checks for exactly
    // 1.
    static int NamedViews(const char* name) {
        int n = 0;
        for (EntData* e : Entities(ViewList))
            if (auto* view = dynamic_cast<ViewClass*>(e))
                n += std::strcmp(view->GetViewName(), name) == 0;
        return n;
    }
    UndoList history;
};

TEST_F(ProgramLegacy, ADrawingComesInThroughFileImportAsOneUndoStep) {
    // A line that was there before the import. Appending it directly records no undo step, so the
    // history count of 1 below belongs to the import alone, and the line must survive the undo.
    const Pt3D ends[2] = {{-1, 0, 0}, {-1, 5, 0}};
    auto* before = new LineClass(ends, 2);
    before->Flags().layer = document->layers->GetCurrentIndex();
    before->Flags().shown = 1;
    ModelList->Append(before);
    const std::string path = dir.file("drawing.trk");
    Write(path, Drawing());
    Import(path);
    EXPECT_TRUE(messages.empty()) << messages.front();
    const Counts c = Count();
    EXPECT_EQ(c.lines, 5);  // the one there, two lines and the chain's two
    EXPECT_EQ(c.arcs, 3);
    // Each arc is the quarter from its start counterclockwise to its end.
    for (EntData* e : Entities(ModelList)) {
        auto* arc = dynamic_cast<CircleClass*>(e);
        if (arc == nullptr)
            continue;
        Pt3D center;
        double radius = 0, startAngle = 0, endAngle = 0;
        ASSERT_EQ(entapi_GetArc(nullptr, &center, &radius, &startAngle, &endAngle, arc), 0);
        EXPECT_NEAR(radius, 2.0, 1e-9);
        EXPECT_NEAR(center.x, 10.0, 1e-9);
        // Angles are in degrees. Adding 360 before the remainder handles an arc that passes zero:
        // from 350 to 80 the difference is -270, plus 360 gives 90. An arc read in the wrong
        // direction would give 270 and fail.
        EXPECT_NEAR(std::fmod(endAngle - startAngle + 360.0, 360.0), 90.0, 1e-6) << center.y;
    }
    EXPECT_EQ(c.ellipses, 1);
    EXPECT_EQ(c.points, 2);
    EXPECT_GE(entapi_FindLayer("Base"), 0);
    EXPECT_GE(entapi_FindLayer("Walls"), 0);
    int onWalls = 0;
    for (EntData* e : Entities(ModelList))
        onWalls += LayerOf(e) == "Walls";
    // Just the second line carries layer index 1 in its header; finding more here would mean that
    // a record's layer leaked into the ones after it.
    EXPECT_EQ(onWalls, 1);
    EXPECT_EQ(NamedViews("Detail"), 1);
    EXPECT_EQ(NamedViews("Corner"), 1);
    for (EntData* e : Entities(ModelList)) {
        if (auto* ellipse = dynamic_cast<EllipseClass*>(e)) {
            // The 89 degrees between the axes rule out an ordinary ellipse with perpendicular
            // axes, so the import has to choose the parallelogram form.
            EXPECT_EQ(ellipse->Flags().subType, ELLIPSE_PARALLELOGRAM);
            EXPECT_NEAR(ellipse->GetCenter().x, 20.0, 1e-9);
        }
    }
    EXPECT_LT(entapi_FindLayer("Empty"), 0) << "a layer left empty is not kept";
    EXPECT_EQ(history.CountUndo(), 1);
    undo_Undo(0);
    EXPECT_EQ(Count().all, 1) << "Undo takes the whole import away";
    undo_Redo(0);
    const Counts imported = Count();
    // Eleven is the earlier line plus the ten entities of the drawing: two lines, three arcs, one
    // ellipse, two points and the chain's two lines.
    EXPECT_EQ(imported.all, 11);

    // Saved and opened again: the same kinds, counts and layers.
    ASSERT_EQ(DOC_Save(Spec("plan.tx"), FILETYPE_NATIVE, DOC_SAVE_AS), 1);
    // The model is emptied before the saved file is opened, so the counts compared afterwards can
    // only come from that file.
    document->model->Clear(1);
    messages.clear();
    ASSERT_EQ(FILE_Import(Spec("plan.tx"), FILETYPE_NATIVE, DOC_READ_OPEN), 1)
        << (messages.empty() ? "" : messages.back());
    EXPECT_EQ(Count(), imported);
    EXPECT_GE(entapi_FindLayer("Walls"), 0);
}

TEST_F(ProgramLegacy, TextsGroupsAndSymbolsComeInPlacedAsOneUndoStep) {
    const std::string path = dir.file("annotated.trk");
    Write(path, Annotated());
    Import(path);
    EXPECT_TRUE(messages.empty()) << messages.front();
    // Keyed by the text itself, so two texts with the same words would fall together and the size
    // check for 4 would fail.
    std::map<std::string, Pt3D> texts;
    const TextClass* centred = nullptr;
    int definitions = 0;
    std::vector<std::string> instances;
    const GroupClass* group = nullptr;
    for (EntData* e : Entities(ModelList)) {
        if (e->Flags().deleteState != ENT_LIVE)
            continue;
        if (auto* text = dynamic_cast<TextClass*>(e)) {
            Pt3D at;
            entapi_GetTextPos(nullptr, &at, e);
            texts[text->Text()] = at;
            if (text->Text() == "mid")
                centred = text;
        }
        if (const SymbolClass* symbol = symbol_Of(e)) {
            // Definitions live in the model's list next to their instances, so both turn up in
            // this loop and have to be told apart.
            if (symbol->IsDefinition()) {
                ++definitions;
            } else {
                SymbolClass* definition = nullptr;
                ASSERT_TRUE(symbol_GetDefinition(e, &definition));
                // A std::string must not be built from a null pointer, so a definition without a
                // name is noted as an empty string and then fails the comparison of names.
                instances.push_back(definition->Name() != nullptr ? definition->Name() : "");
            }
        }
        if (auto* g = dynamic_cast<GroupClass*>(e))
            group = g;
    }
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_NEAR(texts["two"].y, 98.0, 1e-6);
    EXPECT_NEAR(texts["five"].y, 95.0, 1e-6);
    EXPECT_NEAR(texts["nine"].y, 91.0, 1e-6);
    ASSERT_NE(centred, nullptr);
    float angle = 0.0f;
    // The text was kept through a const pointer and this call takes a mutable one; the cast only
    // serves to read the angle.
    entapi_GetTextAngle(nullptr, &angle, const_cast<TextClass*>(centred));
    EXPECT_NEAR(angle, 30.0, 1e-4);
    // Centred: moved along its baseline by half of what the box leaves.
    const double shift = (10.0 - centred->GetTextWidth()) / 2.0;
    // The text's position is its baseline start, so the box corner (50, 50) first goes down by the
    // height 1 against the text's up direction, to about (50.5, 49.134), and then along the
    // baseline by the shift. With a text width of 4 the shift would be 3 and the result about
    // (53.098, 50.634).
    const Pt3D expected =
        Pt3D(50, 50, 0) - Pt3D(-0.5, std::sqrt(3.0) / 2, 0) * 1.0 + Pt3D(std::sqrt(3.0) / 2, 0.5, 0) * shift;
    EXPECT_NEAR(texts["mid"].x, expected.x, 1e-6);
    EXPECT_NEAR(texts["mid"].y, expected.y, 1e-6);
    EXPECT_EQ(definitions, 3);
    // The model holds the instances in the reverse of the order in which they were written, and
    // the comparison is exact about it.
    EXPECT_EQ(instances, (std::vector<std::string>{"C", "B", "A"}));
    ASSERT_NE(group, nullptr);
    const std::vector<EntData*> members = group->LiveMembers();
    ASSERT_EQ(members.size(), 1u);
    auto* line = dynamic_cast<LineClass*>(members[0]);
    ASSERT_NE(line, nullptr);
    const Pt3D* ends = line->AccessPts(ENT_PTS_START);
    // The group's transform is already applied to its member: (1,0,0) has become (5,1,0).
    EXPECT_NEAR(ends[0].x, 5.0, 1e-9);
    EXPECT_NEAR(ends[0].y, 1.0, 1e-9);
    EXPECT_NEAR(ends[1].y, 2.0, 1e-9);
    EXPECT_EQ(history.CountUndo(), 1);
    undo_Undo(0);
    EXPECT_EQ(Count().all, 0) << "Undo takes the whole import away";
}

// The point at t of a B-spline of degree p (weights empty: not rational) by
// de Boor's steps over the homogeneous points.
Pt3D DeBoor(int p, const std::vector<Pt3D>& points, const std::vector<double>& weights,
            const std::vector<double>& knots, double t) {
    const int n = static_cast<int>(points.size());
    // Looks for the knot interval that holds t, stepping over repeated knots. With seven points of
    // degree 2 and the knots in thirds, t = 0.5 gives span 4, between 1/3 and 2/3. The limit n - 1
    // keeps t = 1 in the last interval that has a length; without it the search would run into the
    // closing knots.
    int span = p;
    while (span < n - 1 && t >= knots[span + 1])
        ++span;
    std::vector<std::array<double, 4>> d(p + 1);
    for (int j = 0; j <= p; ++j) {
        const Pt3D& q = points[span - p + j];
        const double w = weights.empty() ? 1.0 : weights[span - p + j];
        // Points are multiplied by their weight and carry it as a fourth coordinate, so the
        // rational and the plain curve go through the same steps. Without weights each w is 1 and
        // the division at the end changes nothing.
        d[j] = {q.x * w, q.y * w, q.z * w, w};
    }
    for (int r = 1; r <= p; ++r)
        for (int j = p; j >= r; --j) {
            const int i = span - p + j;
            // The divisor spans at least the interval found above, so it is not zero for a proper
            // knot vector. At t = 0.5 on the knots in thirds each a is 0.5, and the unweighted
            // result is a quarter of point 2, half of point 3 and a quarter of point 4: (3, 1,
            // 0.5) for the test's points.
            const double a = (t - knots[i]) / (knots[i + p + 1 - r] - knots[i]);
            for (int c = 0; c < 4; ++c)
                d[j][c] = (1 - a) * d[j - 1][c] + a * d[j][c];
        }
    return Pt3D(d[p][0] / d[p][3], d[p][1] / d[p][3], d[p][2] / d[p][3]);
}

// Checks the imported curves against an independent evaluation by DeBoor and not against stored
// control points, so the way the model keeps a curve is free as long as its shape and parameter
// are right.
TEST_F(ProgramLegacy, QuadraticSplinesFollowTheirSourceCurves) {
    const std::vector<Pt3D> points = {{0, 0, 0}, {1, 2, 0}, {2, 0, 0}, {3, 2, 1},
                                      {4, 0, 0}, {5, 2, 0}, {6, 0, 2}};
    const std::vector<double> weights = {1, 0.7, 1, 0.5, 1, 0.9, 1};
    // Ten knots for seven points of degree 2 (7 + 2 + 1). The splines are written with order 3,
    // which is the degree plus one, while DeBoor takes the degree.
    const std::vector<double> thirds = {0, 0, 0, 1.0 / 3.0, 1.0 / 3.0, 2.0 / 3.0, 2.0 / 3.0, 1, 1, 1};
    LegacyWriter w;
    w.Body({{"Level 1", 2, [&](LegacyStream& s) {
                 // Written with other knots: the reader gives both the thirds.
                 WriteSpline(s, {3, points, weights, {0, 0, 0, 2, 2, 4, 4, 6, 6, 6}, true});
                 WriteSpline(s, {3, points, {}, {0, 0, 0, 1, 2, 3, 4, 5, 5, 5}});
             }}});
    const std::string path = dir.file("splines.trk");
    Write(path, w.Finish());
    Import(path);
    EXPECT_TRUE(messages.empty()) << messages.front();
    // The class tells the two apart: the rational spline is expected as a kernel curve and the
    // plain one as a B-spline. The flag chooses which source curve to compare with.
    std::vector<std::pair<CurveClass*, bool>> curves;
    for (EntData* e : Entities(ModelList)) {
        if (auto* kernel = dynamic_cast<ACurveClass*>(e))
            curves.emplace_back(kernel, true);
        else if (auto* bspline = dynamic_cast<BSplClass*>(e))
            curves.emplace_back(bspline, false);
    }
    ASSERT_EQ(curves.size(), 2u);
    for (auto [curve, rational] : curves) {
        SCOPED_TRACE(rational ? "rational" : "not rational");
        double worst = 0.0;
        for (int i = 0; i < 50; ++i) {
            // Dividing by 49 puts the 50 samples on both ends as well, so t reaches exactly 0 and
            // 1.
            const double t = i / 49.0;
            Pt3D at;
            ASSERT_EQ(curve->Evaluate(1, t, &at, nullptr), 1);
            const Pt3D source = DeBoor(2, points, rational ? weights : std::vector<double>(), thirds, t);
            worst = std::max(worst, (at - source).Length());
        }
        EXPECT_LT(worst, 1e-9);
    }
}

// Runs one spline whose control points lie on y = x * x and one that zigzags. The third value of
// each case is used twice, as the number of conics and as the number of live entities, so the
// zigzag case expects an import that leaves nothing live and gives no message.
TEST_F(ProgramLegacy, ARationalCubicWithBreakpointsIsKeptAsTheConicItTraces) {
    auto parabola = [](double x) { return Pt3D(x, x * x, 0); };
    std::vector<Pt3D> onParabola, wavy;
    for (int i = 0; i < 6; ++i) {
        onParabola.push_back(parabola(0.4 * i));
        wavy.emplace_back(i, i % 2 == 0 ? 0.0 : 1.5, 0);
    }
    // Six points of order 4 need ten knots; the two inner ones at 0.33 and 0.67 are the
    // breakpoints.
    const std::vector<double> weights(6, 1.0), knots = {0, 0, 0, 0, 0.33, 0.67, 1, 1, 1, 1};
    for (const auto& [what, points, conics] :
         {std::tuple{"on a parabola", onParabola, 1}, std::tuple{"not a conic", wavy, 0}}) {
        SCOPED_TRACE(what);
        LegacyWriter w;
        w.Body({{"Level 1", 1, [&](LegacyStream& s) { WriteSpline(s, {4, points, weights, knots, true}); }}});
        const std::string path = dir.file("conic.trk");
        Write(path, w.Finish());
        Import(path);
        EXPECT_TRUE(messages.empty()) << messages.front();
        std::vector<ConicClass*> found;
        int curves = 0;
        for (EntData* e : Entities(ModelList)) {
            if (e->Flags().deleteState != ENT_LIVE)
                continue;
            ++curves;
            if (auto* conic = dynamic_cast<ConicClass*>(e))
                found.push_back(conic);
        }
        EXPECT_EQ(curves, conics) << "the B-spline it was found on is not kept";
        ASSERT_EQ(static_cast<int>(found.size()), conics);
        for (ConicClass* conic : found) {
            for (double t : {0.0, 0.3, 0.5, 1.0}) {
                Pt3D at;
                ASSERT_EQ(conic->Evaluate(1, t, &at, nullptr), 1);
                // The shape between the ends only has to agree to 1e-2, while the end point below,
                // (2, 4, 0), has to be met to 1e-9.
                EXPECT_NEAR(at.y, at.x * at.x, 1e-2) << t;
            }
            Pt3D end;
            conic->Evaluate(1, 1.0, &end, nullptr);
            EXPECT_NEAR((end - parabola(2.0)).Length(), 0.0, 1e-9);
        }
        // The second case may record no step, so undo is called only if there is one. It takes the
        // conic away again, and the delete state test above then hides it from the next case's
        // count.
        if (history.CountUndo() > 0)
            undo_Undo(0);
    }
}

TEST_F(ProgramLegacy, DimensionsComeInWithTheirKindsPiecesAndStyle) {
    LegacyWriter w;
    w.Body({{"Level 1", 3, [](LegacyStream& s) {
                 LegacyDimensionBase linear{"10"};
                 linear.tolDisplay = 2;
                 WriteLinearDim(s, linear, 4, Pt3D(0, 1, 0), 2);
                 // The '#' divides the text into two pieces and belongs to neither: "R5" is found
                 // in piece 6 and "TYP" in piece 5.
                 WriteRadialDim(s, {"R5#TYP"}, 1);
                 const Pt3D a[8] = {{3, 3, 0},  {10, 0, 0}, {0, 10, 0}, {10, 0, 0},
                                    {0, 10, 0}, {0, 0, 0},  {0, 0, 1},  {1, 0, 0}};
                 WriteAngularDim(s, {"90"}, a);
             }}});
    const std::string path = dir.file("dimensions.trk");
    Write(path, w.Finish());
    Import(path);
    EXPECT_TRUE(messages.empty()) << messages.front();
    std::vector<DimenClass*> dims;
    for (EntData* e : Entities(ModelList))
        if (auto* d = dynamic_cast<DimenClass*>(e); d != nullptr && e->Flags().deleteState == ENT_LIVE)
            dims.push_back(d);
    // The checks below go by index, so they also pin the order of the file: linear, radial,
    // angular.
    ASSERT_EQ(dims.size(), 3u);
    auto* linear = dynamic_cast<HVPDim*>(dims[0]);
    ASSERT_NE(linear, nullptr);
    EXPECT_EQ(linear->Kind(), 78);
    EXPECT_EQ(linear->Style.ToleranceMode, 13);
    EXPECT_EQ(linear->Style.WitnessStart, 0);
    EXPECT_EQ(linear->Style.WitnessEnd, 1);
    EXPECT_EQ(linear->Style.DimLineInside, 1);
    auto* radial = dynamic_cast<RadialDimen*>(dims[1]);
    ASSERT_NE(radial, nullptr);
    EXPECT_EQ(radial->Kind(), 93);
    // ASSERT and not EXPECT, because the next line reads through the pointer and must not be
    // reached if the piece is absent.
    ASSERT_NE(radial->GetPiece(6), nullptr);
    EXPECT_EQ(radial->GetPiece(6)->Text(), "R5");
    ASSERT_NE(radial->GetPiece(5), nullptr);
    EXPECT_EQ(radial->GetPiece(5)->Text(), "TYP");
    EXPECT_NE(dynamic_cast<AngularDimen*>(dims[2]), nullptr);
    EXPECT_EQ(history.CountUndo(), 1);
}

TEST_F(ProgramLegacy, ASheetViewBecomesADrawingViewOfItsLevelOnItsLayer) {
    LegacyWriter w;
    // Gives a callback that writes n horizontal lines from height y upwards. The levels use 0, 10
    // and 20, so an object's y tells which level it came from.
    auto lines = [](int n, double y) {
        return [n, y](LegacyStream& s) {
            for (int i = 0; i < n; ++i)
                WriteLine(s, Pt3D(0, y + i, 0), Pt3D(5, y + i, 0));
        };
    };
    w.Body({{"Plan", 1, lines(1, 0)}, {"Side", 1, lines(1, 10)}, {"Detail", 2, lines(2, 20)}}, {},
           [](LegacyStream& s) {
               int32_t one = 1;
               LegacyStream_Fields(s, "i", {one});
               // The 2 picks the level, counted from zero, so the view shows "Detail", and the
               // layer name "Model 3" counts the same level from one. The pair {2, 3} is a pan
               // that is taken off the frame: 10 - 2 = 8 for the left edge and 40 - 3 = 37 for the
               // top.
               WriteSheet(s, {{"Detail view", {10, 10, 60, 40}, 2, 0, 0.5, {2, 3}}});
           });
    const std::string path = dir.file("sheet.trk");
    Write(path, w.Finish());
    Import(path);
    EXPECT_TRUE(messages.empty()) << messages.front();
    AuxViewClass* view = nullptr;
    for (EntData* e : Entities(ModelList))
        if (AuxViewClass* v = auxview_Of(e))
            view = v;
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(LayerOf(view), "Model 3");
    EXPECT_EQ(view->Flags().subType, AUXVIEW_MODEL);
    EXPECT_DOUBLE_EQ(view->GetScale(), 0.5);
    EXPECT_DOUBLE_EQ(view->Settings().frameMinX, 8.0);
    EXPECT_DOUBLE_EQ(view->Settings().frameMaxY, 37.0);
    kelList copies;
    view->CollectChildren(LINK_AUXVIEW_COPY, &copies);
    // ASSERT, because the loop after it reads the copies one by one. Two matches "Detail" only;
    // the other levels have one line each.
    ASSERT_EQ(copies.GetCount(), 2) << "the copies of the level's two lines";
    for (int32_t i = 0; i < copies.GetCount(); ++i) {
        auto* copy = static_cast<EntData*>(copies.GetAt(i));
        EXPECT_NE(dynamic_cast<LineClass*>(copy), nullptr);
        EXPECT_EQ(LayerOf(copy), "Model 3");
        // Lines at 20 or above rule out copies made from the first two levels.
        EXPECT_GE(copy->AccessPts(ENT_PTS_START)[0].y, 20.0);
    }
    EXPECT_EQ(history.CountUndo(), 1);
    undo_Undo(0);
    EXPECT_EQ(Count().all, 0);
}

// The live entities of the model as a user compares two models: each one's
// kind, layer, owner, name and points (to 1e-9), and a drawing view's frame,
// scale and camera; in model order.
std::string DescribeModel() {
    std::ostringstream out;
    // Ten significant digits, so rounding from the way through a file disappears in the text while
    // a real change stays visible.
    out.precision(10);
    const auto put = [&out](const Pt3D& p) {
        // Turns tiny remainders and negative zero into plain 0. Otherwise "-0" or "1e-17" on one
        // side and "0" on the other would make equal models differ.
        const auto r = [](double v) { return std::abs(v) < 1e-12 ? 0.0 : v; };
        out << " (" << r(p.x) << ' ' << r(p.y) << ' ' << r(p.z) << ')';
    };
    for (EntData* e : Entities(ModelList)) {
        if (e->Flags().deleteState != ENT_LIVE)
            continue;
        char layer[256] = {};
        entapi_GetLayerName(nullptr, e, layer, sizeof layer);
        // An arc's construction kind is not compared: the format keeps its
        // centre, ends and normal, and reads it back as an arc of those.
        const int kind = e->Type() == ENT_CIRCLE ? -1 : int(e->IsSubType());
        // Of the owner only its presence is written, as 0 or 1, so two models may differ in their
        // ids and still describe alike.
        out << e->Type() << '/' << kind << " on '" << layer << "' owned " << (e->Flags().ownerViewId != 0)
            << " name '" << (e->Name() != nullptr ? e->Name() : "") << "'";
        for (int32_t i = 0; i < e->NumDefPts(); ++i)
            put(e->RefPts(i));
        if (AuxViewClass* view = auxview_Of(e)) {
            const AuxViewSettings& v = view->Settings();
            out << " frame " << v.frameMinX << ' ' << v.frameMaxX << ' ' << v.frameMinY << ' ' << v.frameMaxY
                << " scale " << v.scale;
            // A view without a camera writes no camera points, which makes it differ from one that
            // has them instead of reading through null.
            if (const ViewClass* camera = view->Camera()) {
                put(camera->Data().eye);
                put(camera->Data().reference);
                put(camera->Data().up);
            }
            kelList copies;
            view->CollectChildren(LINK_AUXVIEW_COPY, &copies);
            out << " copies " << copies.GetCount();
        }
        out << '\n';
    }
    return out.str();
}

// A model exported as a legacy file and imported into an empty drawing is the
// same model, and so again on the next round: a drawing of curves on two
// layers, and the drawing a legacy file with a sheet view brings (its drawing
// view of copies of the level's objects is written back as that sheet view).
TEST_F(ProgramLegacy, AModelExportedAndImportedAgainIsTheSameModel) {
    struct Case {
        const char* what;
        std::function<void()> build;
    };
    // The sheet file is written once, ahead of the cases, and the second case's build imports it
    // by this path.
    const std::string sheet = dir.file("with-sheet.trk");
    {
        LegacyWriter w;
        w.Body({{"Plan", 3,
                 [](LegacyStream& s) {
                     WriteLine(s, Pt3D(0, 0, 0), Pt3D(5, 0, 0));
                     WriteLine(s, Pt3D(0, 1, 0), Pt3D(5, 1, 0));
                     WriteLine(s, Pt3D(0, 2, 0), Pt3D(5, 3, 0));
                 }}},
               {}, [](LegacyStream& s) {
                   int32_t one = 1;
                   LegacyStream_Fields(s, "i", {one});
                   WriteSheet(s, {{"Detail view", {10, 10, 60, 40}, 0, 0, 0.5, {2, 3}}});
               });
        Write(sheet, w.Finish());
    }
    const std::vector<Case> cases = {
        {"curves on two layers",
         [this] {
             int32_t status = 0;
             entapi_CreateLayer(&status, "Walls", 1, 0, 255);
             const Pt3D a[2] = {{0, 0, 0}, {4, 0, 0}}, b[2] = {{0, 1, 0}, {4, 2, 0}};
             for (const Pt3D* ends : {a, b}) {
                 auto* line = new LineClass(ends, 2);
                 line->Flags().layer = document->layers->GetCurrentIndex();
                 line->Flags().shown = 1;
                 ModelList->Append(line);
             }
             // back() is the line appended last, the sloping one, so the two lines end up on
             // different layers.
             entapi_SetLayerByName(&status, Entities(ModelList).back(), "Walls", 1);
             EntData* arc = nullptr;
             const Pt3D c(10, 0, 0), start(12, 0, 0), end(10, 2, 0), normal(0, 0, 1);
             entapi_CreateArc(&status, CIRCLE_ARC_CENTER_ENDS, &c, &start, &end, &normal, 0.0, &arc);
             // An ASSERT in a lambda leaves only the lambda. The HasFailure check after build is
             // what stops the test itself.
             ASSERT_NE(arc, nullptr);
             arc->Flags().layer = document->layers->GetCurrentIndex();
             ModelList->Append(arc);
         }},
        {"a legacy drawing with a sheet view", [&] { Import(sheet); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty model, since the description covers everything live.
        document->model->Clear(1);
        c.build();
        ASSERT_FALSE(HasFailure());
        const std::string model = DescribeModel();
        // Two empty descriptions would be equal, so a build that made nothing has to stop here.
        ASSERT_FALSE(model.empty());
        // The second round exports what the first one imported, and both are compared with the
        // first description. This catches a change that shows only for imported entities or that
        // grows from round to round.
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            const std::string path = dir.file("round" + std::to_string(round) + ".trk");
            messages.clear();
            ASSERT_EQ(Legacy_Export(SpecOf(path), LEGACY_EXPORT_ALL, 0), 1);
            // Without this the import would add to the original and the description would hold
            // everything twice.
            document->model->Clear(1);
            Import(path);
            EXPECT_TRUE(messages.empty()) << messages.front();
            EXPECT_EQ(DescribeModel(), model) << "the model changed on its way through the file";
        }
    }
}

// Objects whose numbers lie beyond the model's range (finite, above 1e15) are
// left out of the import and named in one message: a line, a sheet view's
// camera, frame or scale, a dimension's points; the rest comes in, saves in
// either encoding without a word, and the saved document opens.
TEST_F(ProgramLegacy, ObjectsBeyondTheModelsRangeAreLeftOutAndNamedAndTheRestSaves) {
    // One case is a callback for the level's objects, another for the sheets, which stays empty if
    // there are none, and a piece of text that the message must contain.
    struct Case {
        const char* what;
        std::function<void(LegacyStream&)> objects;
        std::function<void(LegacyStream&)> sheets;
        const char* named;
    };
    const auto oneLine = [](LegacyStream& s) { WriteLine(s, Pt3D(0, 0, 0), Pt3D(1, 0, 0)); };
    const auto sheetWith = [](LegacySheetViewSpec view) {
        // The view is captured by copy because the callback runs long after sheetWith has
        // returned.
        return [view](LegacyStream& s) {
            int32_t one = 1;
            LegacyStream_Fields(s, "i", {one});
            WriteSheet(s, {view});
        };
    };
    // Every case also holds a line from (0,0,0) to (1,0,0), so something in range is left to
    // import. The numbers in the names count the objects of the level and not those of one kind:
    // the dimension is the second object though it is the first dimension. A scale of 0 is turned
    // away too, although it is not large.
    const std::vector<Case> cases = {
        {"a line",
         [](LegacyStream& s) {
             WriteLine(s, Pt3D(0, 0, 0), Pt3D(1, 0, 0));
             WriteLine(s, Pt3D(0, 0, 0), Pt3D(2e15, 0, 0));
         },
         {},
         "line 2"},
        {"a sheet view's frame", oneLine, sheetWith({"Far", {0, 0, 3e15, 10}}), "sheet view \"Far\""},
        {"a sheet view's scale", oneLine, sheetWith({"Huge", {0, 0, 10, 10}, 0, 0, 1e300}),
         "sheet view \"Huge\""},
        {"a sheet view's scale of 0", oneLine, sheetWith({"Flat", {0, 0, 10, 10}, 0, 0, 0.0}),
         "sheet view \"Flat\""},
        {"a sheet view's pan", oneLine, sheetWith({"Away", {0, 0, 10, 10}, 0, 0, 1.0, {-5e15, 0}}),
         "sheet view \"Away\""},
        {"a dimension's points",
         [](LegacyStream& s) {
             WriteLine(s, Pt3D(0, 0, 0), Pt3D(1, 0, 0));
             const Pt3D a[8] = {{3, 3, 0},  {1e16, 0, 0}, {0, 10, 0}, {10, 0, 0},
                                {0, 10, 0}, {0, 0, 0},    {0, 0, 1},  {1, 0, 0}};
             WriteAngularDim(s, {"90"}, a);
         },
         {},
         "dimension 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        document->model->Clear(1);
        LegacyWriter w;
        // An empty sheets function tells the two sorts of case apart: without sheets the callback
        // writes two records, with sheets only the one line. The count has to follow that.
        w.Body({{"Level 1", c.sheets ? 1 : 2, c.objects}}, {}, c.sheets);
        const std::string path = dir.file("far.trk");
        Write(path, w.Finish());
        messages.clear();
        Import(path);
        // One message for the whole import, which must name both the object left out and the file.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find(c.named), std::string::npos) << messages[0];
        EXPECT_NE(messages[0].find(path), std::string::npos) << messages[0];
        for (EntData* e : Entities(ModelList))
            if (e->Flags().deleteState == ENT_LIVE)
                EXPECT_TRUE(e->ModelValuesInRange()) << e->Type();
        EXPECT_GE(Count().lines, 1) << "the line in range came in";
        const std::string model = DescribeModel();
        // The second pass saves the model that the first pass reopened, so the text encoding also
        // proves that a reopened document can be saved again. Both are compared with the
        // description taken right after the import.
        for (short type : {FILETYPE_NATIVE, FILETYPE_NATIVE_TEXT}) {
            messages.clear();
            const std::string saved = dir.file(type == FILETYPE_NATIVE ? "far.tx" : "far.txt");
            ASSERT_EQ(DOC_Save(SpecOf(saved), type, DOC_SAVE_AS), 1) << (messages.empty() ? "" : messages[0]);
            EXPECT_TRUE(messages.empty()) << messages.front();
            document->model->Clear(1);
            ASSERT_EQ(FILE_Import(SpecOf(saved), type, DOC_READ_OPEN), 1)
                << (messages.empty() ? "" : messages.back());
            EXPECT_EQ(DescribeModel(), model);
        }
    }
}

// A 10 x 10 surface with a square hole over the middle fifth of its
// parameters, then a volume of the faces of a cube of edge 10 (count of them).
std::vector<uint8_t> Sculpted(size_t faceCount) {
    // Three corners, 10 apart in each direction, give the flat square of area 100, placed at x =
    // 20 to keep it off the cube.
    LegacySurface holed = FlatSurface(Pt3D(20, 0, 0), Pt3D(30, 0, 0), Pt3D(20, 10, 0));
    // Loops are given in parameters from 0 to 1. The first is the whole border, the second runs
    // from 0.4 to 0.6, a 2 x 2 hole on a side of 10, so 100 - 4 = 96 is left.
    for (const auto [low, high] : {std::pair{0.0, 1.0}, std::pair{0.4, 0.6}})
        holed.loops.push_back(
            {0, 4, [low, high](LegacyStream& s) {
                 const Pt3D p[4] = {{low, low, 0}, {high, low, 0}, {high, high, 0}, {low, high, 0}};
                 // The remainder joins the fourth corner back to the first, which closes the loop.
                 for (int i = 0; i < 4; ++i)
                     WriteLine(s, p[i], p[(i + 1) % 4]);
             }});
    std::vector<std::pair<uint8_t, std::function<void(LegacyStream&)>>> faces;
    const std::vector<LegacySurface> cube = CubeFaces(Pt3D(0, 0, 0), 10);
    // faceCount must not exceed the number of faces CubeFaces returns, because cube[i] is not
    // checked. Each callback holds its own copy of its face.
    for (size_t i = 0; i < faceCount; ++i)
        faces.emplace_back(0, [f = cube[i]](LegacyStream& s) { WriteSurface(s, f); });
    LegacyWriter w;
    w.Body({{"Level 1", 2, [&](LegacyStream& s) {
                 WriteSurface(s, holed);
                 WriteVolume(s, static_cast<int32_t>(faces.size()), faces);
             }}});
    return w.Finish();
}

TEST_F(ProgramLegacy, ASurfaceComesInTrimmedAndAVolumeAsAStitchedSolid) {
    const std::string path = dir.file("sculpted.trk");
    Write(path, Sculpted(6));
    Import(path);
    EXPECT_TRUE(messages.empty()) << messages.front();
    std::vector<ASurfClass*> surfaces;
    std::vector<SolidClass*> solids;
    for (EntData* e : Entities(ModelList)) {
        if (e->Flags().deleteState != ENT_LIVE)
            continue;
        if (auto* surface = dynamic_cast<ASurfClass*>(e))
            surfaces.push_back(surface);
        if (auto* solid = dynamic_cast<SolidClass*>(e))
            solids.push_back(solid);
    }
    ASSERT_EQ(surfaces.size(), 7u);  // the holed one and the six faces
    double area = 0.0;
    // The holed surface is written first, and index 0 relies on that order; the faces of the
    // volume follow from index 1.
    ASSERT_EQ(GEI_BodyArea(surfaces[0], &area), 1);
    EXPECT_NEAR(area, 96.0, 1e-6);
    ASSERT_EQ(solids.size(), 1u);
    EXPECT_EQ(solids[0]->Flags().subType, 223);
    EXPECT_EQ(GEI_IsBodyValid(solids[0]), 1);
    double volume = 0.0;
    ASSERT_EQ(GEI_IsClosedEntity(solids[0], &volume), 1);
    // The sign depends on which way the stitched faces point, so only the size is checked: 10
    // cubed.
    EXPECT_NEAR(std::fabs(volume), 1000.0, 1e-6);
    for (size_t i = 1; i < surfaces.size(); ++i)
        EXPECT_EQ(surfaces[i]->Flags().shown, 0) << "a face is drawn by its solid";
    EXPECT_EQ(history.CountUndo(), 1);
    undo_Undo(0);
    EXPECT_EQ(Count().all, 0) << "Undo takes the whole import away";
}

// The volume of the faces made with the solids option: a group "Volume" of
// its faces and no solid.
void ExpectVolumeGroup(size_t faceCount, int16_t makeSolids) {
    const std::vector<uint8_t> file = Sculpted(faceCount);
    LegacyImport import;
    // Reads from memory and finishes with its own options, past the menu and the dialog, which is
    // how makeSolids can be chosen directly.
    ASSERT_EQ(Legacy_ReadBuffer(file.data(), file.size(), {}, &import, nullptr), 1);
    LegacyImportOptions options;
    options.makeSolids = makeSolids;
    Legacy_Finish(import, options);
    GroupClass* group = nullptr;
    int solids = 0;
    for (EntData* e : Entities(ModelList)) {
        // Deleted entities are not skipped here, so a solid that was begun and then only marked as
        // deleted would be counted as well.
        solids += dynamic_cast<SolidClass*>(e) != nullptr;
        if (auto* g = dynamic_cast<GroupClass*>(e))
            group = g;
    }
    EXPECT_EQ(solids, 0);
    ASSERT_NE(group, nullptr);
    char name[64] = {};
    entapi_GetName(nullptr, group, name, sizeof name);
    EXPECT_STREQ(name, "Volume");
    const std::vector<EntData*> members = group->LiveMembers();
    // The holed surface of the same file must stay outside, so the group has exactly as many
    // members as the volume has faces.
    EXPECT_EQ(members.size(), faceCount);
    for (EntData* member : members)
        EXPECT_NE(dynamic_cast<ASurfClass*>(member), nullptr);
}

TEST_F(ProgramLegacy, WithSolidsOffAVolumeIsAGroupOfItsFaces) {
    // All six faces would close, so the option alone decides that no solid is made.
    ExpectVolumeGroup(6, 0);
}

TEST_F(ProgramLegacy, AVolumeWhoseFacesDoNotCloseIsAGroupNotAHalfMadeSolid) {
    // The option is on but one side of the cube is open, so here it is the geometry that prevents
    // the solid.
    ExpectVolumeGroup(5, 1);
}

TEST_F(ProgramLegacy, ADamagedFileIsNamedAndChangesNothingAndTheNextImportWorks) {
    AddLine(100);
    const std::vector<uint8_t> good = Drawing();
    // A file of one level whose single record is written by the callback.
    auto withRecord = [](const std::function<void(LegacyStream&)>& record) {
        LegacyWriter w;
        w.stream().layers.push_back({"Walls", 0, 0});
        w.Body({{"Level 1", 1, record}});
        return w.Finish();
    };
    auto header = [](LegacyStream& s, int32_t type, int32_t length) {
        LegacyStream_Fields(s, "il", {type, length});
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty file", {}},
        {"bad magic",
         [&] {
             // Each of these cases changes one byte in its own copy. The good bytes stay as they
             // are and are needed again at the end.
             auto b = good;
             b[1] = 0x11;
             return b;
         }()},
        {"format version 7",
         [&] {
             auto b = good;
             b[7] = 7;
             return b;
         }()},
        {"section offset past the file",
         [&] {
             auto b = good;
             b[17] = 0x7F;
             return b;
         }()},
        {"record past the file", withRecord([&](LegacyStream& s) {
             // The header announces 5000 bytes and nothing is written after it, so the record's
             // end lies past the end of the file.
             header(s, LegacyStream_ClassIndex(s, LEGACY_CLASS_LINE, true), 5000);
         })},
        {"class index beyond the dictionary", withRecord([&](LegacyStream& s) { header(s, 90, 0); })},
        {"chain count past its record", withRecord([](LegacyStream& s) {
             LegacyStream_BeginRecord(s, LEGACY_CLASS_CHAIN);
             LegacyHeaderRec h;
             LegacyRec_HeaderFields(s, h);
             // 268,435,456 entries are announced and none follow. The record itself is framed by
             // BeginRecord and EndRecord, so only a check of the count against the record's own
             // length can notice it.
             int32_t count = 1 << 28;
             LegacyStream_Fields(s, "i", {count});
             LegacyStream_EndRecord(s, true);
         })},
    };
    const Counts before = Count();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.file("damaged.tk6");
        Write(path, c.bytes);
        messages.clear();
        Import(path);
        // Exactly one message per file; the list is emptied before each import so that it cannot
        // come from the case before.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find(path), std::string::npos) << messages[0];
        EXPECT_EQ(Count(), before);
        EXPECT_LT(entapi_FindLayer("Walls"), 0);
        // A refused import must not leave an empty step in the history, which would make the
        // user's next Undo do nothing.
        EXPECT_EQ(history.CountUndo(), 0);
    }
    // A name over 100 characters is refused by name before the file is read.
    const std::string longName = dir.file(std::string(101, 'n') + ".trk");
    Write(longName, good);
    messages.clear();
    Import(longName);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(longName), std::string::npos) << messages[0];
    EXPECT_EQ(Count(), before);

    const std::string path = dir.file("good.tk6");
    Write(path, good);
    messages.clear();
    Import(path);
    EXPECT_TRUE(messages.empty());
    // The good drawing arrives in full after all those refusals: the line from the start plus its
    // ten entities, which shows that no state from a failed read is left behind to disturb it.
    EXPECT_EQ(Count().all, before.all + 10);
}

}  // namespace
}  // namespace torvex::test
