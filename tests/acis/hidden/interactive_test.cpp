// The interactive hidden line as its callers see it: what modes 7, 8 and 20 show and in
// which colours, highlighting of selected solids and marked faces and edges, pieces of one
// edge gathered into one line, outlines never joined, the refusals, the highlighted-edge
// list emptied on every exit, and the recorded lines of a drilled block against stored
// reference data.
#include "modeling/acis/hidden/interactive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "modeling/acis/session/link.h"
#include "modeling/acis/session/persistent_ids.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"
#include "tests/acis/acis_fakes.h"
#include "tests/acis/acis_view_fakes.h"
#include "tests/acis/hidden/kernel_views.h"

namespace torvex::test {
namespace {

// A drawing target whose pens take effect: a layer table and a drawing window exist,
// and the window highlights by colour.
class PenView : public RecordingView {
  public:
    bool HasLayerTable() const override { return true; }
    bool HasDrawWindow() const override { return true; }
    bool WindowHighlightsByColor() const override { return true; }
    Color8 HighlightColor() const override { return kHighlight; }
    Color8 GetBackgroundColor() const override { return kBackground; }
    // Pieces drawn with their owner's pen join the ones drawn without.
    void draw_PolyLine3D(const Pt3D* points, int count, const LineFont&) override {
        polylines.emplace_back(points, points + count);
    }
    using RecordingView::draw_PolyLine3D;
    static inline const Color8 kHighlight{250, 250, 0};
    static inline const Color8 kBackground{10, 20, 30};
};

class HiddenLinePicture : public ::testing::Test {
  protected:
    void SetUp() override {
        GEI_ResetIdCounter();
        ModelList = &model_;
    }
    void TearDown() override {
        ModelList = previous_;
        for (int32_t i = 0; i < output_.GetCount(); ++i)
            delete static_cast<EntData*>(output_.GetAt(i));
    }

    // A solid in the model list, shown and drawn by the last redraw, with a pen colour.
    FakeBodyEntity& Solid(const tvk::OpResult& made, Color8 colour = Color8(200, 40, 0)) {
        EXPECT_TRUE(made.ok()) << made.outcome.message;
        solids_.push_back(std::make_unique<FakeBodyEntity>(ENT_SOLID));
        FakeBodyEntity& e = *solids_.back();
        GEI_ReplaceBody(&e, KernelObject::OfBody(made.body), false);
        e.Flags().shown = 1;
        e.Flags().redrawMark = 1;
        e.Pen().SetColor(colour);
        model_.Append(&e);
        return e;
    }
    kelList ListOf(std::initializer_list<EntData*> entities) {
        kelList list;
        for (EntData* e : entities)
            list.Add(e);
        return list;
    }
    std::vector<LineClass*> Lines() const {
        std::vector<LineClass*> out;
        for (int32_t i = 0; i < output_.GetCount(); ++i)
            out.push_back(dynamic_cast<LineClass*>(static_cast<EntData*>(output_.GetAt(i))));
        return out;
    }
    static bool Inside(const Pt3D& p, double half, double zLow, double zHigh) {
        return std::abs(p.x) <= half + 1e-6 && std::abs(p.y) <= half + 1e-6 && p.z >= zLow - 1e-6 &&
               p.z <= zHigh + 1e-6;
    }

    AppSettingsScope app_;
    PenView view_;
    RecordingAcisServices services_;
    AcisServicesScope servicesScope_{&services_};
    EntListClass model_;
    EntListClass* previous_ = ModelList;
    std::vector<std::unique_ptr<FakeBodyEntity>> solids_;
    kelList output_;
    // Looking straight down, slightly off the axis so that no edge is seen end on.
    FixedKernelView top_{Pt3D(0.3, 0.2, 50), Pt3D(0, 0, 0), Pt3D(0, 1, 0), false};
};

TEST_F(HiddenLinePicture, ModesShowVisibleOrDimmedPieces) {
    // A small block under a large one: seen from above it is hidden whole.
    FakeBodyEntity& front = Solid(tvk::makeBlock(tvk::Frame{{0, 0, 5}}, 4, 4, 4));
    FakeBodyEntity& back = Solid(tvk::makeBlock(tvk::Frame{{0, 0, 0}}, 2, 2, 2), Color8(0, 100, 200));
    kelList both = ListOf({&front, &back});
    for (int16_t mode : {GEI_IHL_VISIBLE, GEI_IHL_VISIBLE_OUTPUT, GEI_IHL_DIMMED, int16_t(1)}) {
        view_.polylines.clear();
        view_.colors.clear();
        ASSERT_EQ(GEI_ComputeInteractiveHiddenLine(&top_, mode, 0.1, 0, &both, nullptr, 0), 1);
        // A caller's list gives no owners: one colour per piece, no pens.
        ASSERT_EQ(view_.colors.size(), view_.polylines.size());
        int backPieces = 0, frontPieces = 0;
        for (size_t i = 0; i < view_.polylines.size(); ++i) {
            const std::vector<Pt3D>& p = view_.polylines[i];
            ASSERT_EQ(p.size(), 2u);
            if (Inside(p[0], 1, -1, 1) && Inside(p[1], 1, -1, 1)) {
                ++backPieces;
                EXPECT_EQ(view_.colors[i], GEI_DimmedColor(Color8(0, 100, 200), PenView::kBackground));
            } else {
                ++frontPieces;
            }
        }
        EXPECT_EQ(backPieces, mode == GEI_IHL_DIMMED ? 12 : 0) << mode;
        EXPECT_EQ(frontPieces > 0, mode != 1) << mode;
    }
    // Each channel moves a fifth of the way from the background.
    EXPECT_EQ(GEI_DimmedColor(Color8(0, 100, 200), Color8(10, 20, 30)), Color8(8, 36, 64));
}

TEST_F(HiddenLinePicture, SelectedSolidAndMarksHighlight) {
    FakeBodyEntity& solid = Solid(tvk::makeBlock(tvk::Frame{}, 2, 2, 2));
    const tvk::Body& body = *solid.object.body;
    auto drawnColours = [&]() {
        view_.polylines.clear();
        view_.colors.clear();
        EXPECT_EQ(GEI_ComputeInteractiveHiddenLine(&top_, GEI_IHL_VISIBLE, 0.1, 0, nullptr, nullptr, 0), 1);
        EXPECT_TRUE(GEI_HighlightedEdgeIds().empty());
        // Each piece: the kernel colour, then the owner's pen.
        EXPECT_EQ(view_.colors.size(), 2 * view_.polylines.size());
        int highlighted = 0;
        for (size_t i = 1; i < view_.colors.size(); i += 2)
            highlighted += view_.colors[i] == PenView::kHighlight ? 1 : 0;
        return highlighted;
    };
    EXPECT_EQ(drawnColours(), 0);
    solid.Flags().SetSelected(1);
    const int visible = static_cast<int>(view_.polylines.size());
    EXPECT_EQ(drawnColours(), visible);

    // The top face marked: its four edges only.
    int top = -1;
    for (int f = 0; f < body.faceCount(); ++f) {
        tvk::Point3 centre = tvk::Point3{};
        int n = 0;
        for (int e : body.faceEdges(f)) {
            for (int v : body.edgeVertices(e)) {
                centre.z += body.vertexPoint(v).z;
                ++n;
            }
        }
        if (centre.z / n > 0.99)
            top = f;
    }
    ASSERT_GE(top, 0);
    solid.AddPointMark(body.faceId(top), 6);
    EXPECT_EQ(drawnColours(), 4);

    // Through the colouring itself: the marked face's edges join the list, and an edge
    // mark whose edge is gone joins it too, colouring nothing more.
    solid.AddPointMark(99999, 5);
    tvk::BodyPtr coloured = solid.object.body;
    ASSERT_EQ(GEI_ColorHiddenLineBody(&solid, &coloured), 1);
    std::vector<tvk::Id> expected;
    for (int e : body.faceEdges(top))
        expected.push_back(body.edgeId(e));
    expected.push_back(99999);
    EXPECT_EQ(GEI_HighlightedEdgeIds(), expected);
    GEI_ClearHighlightedEdges();
    EXPECT_EQ(solid.object.body->attributes(), body.attributes());  // the live body keeps its own
}

TEST_F(HiddenLinePicture, PiecesOfOneEdgeJoinOneLine) {
    // A bar above the block's top hides the middle of the edges along x that it crosses.
    FakeBodyEntity& base = Solid(tvk::makeBlock(tvk::Frame{}, 4, 4, 4));
    FakeBodyEntity& bar = Solid(tvk::makeBlock(tvk::Frame{{0, 0, 4}}, 1, 10, 1));
    kelList both = ListOf({&base, &bar});
    ASSERT_EQ(GEI_ComputeInteractiveHiddenLine(&top_, GEI_IHL_VISIBLE, 0, 0, &both, &output_, 0), 1);
    int joined = 0;
    std::set<int32_t> ids;
    for (LineClass* line : Lines()) {
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(ids.insert(line->EdgeId()).second) << "one line per edge";
        if (line->NumDefPts() == 4) {
            ++joined;
            EXPECT_EQ(line->IsSubType(), LINE_SEGMENTS);
            EXPECT_EQ(line->Flags().pickMark, 0);
            const int e = base.object.body->findEdge(line->EdgeId());
            ASSERT_GE(e, 0);
        } else {
            EXPECT_EQ(line->NumDefPts(), 2);
            EXPECT_EQ(line->IsSubType(), LINE_PLAIN);
        }
    }
    // The two top edges along x, and the bottom edge of the side face that leans towards
    // the eye.
    EXPECT_EQ(joined, 3);
}

TEST_F(HiddenLinePicture, OutlinesNeverJoinAndArcsMarkTheirLine) {
    FakeBodyEntity& cylinder = Solid(tvk::makeCylinderCone({0, 0, 0}, {0, 0, 3}, 1, 1, 1, {1, 0, 0}));
    // A thin plate in front of the cylinder's middle cuts each silhouette in two.
    FakeBodyEntity& plate = Solid(tvk::makeBlock(tvk::Frame{{20, 0, 1.5}}, 0.1, 10, 0.5));
    kelList both = ListOf({&cylinder, &plate});
    const FixedKernelView side(Pt3D(40, 0.5, 1.6), Pt3D(0, 0, 1.5), Pt3D(0, 0, 1), false);
    ASSERT_EQ(GEI_ComputeInteractiveHiddenLine(&side, GEI_IHL_VISIBLE, 0, 0, &both, &output_, 0), 1);
    int outlines = 0, marked = 0;
    for (LineClass* line : Lines()) {
        // The pieces without a model edge are the silhouettes'.
        if (line->EdgeId() == 0) {
            ++outlines;
            EXPECT_EQ(line->NumDefPts(), 2);
            EXPECT_EQ(line->IsSubType(), LINE_PLAIN);
        }
        if (line->Flags().pickMark == 1) {
            ++marked;
            EXPECT_EQ(line->IsSubType(), LINE_SEGMENTS);
        }
    }
    EXPECT_GE(outlines, 4);  // each silhouette in at least two pieces, none joined
    EXPECT_EQ(marked, 2);    // the two circles, each seen in pieces
}

TEST_F(HiddenLinePicture, NothingToShowAndFailuresEmptyTheList) {
    kelList empty;
    EXPECT_EQ(GEI_ComputeInteractiveHiddenLine(&top_, GEI_IHL_VISIBLE, 0, 0, &empty, &output_, 0), 0);
    EXPECT_EQ(output_.GetCount(), 0);
    EXPECT_EQ(GEI_ComputeInteractiveHiddenLine(nullptr, GEI_IHL_VISIBLE, 0, 0, nullptr, &output_, 0), 0);

    // A selected solid puts every edge on the list; the kernel then fails (the eye on the
    // target): the failure is reported and the list is empty again.
    FakeBodyEntity& solid = Solid(tvk::makeBlock(tvk::Frame{}, 2, 2, 2));
    solid.Flags().SetSelected(1);
    const FixedKernelView blind(Pt3D(0, 0, 0), Pt3D(0, 0, 0), Pt3D(0, 1, 0), false);
    EXPECT_EQ(GEI_ComputeInteractiveHiddenLine(&blind, GEI_IHL_VISIBLE, 0, 0, nullptr, nullptr, 0), 0);
    EXPECT_EQ(services_.boxes.size(), 1u);
    EXPECT_TRUE(GEI_HighlightedEdgeIds().empty());
    EXPECT_EQ(GEI_InitInteractiveHiddenLine(), 1);
}

// The lines of a block with a through hole, isometric and in perspective, modes 7 and 8,
// against the reference data kept with the tests. With TORVEX_WRITE_REFERENCE set the
// reference is written instead.
std::string Describe(const std::vector<LineClass*>& lines) {
    std::ostringstream out;
    char buffer[96];
    for (LineClass* line : lines) {
        out << int(line->IsSubType()) << ' ' << line->EdgeId() << ' ' << line->Flags().pickMark << ' '
            << line->NumDefPts();
        for (int32_t i = 0; i < line->NumDefPts(); ++i) {
            const Pt3D p = line->RefPts(i);
            std::snprintf(buffer, sizeof buffer, " %.9f %.9f %.9f", p.x, p.y, p.z);
            out << buffer;
        }
        out << '\n';
    }
    return out.str();
}

void ExpectSameLines(const std::string& actual, const std::string& expected, const std::string& what) {
    std::istringstream a(actual), e(expected);
    std::string la, le;
    int row = 0;
    while (std::getline(e, le)) {
        ASSERT_TRUE(std::getline(a, la)) << what << ": fewer lines than the reference";
        std::istringstream na(la), ne(le);
        double va = 0, ve = 0;
        int column = 0;
        while (ne >> ve) {
            ASSERT_TRUE(na >> va) << what << " row " << row;
            EXPECT_NEAR(va, ve, column < 4 ? 0.0 : 1e-6) << what << " row " << row << " column " << column;
            ++column;
        }
        ++row;
    }
    EXPECT_FALSE(std::getline(a, la)) << what << ": more lines than the reference";
}

TEST_F(HiddenLinePicture, DrilledBlockMatchesReference) {
    const tvk::OpResult block = tvk::makeBlock(tvk::Frame{}, 4, 3, 2);
    const tvk::OpResult hole = tvk::makeCylinderCone({0.5, 0, -2}, {0.5, 0, 2}, 0.75, 0.75, 0.75, {1, 0, 0});
    ASSERT_TRUE(block.ok() && hole.ok());
    FakeBodyEntity& solid = Solid(tvk::subtract(*block.body, *hole.body));
    kelList one = ListOf({&solid});
    const FixedKernelView views[] = {IsometricView(), PerspectiveView()};
    std::string actual;
    for (int v = 0; v < 2; ++v) {
        for (int16_t mode : {GEI_IHL_VISIBLE, GEI_IHL_DIMMED}) {
            for (int32_t i = 0; i < output_.GetCount(); ++i)
                delete static_cast<EntData*>(output_.GetAt(i));
            output_.RemoveAll();
            ASSERT_EQ(GEI_ComputeInteractiveHiddenLine(&views[v], mode, 0, v, &one, &output_, 0), 1);
            actual +=
                "# view " + std::to_string(v) + " mode " + std::to_string(mode) + "\n" + Describe(Lines());
        }
    }
    const std::string path = std::string(TORVEX_SOURCE_DIR) + "/tests/fixtures/hidden_line/drilled_block.txt";
    if (std::getenv("TORVEX_WRITE_REFERENCE") != nullptr) {
        std::ofstream(path, std::ios::binary) << actual;
        GTEST_SKIP() << "reference written to " << path;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in.good()) << path;
    std::stringstream expected;
    expected << in.rdbuf();
    // Section by section, so that a difference names the view and the mode.
    auto sections = [](const std::string& text) {
        std::vector<std::string> out;
        std::istringstream s(text);
        std::string line;
        while (std::getline(s, line)) {
            if (line.rfind("# ", 0) == 0)
                out.push_back(line + "\n");
            else if (!out.empty())
                out.back() += line + "\n";
        }
        return out;
    };
    const std::vector<std::string> a = sections(actual), e = sections(expected.str());
    ASSERT_EQ(a.size(), e.size());
    for (size_t i = 0; i < e.size(); ++i) {
        const std::string head = e[i].substr(0, e[i].find('\n'));
        ASSERT_EQ(a[i].substr(0, a[i].find('\n')), head);
        ExpectSameLines(a[i].substr(head.size() + 1), e[i].substr(head.size() + 1), head);
    }
}

}  // namespace
}  // namespace torvex::test
